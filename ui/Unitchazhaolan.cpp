// SPDX-License-Identifier: MIT
#include "ui/Unitchazhaolan.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTextOption>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "ui/app_icon.h"
#include "ui/controls.h"
#include "ui/design_io.h"
#include "ui/error_box.h"
#include "ui/preview_pane.h"

namespace chazhaolan {

namespace {

const QString kSuccessTitle = QStringLiteral("提示信息");

// The grey of a scroll bar's track: the keyword-colour field's background at start.
const QColor kScrollBarGrey(0xc8, 0xc8, 0xc8);

TColor toTColor(const QColor &colour)
{
    return TColor(colour.red()) | TColor(colour.green()) << 8 | TColor(colour.blue()) << 16;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void paintField(QLineEdit *field, const QColor &background, const QColor &text)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    field->setPalette(palette);
}

} // namespace

QSize windowStartSize(const QSize &design, const QSize &available)
{
    return design.boundedTo(available.expandedTo(QSize(0, 0)));
}

QString ColorToHex(TColor colour)
{
    const unsigned red = colour & 0xff;
    const unsigned green = (colour >> 8) & 0xff;
    const unsigned blue = (colour >> 16) & 0xff;
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// ---------------------------------------------------------------------------
// Building the window

Tfrmchazhaolan::Tfrmchazhaolan(PlatformServices &services, QWidget *parent)
    : QMainWindow(parent)
    , services_(services)
{
    // A sizeable frame with the system menu, minimize and close; no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(windowCaption));
    setWindowIcon(applicationIcon());

    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(11);
    setFont(windowFont);
    // The design's positions are for a font whose line height is 13 px; the
    // font the system gives for "Tahoma" may be taller.
    scale_ = QFontMetrics(font()).height() / 13.0;

    createClientArea();
    createMenu();
    setTabOrderOfBuffers();
    connectHandlers();
    fillSettings(TSearchBoxSettings());
    watchSettingFields();
    edtdizhi->setFocus();

    // The design's size, or less where the screen is smaller: then the pane
    // gives up height first and the settings panel keeps its size.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                         2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    resize(windowStartSize(QSize(scaled(1084), scaled(792) + mm1->sizeHint().height()),
                           screen()->availableGeometry().size() - QSize(0, titleBar)));
    placeOnDesktop();
    FormCreate();
}

int Tfrmchazhaolan::scaled(int designPixels) const
{
    return qRound(designPixels * scale_);
}

QRect Tfrmchazhaolan::designRect(int left, int top, int width, int height) const
{
    return QRect(scaled(left), scaled(top), scaled(width), scaled(height));
}

template <typename Control>
Control *Tfrmchazhaolan::addControl(QWidget *parent, const char *name, int left, int top, int width,
                                    int height)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(designRect(left, top, width, height));
    return control;
}

QGroupBox *Tfrmchazhaolan::addGroup(const char *name, const QString &caption, int left, int top,
                                    int width, int height)
{
    auto *group = addControl<QGroupBox>(pnl1, name, left, top, width, height);
    group->setTitle(caption);
    return group;
}

template <typename Field>
Field *Tfrmchazhaolan::addSettingField(QGroupBox *group, const char *name, int left, int top,
                                       int width, int height)
{
    const SettingInfo *setting = findSetting(name);
    Q_ASSERT(setting != nullptr);
    auto *field = addControl<Field>(group, name, left, top, width, height);
    field->setAccessibleName(QString::fromUtf8(setting->caption));
    settingFields_[std::size_t(setting - kSettings.data())] = field;
    return field;
}

QLineEdit *Tfrmchazhaolan::addEdit(QGroupBox *group, const char *name, int left, int top, int width)
{
    auto *edit = addSettingField<QLineEdit>(group, name, left, top, width, 21);
    edit->setMaxLength(std::numeric_limits<int>::max());
    keepOneLine(edit);
    return edit;
}

ColourEdit *Tfrmchazhaolan::addColourEdit(QGroupBox *group, const char *name, int left, int top,
                                          int width, const QColor &background)
{
    auto *edit = addSettingField<ColourEdit>(group, name, left, top, width, 21);
    edit->setMaxLength(std::numeric_limits<int>::max());
    keepOneLine(edit);
    // A colour field's text is black whatever the window's text colour is.
    paintField(edit, background, Qt::black);
    return edit;
}

QLabel *Tfrmchazhaolan::addLabel(QGroupBox *group, const char *name, int left, int top,
                                 QWidget *field)
{
    // The label's caption is its field's caption in the settings table.
    auto *label = new QLabel(field->accessibleName(), group);
    label->setObjectName(QLatin1String(name));
    label->move(scaled(left), scaled(top));
    label->adjustSize(); // a label takes the size of its caption
    return label;
}

void Tfrmchazhaolan::createClientArea()
{
    auto *client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this); // layoutClientArea on every resize

    // The buffers come first, so the panel and the pane, created after them,
    // lie above them and cover them at every size of the window.
    mmodaima = new TextBuffer(client);
    mmodaima->setObjectName(QStringLiteral("mmodaima"));
    mmodaima->setGeometry(designRect(80, 16, 881, 369));
    mmodaima->setBufferText(fromUtf8(kInitialCodeBuffer));

    mmosousuo = new TextBuffer(client);
    mmosousuo->setObjectName(QStringLiteral("mmosousuo"));
    mmosousuo->setGeometry(designRect(32, 32, 913, 329));
    mmosousuo->setBufferText(fromUtf8(kInitialSearchBoxBuffer));

    // Covered, the buffers never wrap: Qt wraps a line without a word boundary
    // in time that grows with the square of its length, and a setting of a
    // megabyte puts such a line into the markup.
    for (TextBuffer *buffer : {mmodaima, mmosousuo}) {
        buffer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        buffer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        buffer->setLineWrapMode(QPlainTextEdit::NoWrap);
    }

    pnl1 = new QWidget(client);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setAutoFillBackground(true);

    // The fields are made in the keyboard's order, which Tab follows.
    createGroup1();
    createGroup2();
    createGroup3();
    createGroup4();
    createGroup5();
    createGroupReci();

    wb1 = new QWebEngineView(client);
    wb1->setObjectName(QStringLiteral("wb1"));
    setUpPreviewPane(*wb1);
}

void Tfrmchazhaolan::createGroup1()
{
    grp1 = addGroup("grp1", QStringLiteral("① 属性设置"), 17, 22, 329, 145);
    edtdizhi = addEdit(grp1, "edtdizhi", 88, 34, 225);
    edtdizhi->setToolTip(QStringLiteral("注意要输入短地址到.com结束"));
    lbl1 = addLabel(grp1, "lbl1", 16, 38, edtdizhi);
    edtgaodu = addEdit(grp1, "edtgaodu", 88, 71, 65);
    edtgaodu->setToolTip(QStringLiteral("整个搜索框的高度"));
    lbl2 = addLabel(grp1, "lbl2", 16, 75, edtgaodu);
    edtguanjianzi = addEdit(grp1, "edtguanjianzi", 248, 71, 65);
    lbl3 = addLabel(grp1, "lbl3", 176, 75, edtguanjianzi);
    edtguanjianzise = addColourEdit(grp1, "edtguanjianzise", 88, 107, 65, kScrollBarGrey);
    lbl4 = addLabel(grp1, "lbl4", 16, 111, edtguanjianzise);
    edtsexi = addColourEdit(grp1, "edtsexi", 248, 107, 65, Qt::red);
    edtsexi->setToolTip(QStringLiteral("搜索按钮及线框的颜色"));
    lbl5 = addLabel(grp1, "lbl5", 176, 111, edtsexi);
}

void Tfrmchazhaolan::createGroup2()
{
    const QColor window = palette().color(QPalette::Base);
    grp2 = addGroup("grp2", QStringLiteral("③ 文本框属性"), 366, 22, 329, 110);
    edtwenbenkuan = addEdit(grp2, "edtwenbenkuan", 59, 34, 50);
    lbl7 = addLabel(grp2, "lbl7", 16, 38, edtwenbenkuan);
    edtwenbense = addColourEdit(grp2, "edtwenbense", 154, 34, 50, window);
    lbl8 = addLabel(grp2, "lbl8", 118, 38, edtwenbense);
    edtwenbenbeijing = addEdit(grp2, "edtwenbenbeijing", 59, 71, 145);
    lbl10 = addLabel(grp2, "lbl10", 16, 75, edtwenbenbeijing);

    // An editable drop-down list: its text is what the commands read, so any
    // typed text counts; a typed text is not added to the list.
    cbbxiankuan = addSettingField<QComboBox>(grp2, "cbbxiankuan", 263, 34, 50, 21);
    cbbxiankuan->setEditable(true);
    cbbxiankuan->setInsertPolicy(QComboBox::NoInsert);
    cbbxiankuan->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    keepOneLine(cbbxiankuan->lineEdit());
    cbbxiankuan->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3")});
    lbl9 = addLabel(grp2, "lbl9", 215, 38, cbbxiankuan);

    edtwenbentukuan = addEdit(grp2, "edtwenbentukuan", 263, 71, 50);
    lbl16 = addLabel(grp2, "lbl16", 215, 75, edtwenbentukuan);
}

void Tfrmchazhaolan::createGroup3()
{
    const QColor window = palette().color(QPalette::Base);
    grp3 = addGroup("grp3", QStringLiteral("④ 按钮属性"), 366, 153, 329, 110);
    edtanniukuan = addEdit(grp3, "edtanniukuan", 59, 30, 50);
    lbl6 = addLabel(grp3, "lbl6", 16, 34, edtanniukuan);
    edtwenzise = addColourEdit(grp3, "edtwenzise", 263, 30, 50, window);
    lbl12 = addLabel(grp3, "lbl12", 215, 34, edtwenzise);
    edtanniubeijing = addEdit(grp3, "edtanniubeijing", 59, 65, 254);
    lbl13 = addLabel(grp3, "lbl13", 16, 69, edtanniubeijing);
    edtanniuwenzi = addEdit(grp3, "edtanniuwenzi", 154, 30, 50);
    lbl11 = addLabel(grp3, "lbl11", 118, 34, edtanniuwenzi);
}

void Tfrmchazhaolan::createGroup4()
{
    grp4 = addGroup("grp4", QStringLiteral("⑤ 自定义代码"), 713, 22, 353, 339);

    // Enter starts a new line, Tab leaves the field; long lines wrap on screen only.
    mmozidingyi = addSettingField<QPlainTextEdit>(grp4, "mmozidingyi", 16, 69, 321, 257);
    mmozidingyi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmozidingyi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmozidingyi->setTabChangesFocus(true);
    // Lines wrap between words; only a word wider than the field breaks
    // anywhere. Qt wraps a line without word boundaries in time that grows
    // with the square of its length, and pasted minified HTML is one such line.
    mmozidingyi->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mmozidingyi->setAccessibleName(grp4->title());

    edtzidingyikuan = addEdit(grp4, "edtzidingyikuan", 51, 35, 50);
    lbl17 = addLabel(grp4, "lbl17", 16, 39, edtzidingyikuan);
    edtzidingyigao = addEdit(grp4, "edtzidingyigao", 154, 35, 50);
    lbl18 = addLabel(grp4, "lbl18", 118, 39, edtzidingyigao);
}

void Tfrmchazhaolan::createGroup5()
{
    grp5 = addGroup("grp5", QStringLiteral("⑥ 搜索框输出："), 17, 286, 678, 75);
    edtyoubianju = addEdit(grp5, "edtyoubianju", 59, 35, 50);
    lbl14 = addLabel(grp5, "lbl14", 16, 39, edtyoubianju);
    edtdingbianju = addEdit(grp5, "edtdingbianju", 164, 35, 50);
    lbl15 = addLabel(grp5, "lbl15", 118, 39, edtdingbianju);

    btntiaoshi = addControl<QPushButton>(grp5, "btntiaoshi", 236, 26, 80, 35);
    btntiaoshi->setText(QStringLiteral("调试效果"));
    btntiaoshi->setToolTip(QStringLiteral("点击次数调试效果"));
    btntiqu = addControl<QPushButton>(grp5, "btntiqu", 554, 26, 108, 35);
    btntiqu->setText(QStringLiteral("提取代码"));
    btnchazhaolan = addControl<QPushButton>(grp5, "btnchazhaolan", 440, 26, 108, 35);
    btnchazhaolan->setText(QStringLiteral("提取搜索框"));
}

void Tfrmchazhaolan::createGroupReci()
{
    // The two fields have no labels: the group's caption names them.
    grpreci = addGroup("grpreci", QStringLiteral("② 热词：用 | 隔开，不启用则留空"), 17, 190, 329, 73);
    edtreci = addEdit(grpreci, "edtreci", 16, 34, 266);
    edtreci->setAccessibleName(grpreci->title());
    edtrecise = addColourEdit(grpreci, "edtrecise", 292, 34, 21, Qt::black);
}

void Tfrmchazhaolan::createMenu()
{
    // The 文件 menu for designs, then three commands in the bar itself, none
    // with a drop-down list. The bar stays in the window, whatever global
    // menu the desktop offers.
    mm1 = new QMenuBar(this);
    mm1->setObjectName(QStringLiteral("mm1"));
    mm1->setNativeMenuBar(false);
    setMenuBar(mm1);

    mnuwenjian = mm1->addMenu(QStringLiteral(" 文件(&F) "));
    mnuwenjian->setObjectName(QStringLiteral("mnuwenjian"));
    const auto addEntry = [this](QMenu *menu, const char *name, const QString &caption,
                                 const QKeySequence &shortcut = QKeySequence()) {
        QAction *entry = menu->addAction(caption);
        entry->setObjectName(QLatin1String(name));
        entry->setShortcut(shortcut);
        return entry;
    };
    mnudakai = addEntry(mnuwenjian, "mnudakai", QStringLiteral("打开设计..."),
                        QKeySequence(Qt::CTRL | Qt::Key_O));
    mnubaocun = addEntry(mnuwenjian, "mnubaocun", QStringLiteral("保存设计"),
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    mnulingcun = addEntry(mnuwenjian, "mnulingcun", QStringLiteral("设计另存为..."),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuwenjian->addSeparator();
    mnumoren = addEntry(mnuwenjian, "mnumoren", QStringLiteral("恢复默认设置"));
    mnumoban = mnuwenjian->addMenu(QStringLiteral("模板"));
    mnumoban->setObjectName(QStringLiteral("mnumoban"));
    for (const ReadyMadeDesign &design : kReadyMadeDesigns) {
        // Each entry is named after its file, without ".json".
        const QString file = QString::fromUtf8(design.file);
        addEntry(mnumoban, "", QString::fromUtf8(design.name))->setObjectName(designNameOf(file));
    }
    mnuwenjian->addSeparator();
    mnutuichu = addEntry(mnuwenjian, "mnutuichu", QStringLiteral("退出"));

    N3 = new QAction(QStringLiteral(" 首页公告(&H) "), this);
    N3->setObjectName(QStringLiteral("N3"));
    N1 = new QAction(QStringLiteral(" 新版下载(&N) "), this);
    N1->setObjectName(QStringLiteral("N1"));
    N2 = new QAction(QStringLiteral(" 视频教程(&V) "), this);
    N2->setObjectName(QStringLiteral("N2"));
    mm1->addAction(N3);
    mm1->addAction(N1);
    mm1->addAction(N2);
}

void Tfrmchazhaolan::setTabOrderOfBuffers()
{
    // Tab follows the order in which the fields were made, group by group
    // (①, ③, ④, ⑤, ⑥, ②), then reaches the pane; the buffers, made first so
    // that everything covers them, come last.
    setTabOrder(wb1, mmosousuo);
    setTabOrder(mmosousuo, mmodaima);
}

template <typename Action>
void Tfrmchazhaolan::runGuarded(Action action)
{
    // Qt's own code between the event and the handler is built without
    // exception support, so no error may travel back through it.
    try {
        action();
    } catch (const DesignProblem &problem) {
        // Worded whole for the user, in Chinese.
        showErrorBox(problem.message(), true);
    } catch (const GeneratorError &error) {
        // The whole message, also past a NUL that a setting put into it.
        showErrorBox(QString::fromStdString(error.message()));
    } catch (const std::exception &error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
}

void Tfrmchazhaolan::runHandler(void (Tfrmchazhaolan::*handler)())
{
    runGuarded([this, handler] { (this->*handler)(); });
}

void Tfrmchazhaolan::showErrorBox(const QString &message, bool asWritten)
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    services_.showMessage(MessageKind::Error,
                          applicationTitle(QCoreApplication::applicationFilePath()),
                          asWritten ? message : errorBoxText(message));
}

template <typename Sender, typename Signal>
void Tfrmchazhaolan::connectHandler(Sender *sender, Signal signal,
                                    void (Tfrmchazhaolan::*handler)())
{
    connect(sender, signal, this, [this, handler] { runHandler(handler); });
}

void Tfrmchazhaolan::connectHandlers()
{
    connectHandler(btntiaoshi, &QPushButton::clicked, &Tfrmchazhaolan::btntiaoshiClick);
    connectHandler(btnchazhaolan, &QPushButton::clicked, &Tfrmchazhaolan::btnchazhaolanClick);
    connectHandler(btntiqu, &QPushButton::clicked, &Tfrmchazhaolan::btntiquClick);
    connectHandler(N3, &QAction::triggered, &Tfrmchazhaolan::N3Click);
    connectHandler(N1, &QAction::triggered, &Tfrmchazhaolan::N1Click);
    connectHandler(N2, &QAction::triggered, &Tfrmchazhaolan::N2Click);
    connectHandler(edtguanjianzise, &ColourEdit::doubleClicked,
                   &Tfrmchazhaolan::edtguanjianziseDblClick);
    connectHandler(edtsexi, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtsexiDblClick);
    connectHandler(edtrecise, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtreciseDblClick);
    connectHandler(edtwenbense, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtwenbenseDblClick);
    connectHandler(edtwenzise, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtwenziseDblClick);
    connectHandler(mnudakai, &QAction::triggered, &Tfrmchazhaolan::mnudakaiClick);
    connectHandler(mnubaocun, &QAction::triggered, &Tfrmchazhaolan::mnubaocunClick);
    connectHandler(mnulingcun, &QAction::triggered, &Tfrmchazhaolan::mnulingcunClick);
    connectHandler(mnumoren, &QAction::triggered, &Tfrmchazhaolan::mnumorenClick);
    connectHandler(mnutuichu, &QAction::triggered, &Tfrmchazhaolan::mnutuichuClick);
    const QList<QAction *> readyMade = mnumoban->actions();
    for (std::size_t i = 0; i < std::size(kReadyMadeDesigns); ++i) {
        connect(readyMade[qsizetype(i)], &QAction::triggered, this,
                [this, i] { runGuarded([this, i] { openReadyMadeDesign(i); }); });
    }
}

// ---------------------------------------------------------------------------
// Geometry

bool Tfrmchazhaolan::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutClientArea();
    return QMainWindow::eventFilter(watched, event);
}

void Tfrmchazhaolan::layoutClientArea()
{
    // The panel keeps its height at the bottom, full width; the pane takes the
    // rest above it. The buffers keep their design places under both.
    const QSize client = centralWidget()->size();
    const int panelHeight = scaled(382);
    pnl1->setGeometry(0, client.height() - panelHeight, client.width(), panelHeight);
    wb1->setGeometry(0, 0, client.width(), std::max(0, client.height() - panelHeight));
}

void Tfrmchazhaolan::placeOnDesktop()
{
    // Centred on the area of all monitors, never left of or above its corner.
    const QRect desktop = screen()->virtualGeometry();
    const QSize window = frameGeometry().size();
    move(std::max(desktop.left(), desktop.left() + (desktop.width() - window.width()) / 2),
         std::max(desktop.top(), desktop.top() + (desktop.height() - window.height()) / 2));
}

// ---------------------------------------------------------------------------
// Settings

namespace {

// The text of a setting's field: an edit field's, the drop-down list's own
// text, or the multi-line field's with CR LF line breaks.
QString fieldText(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *list = qobject_cast<const QComboBox *>(field))
        return list->currentText();
    return memoText(*qobject_cast<const QPlainTextEdit *>(field));
}

void setFieldText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *list = qobject_cast<QComboBox *>(field))
        list->setCurrentText(text);
    else
        qobject_cast<QPlainTextEdit *>(field)->setPlainText(text);
}

} // namespace

TSearchBoxSettings Tfrmchazhaolan::readSettings() const
{
    TSearchBoxSettings settings;
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        settings.*kSettings[i].member = fieldText(settingFields_[i]).toStdString();
    return settings;
}

void Tfrmchazhaolan::fillSettings(const TSearchBoxSettings &settings)
{
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        setFieldText(settingFields_[i], QString::fromStdString(settings.*kSettings[i].member));
}

// ---------------------------------------------------------------------------
// Handlers. None catches an error: runHandler, through which every event
// reaches them, ends the handler where the error was raised and shows it.

void Tfrmchazhaolan::showAnnouncementPage()
{
    wb1->load(QUrl(QString::fromLatin1(announcementPageAddress)));
}

void Tfrmchazhaolan::openSharePage(const char *builtInPage)
{
    // Without a web address of the project the built-in page stands in.
    if (*sharePageAddress == '\0')
        wb1->load(QUrl(QString::fromLatin1(builtInPage)));
    else
        services_.openUrl(QString::fromUtf8(sharePageAddress));
}

void Tfrmchazhaolan::FormCreate()
{
    showAnnouncementPage();
}

void Tfrmchazhaolan::btntiaoshiClick()
{
    const PreviewRun run = runPreviewCommand(readSettings());
    // Whatever the run reached stays done, also when a later step failed.
    if (run.normalisedAddress)
        edtdizhi->setText(QString::fromStdString(*run.normalisedAddress));
    if (run.searchBoxMarkup)
        mmosousuo->setBufferText(QString::fromStdString(*run.searchBoxMarkup));
    if (run.location)
        wb1->load(QUrl::fromLocalFile(QDir::cleanPath(QString::fromStdString(*run.location))));
    run.rethrowError();
}

void Tfrmchazhaolan::btnchazhaolanClick()
{
    services_.copyText(mmosousuo->bufferText());
    services_.showMessage(MessageKind::Information, kSuccessTitle,
                          QStringLiteral("搜索框生成并提取成功！"));
}

void Tfrmchazhaolan::btntiquClick()
{
    mmodaima->setBufferText(QString::fromStdString(
        runCombinedCodeCommand(readSettings(), mmosousuo->bufferText().toStdString())));
    services_.copyText(mmodaima->bufferText());
    services_.showMessage(MessageKind::Information, kSuccessTitle,
                          QStringLiteral("搜索框与自定义代码结合生成并提取完毕！"));
}

void Tfrmchazhaolan::N3Click()
{
    showAnnouncementPage();
}

void Tfrmchazhaolan::N1Click()
{
    openSharePage(aboutPageAddress);
}

void Tfrmchazhaolan::N2Click()
{
    openSharePage(helpPageAddress);
}

void Tfrmchazhaolan::FormClose()
{
    // The program ends with its window: Qt ends the event loop when the last
    // window has closed.
    services_.deleteFile(fromUtf8(kPreviewFileName));
}

void Tfrmchazhaolan::closeEvent(QCloseEvent *event)
{
    // A named design with unsaved changes asks first; 取消, or a save that
    // did not happen, keeps the window open.
    bool mayClose = false;
    runGuarded([this, &mayClose] { mayClose = confirmLettingGo(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------
// Colour fields

void Tfrmchazhaolan::pickColourFor(QLineEdit *field)
{
    const std::optional<ColourChoice> choice =
        services_.pickColour(dlgColor1.colour, dlgColor1.customColours);
    if (!choice)
        return;
    dlgColor1.colour = choice->colour;
    dlgColor1.customColours = choice->customColours;
    field->setText(ColorToHex(toTColor(choice->colour)));
    paintField(field, choice->colour, choice->colour);
}

void Tfrmchazhaolan::edtguanjianziseDblClick()
{
    pickColourFor(edtguanjianzise);
}

void Tfrmchazhaolan::edtsexiDblClick()
{
    pickColourFor(edtsexi);
}

void Tfrmchazhaolan::edtreciseDblClick()
{
    pickColourFor(edtrecise);
}

void Tfrmchazhaolan::edtwenbenseDblClick()
{
    pickColourFor(edtwenbense);
}

void Tfrmchazhaolan::edtwenziseDblClick()
{
    pickColourFor(edtwenzise);
}

// ---------------------------------------------------------------------------
// Designs

void Tfrmchazhaolan::watchSettingFields()
{
    changeCheck_ = new QTimer(this);
    changeCheck_->setSingleShot(true);
    changeCheck_->setInterval(0);
    connect(changeCheck_, &QTimer::timeout, this, &Tfrmchazhaolan::checkForChanges);
    for (QWidget *field : settingFields_) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            connect(edit, &QLineEdit::textChanged, this, &Tfrmchazhaolan::settingChanged);
        else if (auto *list = qobject_cast<QComboBox *>(field))
            connect(list->lineEdit(), &QLineEdit::textChanged, this, &Tfrmchazhaolan::settingChanged);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
            connect(memo, &QPlainTextEdit::textChanged, this, &Tfrmchazhaolan::settingChanged);
    }
}

void Tfrmchazhaolan::settingChanged()
{
    // Without a design there is nothing to compare with. The comparison
    // waits until the edit's events are done, so a paste is compared once.
    if (!designName_.isEmpty())
        changeCheck_->start();
}

void Tfrmchazhaolan::checkForChanges()
{
    const bool modified = hasUnsavedChanges();
    if (modified != modified_) {
        modified_ = modified;
        updateTitle();
    }
}

void Tfrmchazhaolan::updateTitle()
{
    const QString caption = QString::fromUtf8(windowCaption);
    if (designName_.isEmpty())
        setWindowTitle(caption);
    else
        setWindowTitle(designName_ + (modified_ ? QStringLiteral("*") : QString()) +
                       QStringLiteral(" - ") + caption);
}

bool Tfrmchazhaolan::hasUnsavedChanges() const
{
    return !designName_.isEmpty() && readSettings() != savedSettings_;
}

bool Tfrmchazhaolan::confirmLettingGo()
{
    if (!hasUnsavedChanges())
        return true;
    switch (services_.askToSaveChanges(designName_)) {
    case SaveChangesAnswer::Save:
        return saveCurrentDesign();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

void Tfrmchazhaolan::takeDesign(const TSearchBoxSettings &settings, const QString &path,
                                const QString &name)
{
    fillSettings(settings);
    designPath_ = path;
    designName_ = name;
    // As the fields hold it: a one-line field keeps a setting's first line only.
    savedSettings_ = readSettings();
    modified_ = false;
    if (!path.isEmpty())
        designFolder_ = QFileInfo(path).absolutePath();
    updateTitle();
}

void Tfrmchazhaolan::openDesign(const QString &path)
{
    runGuarded([this, &path] {
        const QString file = QFileInfo(path).absoluteFilePath();
        takeDesign(loadDesign(file), file, designNameOf(file));
    });
}

void Tfrmchazhaolan::writeDesign(const QString &path)
{
    const TSearchBoxSettings settings = readSettings();
    saveDesign(path, settings);
    designPath_ = path;
    designName_ = designNameOf(path);
    savedSettings_ = settings;
    modified_ = false;
    designFolder_ = QFileInfo(path).absolutePath();
    updateTitle();
}

bool Tfrmchazhaolan::saveCurrentDesign()
{
    if (designPath_.isEmpty())
        return saveDesignAs();
    writeDesign(designPath_);
    return true;
}

namespace {

// Where the file dialogs start when no design has been opened or saved yet.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

bool Tfrmchazhaolan::saveDesignAs()
{
    const QString folder = designFolder_.isEmpty() ? documentsFolder() : designFolder_;
    const QString suggested =
        !designPath_.isEmpty()
            ? designPath_
            : folder + u'/' + (designName_.isEmpty() ? QStringLiteral("我的设计") : designName_) +
                  QStringLiteral(".json");
    const std::optional<QString> path = services_.chooseDesignToSave(suggested);
    if (!path)
        return false;
    writeDesign(QFileInfo(*path).absoluteFilePath());
    return true;
}

void Tfrmchazhaolan::mnudakaiClick()
{
    const std::optional<QString> chosen =
        services_.chooseDesignToOpen(designFolder_.isEmpty() ? documentsFolder() : designFolder_);
    if (!chosen)
        return;
    // Read first: a file that cannot be opened changes nothing and asks nothing.
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const TSearchBoxSettings settings = loadDesign(path);
    if (confirmLettingGo())
        takeDesign(settings, path, designNameOf(path));
}

void Tfrmchazhaolan::mnubaocunClick()
{
    saveCurrentDesign();
}

void Tfrmchazhaolan::mnulingcunClick()
{
    saveDesignAs();
}

void Tfrmchazhaolan::mnumorenClick()
{
    // The design stays the one the window holds; it now differs from its file.
    fillSettings(TSearchBoxSettings());
}

void Tfrmchazhaolan::mnutuichuClick()
{
    close();
}

void Tfrmchazhaolan::openReadyMadeDesign(std::size_t index)
{
    const ReadyMadeDesign &design = kReadyMadeDesigns[index];
    const QString name = QString::fromUtf8(design.name);
    const TSearchBoxSettings settings = loadDesign(readyMadeDesignPath(design), name);
    // Not tied to a file: 保存设计 asks where to save it.
    if (confirmLettingGo())
        takeDesign(settings, QString(), name);
}

} // namespace chazhaolan
