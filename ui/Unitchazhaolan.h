// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <QMainWindow>
#include <QString>

#include "generator/generator.h"
#include "ui/product.h"
#include "ui/platform_services.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWebEngineView;

namespace chazhaolan {

class ColourEdit;
class TextBuffer;

// A colour with red in the lowest byte, green in the next and blue in the
// third (0x00BBGGRR); the highest byte is ignored.
using TColor = std::uint32_t;

// "#" and the red, green and blue bytes of `colour` as two upper-case
// hexadecimal digits each: 0x00563412 gives "#123456".
QString ColorToHex(TColor colour);

// The window's size at start: its design size, but no larger than the screen's
// available area.
QSize windowStartSize(const QSize &design, const QSize &available);

// The main window: the preview pane above, the twenty-one settings and the
// three commands in the panel below, the menu bar (the 文件 menu for designs,
// then three commands), and the two covered buffers that hold the last
// search-box markup and the last combined code.
//
// A design is the twenty-one settings. The window holds one at a time: none
// at start (the defaults, no name), or one opened from a file or a ready-made
// design, or saved to a file; its name is in the title, with "*" while the
// fields differ from it as it was opened or saved. Closing the window, or
// opening another design, while a named design has unsaved changes asks
// whether to save them first.
class Tfrmchazhaolan : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design, every field holding its default, and
    // runs FormCreate. `services` must outlive the window.
    explicit Tfrmchazhaolan(PlatformServices &services, QWidget *parent = nullptr);

    // The twenty-one settings as the fields hold them now.
    TSearchBoxSettings readSettings() const;
    // Puts each setting's text into its field.
    void fillSettings(const TSearchBoxSettings &settings);

    // Opens the design file at `path` as 打开设计 does once a file is chosen
    // (without asking about unsaved changes): fills the fields and nothing
    // else. A file that cannot be opened is reported in the error box and
    // leaves every field as it was.
    void openDesign(const QString &path);
    // The name of the design the window holds; empty when it holds none.
    QString designName() const { return designName_; }
    // The file the design was opened from or saved to; empty when none.
    QString designPath() const { return designPath_; }

    // A design length (pixels at 96 dpi for a font whose line height is 13 px)
    // in pixels for the window's font.
    int scaled(int designPixels) const;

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
    void mnutuichuClick();
    void openReadyMadeDesign(std::size_t index);

    // The colour dialog's state, shared by the five colour fields: the colour
    // last confirmed (black at start) and the custom colour slots as the last
    // confirmed dialog left them (all empty at start).
    struct ColourDialogState {
        QColor colour = Qt::black;
        CustomColours customColours = emptyCustomColours();
    };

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

    QRect designRect(int left, int top, int width, int height) const;
    template <typename Control>
    Control *addControl(QWidget *parent, const char *name, int left, int top, int width, int height);
    QGroupBox *addGroup(const char *name, const QString &caption, int left, int top, int width,
                        int height);
    template <typename Field>
    Field *addSettingField(QGroupBox *group, const char *name, int left, int top, int width,
                           int height);
    QLineEdit *addEdit(QGroupBox *group, const char *name, int left, int top, int width);
    ColourEdit *addColourEdit(QGroupBox *group, const char *name, int left, int top, int width,
                              const QColor &background);
    QLabel *addLabel(QGroupBox *group, const char *name, int left, int top, QWidget *field);

    template <typename Sender, typename Signal>
    void connectHandler(Sender *sender, Signal signal, void (Tfrmchazhaolan::*handler)());
    void runHandler(void (Tfrmchazhaolan::*handler)());
    template <typename Action>
    void runGuarded(Action action);
    void showErrorBox(const QString &message, bool asWritten = false);
    void pickColourFor(QLineEdit *field);
    void showAnnouncementPage();
    void openSharePage(const char *builtInPage);

    // Designs. Each may throw DesignProblem, like a handler.
    void watchSettingFields();
    void settingChanged();
    void checkForChanges();
    void updateTitle();
    bool hasUnsavedChanges() const;
    // Whether the design the window holds may be let go: true when it has no
    // unsaved changes, or the user saved them or let them go.
    bool confirmLettingGo();
    bool saveCurrentDesign();
    bool saveDesignAs();
    void writeDesign(const QString &path);
    void takeDesign(const TSearchBoxSettings &settings, const QString &path, const QString &name);

    PlatformServices &services_;
    double scale_ = 1.0;
    // The field of each setting, in the order of the settings table.
    std::array<QWidget *, kSettings.size()> settingFields_{};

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
    QMenu *mnumoban = nullptr;
    QAction *mnutuichu = nullptr;

    // The design the window holds: its file (empty for none, or for a
    // ready-made design not yet saved), its name (empty for none), and the
    // settings as it was opened or last saved.
    QString designPath_;
    QString designName_;
    TSearchBoxSettings savedSettings_;
    bool modified_ = false;
    // Compares the fields with the design once the events of an edit are done.
    QTimer *changeCheck_ = nullptr;
    // Where the file dialogs start: the folder of the last design opened or saved.
    QString designFolder_;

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
