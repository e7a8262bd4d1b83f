#pragma once

#include <cstdint>

#include <QMainWindow>
#include <QString>

#include "generator/generator.h"
#include "ui/platform_services.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QWebEngineView;

namespace chazhaolan {

class TColourEdit;
class TTextBuffer;

// The publisher's announcement page: shown in the preview pane at start and by
// the menu entry " 首页公告(&H) ".
inline constexpr char announcementPageAddress[] = "http://chazhaolan.example.com/";
// The page that offers new versions and the video tutorials: opened in the
// user's browser by " 新版下载(&N) " and " 视频教程(&V) ".
inline constexpr char sharePageAddress[] = "http://chazhaolan.example.com/download/";

// A colour with red in the lowest byte, green in the next and blue in the
// third (0x00BBGGRR); the highest byte is ignored.
using TColor = std::uint32_t;

// "#" and the red, green and blue bytes of `color` as two upper-case
// hexadecimal digits each: 0x00563412 gives "#123456".
QString ColorToHex(TColor color);

// The main window: the preview pane above, the twenty-one settings and the
// three commands in the panel below, the menu of three commands in the menu
// bar, and the two covered buffers that hold the last search-box markup and
// the last combined code.
class Tfrmchazhaolan : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design, every field holding its default, and
    // runs FormCreate. `services` must outlive the window.
    explicit Tfrmchazhaolan(PlatformServices &services, QWidget *parent = nullptr);

    // The twenty-one settings as the fields hold them now.
    TSearchBoxSettings readSettings() const;

    // A design length (pixels at 96 dpi for a font whose line height is 13 px)
    // in pixels for the window's font.
    int scaled(int designPixels) const;

public slots:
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

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The colour dialog's state, shared by the five colour fields: the colour
    // last confirmed (black at start) and the custom colour slots as the last
    // confirmed dialog left them (all empty at start).
    struct TColorDialogState {
        QColor color = Qt::black;
        CustomColours customColors = emptyCustomColours();
    };

    void createClientArea();
    void createGroup1(const TSearchBoxSettings &defaults);
    void createGroup2(const TSearchBoxSettings &defaults);
    void createGroup3(const TSearchBoxSettings &defaults);
    void createGroup4(const TSearchBoxSettings &defaults);
    void createGroup5(const TSearchBoxSettings &defaults);
    void createGroupReci(const TSearchBoxSettings &defaults);
    void createMenu();
    void setTabOrderOfControls();
    void connectHandlers();
    void layoutClientArea();
    void placeOnDesktop();

    QRect designRect(int left, int top, int width, int height) const;
    template <typename Control>
    Control *addControl(QWidget *parent, const char *name, int left, int top, int width, int height);
    QGroupBox *addGroup(const char *name, const QString &caption, int left, int top, int width,
                        int height);
    QLineEdit *addEdit(QGroupBox *group, const char *name, int left, int top, int width,
                       const std::string &text);
    TColourEdit *addColourEdit(QGroupBox *group, const char *name, int left, int top, int width,
                               const std::string &text, const QColor &background);
    QLabel *addLabel(QGroupBox *group, const char *name, const QString &caption, int left, int top,
                     QWidget *field);

    template <typename Sender, typename Signal>
    void connectHandler(Sender *sender, Signal signal, void (Tfrmchazhaolan::*handler)());
    void runHandler(void (Tfrmchazhaolan::*handler)());
    void showErrorBox(const QString &message);
    void pickColourFor(QLineEdit *field);

    PlatformServices &services_;
    double scale_ = 1.0;

    TTextBuffer *mmodaima = nullptr;
    TTextBuffer *mmosousuo = nullptr;
    QWidget *pnl1 = nullptr;
    QWebEngineView *wb1 = nullptr;
    TColorDialogState dlgColor1;
    QMenuBar *mm1 = nullptr;
    QAction *N3 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;

    QGroupBox *grp1 = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QLabel *lbl3 = nullptr;
    QLabel *lbl4 = nullptr;
    QLabel *lbl5 = nullptr;
    QLineEdit *edtdizhi = nullptr;
    QLineEdit *edtgaodu = nullptr;
    QLineEdit *edtguanjianzi = nullptr;
    TColourEdit *edtguanjianzise = nullptr;
    TColourEdit *edtsexi = nullptr;

    QGroupBox *grp2 = nullptr;
    QLabel *lbl7 = nullptr;
    QLabel *lbl8 = nullptr;
    QLabel *lbl9 = nullptr;
    QLabel *lbl10 = nullptr;
    QLabel *lbl16 = nullptr;
    QLineEdit *edtwenbenkuan = nullptr;
    TColourEdit *edtwenbense = nullptr;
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
    TColourEdit *edtwenzise = nullptr;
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
    TColourEdit *edtrecise = nullptr;
};

} // namespace chazhaolan
