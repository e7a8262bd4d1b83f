// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include <QMainWindow>
#include <QString>

#include "generator/generator.h"
#include "ui/product.h"
#include "ui/colour_fields.h"
#include "ui/control_builder.h"
#include "ui/design_size.h"
#include "ui/platform_services.h"
#include "ui/settings_fields.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QUrl;
class QWebEngineView;

namespace chazhaolan {

class ColourEdit;
class DesignSession;
class LastSession;
class LivePreview;
class PreviewNote;
class TextBuffer;

// The main window: the preview pane above, the twenty-one settings and the
// three commands in the panel below, the menu bar (the 文件 menu for designs,
// then three commands), and the two covered buffers that hold the last
// search-box markup and the last combined code. The fields are read and
// filled through SettingsFields; the design the window holds (its name in the
// title, "*" while it has unsaved changes) is a DesignSession.
class Tfrmchazhaolan : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design, every field holding its default, and
    // runs FormCreate. `services` must outlive the window.
    explicit Tfrmchazhaolan(PlatformServices &services, QWidget *parent = nullptr);

    // The twenty-one settings as the fields hold them now.
    TSearchBoxSettings readSettings() const;
    // Adopts `settings` into the fields (their texts, the colour fields'
    // start colours), as opening a design does.
    void fillSettings(const TSearchBoxSettings &settings);

    // Opens the design file at `path` as 打开设计 does once a file is chosen
    // (without asking about unsaved changes). A file that cannot be opened is
    // reported in the error box and leaves every field as it was.
    void openDesign(const QString &path);
    // The name of the design the window holds; empty when it holds none.
    QString designName() const;
    // The file the design was opened from or saved to; empty when none.
    QString designPath() const;

    // A design length in pixels for the window's font.
    int scaled(int designPixels) const { return scale_(designPixels); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The handlers, one per event. Each may throw: they are reached only
    // through runHandler, which ends a handler where its error was raised and
    // shows the error box.
    void FormCreate();
    void FormClose();
    void btntiaoshiClick();
    void btnchazhaolanClick();
    void btntiquClick();
    void N3Click();
    void N1Click();
    void N2Click();
    void edtguanjianziseDblClick();
    void edtsexiDblClick();
    void edtreciseDblClick();
    void edtwenbenseDblClick();
    void edtwenziseDblClick();
    void mnudakaiClick();
    void mnubaocunClick();
    void mnulingcunClick();
    void mnumorenClick();
    void mnushangciClick();
    void mnutuichuClick();
    void mnushishiClick();

    void createClientArea();
    void createGroup1();
    void createGroup2();
    void createGroup3();
    void createGroup4();
    void createGroup5();
    void createGroupReci();
    void createMenu();
    void setTabOrderOfBuffers();
    void connectHandlers();
    void layoutClientArea();
    void placeOnDesktop();
    void updateTitle();

    template <typename Sender, typename Signal>
    void connectHandler(Sender *sender, Signal signal, void (Tfrmchazhaolan::*handler)());
    void runHandler(void (Tfrmchazhaolan::*handler)());
    void showInPane(const QUrl &page);
    void showAnnouncementPage();
    void openSharePage(const char *builtInPage);

    PlatformServices &services_;
    DesignScale scale_;
    SettingsFields fields_;
    ControlBuilder make_{scale_, fields_};
    DesignSession *session_ = nullptr;
    LastSession *lastSession_ = nullptr;
    LivePreview *live_ = nullptr;
    // Whether 调试效果 wrote the preview file: only then is it deleted at close.
    bool previewWritten_ = false;

    TextBuffer *mmodaima = nullptr;
    TextBuffer *mmosousuo = nullptr;
    QWidget *pnl1 = nullptr;
    QWebEngineView *wb1 = nullptr;
    ColourDialogState dlgColor1;
    QMenuBar *mm1 = nullptr;
    QAction *N3 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QMenu *mnuwenjian = nullptr;
    QAction *mnudakai = nullptr;
    QAction *mnubaocun = nullptr;
    QAction *mnulingcun = nullptr;
    QAction *mnumoren = nullptr;
    QAction *mnushangci = nullptr;
    QMenu *mnumoban = nullptr;
    QAction *mnutuichu = nullptr;
    QAction *mnushishi = nullptr;
    // The live preview's note on what keeps it from following the settings.
    PreviewNote *lblshishi = nullptr;

    QGroupBox *grp1 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QLabel *lbl3 = nullptr;
    QLabel *lbl4 = nullptr;
    QLabel *lbl5 = nullptr;
    QLineEdit *edtdizhi = nullptr;
    QLineEdit *edtgaodu = nullptr;
    QLineEdit *edtguanjianzi = nullptr;
    ColourEdit *edtguanjianzise = nullptr;
    ColourEdit *edtsexi = nullptr;

    QGroupBox *grp2 = nullptr;
    QLabel *lbl7 = nullptr;
    QLabel *lbl8 = nullptr;
    QLabel *lbl9 = nullptr;
    QLabel *lbl10 = nullptr;
    QLabel *lbl16 = nullptr;
    QLineEdit *edtwenbenkuan = nullptr;
    ColourEdit *edtwenbense = nullptr;
    QComboBox *cbbxiankuan = nullptr;
    QLineEdit *edtwenbenbeijing = nullptr;
    QLineEdit *edtwenbentukuan = nullptr;

    QGroupBox *grp3 = nullptr;
    QLabel *lbl6 = nullptr;
    QLabel *lbl11 = nullptr;
    QLabel *lbl12 = nullptr;
    QLabel *lbl13 = nullptr;
    QLineEdit *edtanniukuan = nullptr;
    QLineEdit *edtanniuwenzi = nullptr;
    ColourEdit *edtwenzise = nullptr;
    QLineEdit *edtanniubeijing = nullptr;

    QGroupBox *grp4 = nullptr;
    QLabel *lbl17 = nullptr;
    QLabel *lbl18 = nullptr;
    QPlainTextEdit *mmozidingyi = nullptr;
    QLineEdit *edtzidingyikuan = nullptr;
    QLineEdit *edtzidingyigao = nullptr;

    QGroupBox *grp5 = nullptr;
    QLabel *lbl14 = nullptr;
    QLabel *lbl15 = nullptr;
    QLineEdit *edtyoubianju = nullptr;
    QLineEdit *edtdingbianju = nullptr;
    QPushButton *btntiaoshi = nullptr;
    QPushButton *btnchazhaolan = nullptr;
    QPushButton *btntiqu = nullptr;

    QGroupBox *grpreci = nullptr;
    QLineEdit *edtreci = nullptr;
    ColourEdit *edtrecise = nullptr;
};

} // namespace chazhaolan
