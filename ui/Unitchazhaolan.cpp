// SPDX-License-Identifier: MIT
#include "ui/Unitchazhaolan.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "ui/app_icon.h"
#include "ui/control_builder.h"
#include "ui/controls.h"
#include "ui/design_io.h"
#include "ui/design_session.h"
#include "ui/error_box.h"
#include "ui/integer_keys.h"
#include "ui/last_session.h"
#include "ui/live_preview.h"
#include "ui/preview_pane.h"
#include "ui/settings_fields.h"

namespace chazhaolan {

namespace {

const QString kSuccessTitle = QStringLiteral("提示信息");

// The grey of a scroll bar's track: the keyword-colour field's background at start.
const QColor kScrollBarGrey(0xc8, 0xc8, 0xc8);

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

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
    scale_ = DesignScale::forFont(font());

    createClientArea();
    createMenu();
    setTabOrderOfBuffers();
    connectHandlers();
    fillSettings(TSearchBoxSettings());
    session_ = new DesignSession(fields_, services_, this);
    live_ = new LivePreview(*wb1, fields_, this);
    connect(live_, &LivePreview::problemChanged, lblshishi, &PreviewNote::showProblem);
    (new IntegerStepping(this))->installOnIntegerFields(fields_);
    connect(session_, &DesignSession::titleChanged, this, &Tfrmchazhaolan::updateTitle);
    // Kept from now on: the window starts with the defaults, not the last session.
    lastSession_ = new LastSession(*session_, this);
    connect(lastSession_, &LastSession::note, this, [this](const QString &note) {
        lblshishi->showProblem(note.isEmpty() ? live_->problem() : note);
    });
    edtdizhi->setFocus();

    // The design's size, or less where the screen is smaller: then the pane
    // gives up height first and the settings panel keeps its size.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                         2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    resize(windowStartSize(QSize(scaled(kDesignClientSize.width()),
                                 scaled(kDesignClientSize.height()) + mm1->sizeHint().height()),
                           screen()->availableGeometry().size() - QSize(0, titleBar)));
    placeOnDesktop();
    FormCreate();
}

void Tfrmchazhaolan::createClientArea()
{
    auto *client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this); // layoutClientArea on every resize

    // The buffers come first, so the panel and the pane, created after them,
    // lie above them and cover them at every size of the window.
    mmodaima = make_.control<TextBuffer>(client, "mmodaima", 80, 16, 881, 369);
    mmodaima->setBufferText(fromUtf8(kInitialCodeBuffer));
    mmosousuo = make_.control<TextBuffer>(client, "mmosousuo", 32, 32, 913, 329);
    mmosousuo->setBufferText(fromUtf8(kInitialSearchBoxBuffer));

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

    lblshishi = new PreviewNote(client);
    lblshishi->setObjectName(QStringLiteral("lblshishi"));
}

void Tfrmchazhaolan::createGroup1()
{
    grp1 = make_.group(pnl1, "grp1", "edtdizhi", 17, 22, 329, 145);
    edtdizhi = make_.edit(grp1, "edtdizhi", 88, 34, 225);
    edtdizhi->setToolTip(QStringLiteral("注意要输入短地址到.com结束"));
    lbl1 = make_.label(grp1, "lbl1", 16, 38, edtdizhi);
    edtgaodu = make_.edit(grp1, "edtgaodu", 88, 71, 65);
    edtgaodu->setToolTip(QStringLiteral("整个搜索框的高度"));
    lbl2 = make_.label(grp1, "lbl2", 16, 75, edtgaodu);
    edtguanjianzi = make_.edit(grp1, "edtguanjianzi", 248, 71, 65);
    lbl3 = make_.label(grp1, "lbl3", 176, 75, edtguanjianzi);
    edtguanjianzise = make_.colourEdit(grp1, "edtguanjianzise", 88, 107, 65, kScrollBarGrey);
    lbl4 = make_.label(grp1, "lbl4", 16, 111, edtguanjianzise);
    edtsexi = make_.colourEdit(grp1, "edtsexi", 248, 107, 65, Qt::red);
    edtsexi->setToolTip(QStringLiteral("搜索按钮及线框的颜色"));
    lbl5 = make_.label(grp1, "lbl5", 176, 111, edtsexi);
}

void Tfrmchazhaolan::createGroup2()
{
    const QColor window = palette().color(QPalette::Base);
    grp2 = make_.group(pnl1, "grp2", "edtwenbenkuan", 366, 22, 329, 110);
    edtwenbenkuan = make_.edit(grp2, "edtwenbenkuan", 59, 34, 50);
    lbl7 = make_.label(grp2, "lbl7", 16, 38, edtwenbenkuan);
    edtwenbense = make_.colourEdit(grp2, "edtwenbense", 154, 34, 50, window);
    lbl8 = make_.label(grp2, "lbl8", 118, 38, edtwenbense);
    edtwenbenbeijing = make_.edit(grp2, "edtwenbenbeijing", 59, 71, 145);
    lbl10 = make_.label(grp2, "lbl10", 16, 75, edtwenbenbeijing);

    cbbxiankuan = make_.editableList(grp2, "cbbxiankuan", 263, 34, 50,
                                     {QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("2"), QStringLiteral("3")});
    lbl9 = make_.label(grp2, "lbl9", 215, 38, cbbxiankuan);

    edtwenbentukuan = make_.edit(grp2, "edtwenbentukuan", 263, 71, 50);
    lbl16 = make_.label(grp2, "lbl16", 215, 75, edtwenbentukuan);
}

void Tfrmchazhaolan::createGroup3()
{
    const QColor window = palette().color(QPalette::Base);
    grp3 = make_.group(pnl1, "grp3", "edtanniukuan", 366, 153, 329, 110);
    edtanniukuan = make_.edit(grp3, "edtanniukuan", 59, 30, 50);
    lbl6 = make_.label(grp3, "lbl6", 16, 34, edtanniukuan);
    edtwenzise = make_.colourEdit(grp3, "edtwenzise", 263, 30, 50, window);
    lbl12 = make_.label(grp3, "lbl12", 215, 34, edtwenzise);
    edtanniubeijing = make_.edit(grp3, "edtanniubeijing", 59, 65, 254);
    lbl13 = make_.label(grp3, "lbl13", 16, 69, edtanniubeijing);
    edtanniuwenzi = make_.edit(grp3, "edtanniuwenzi", 154, 30, 50);
    lbl11 = make_.label(grp3, "lbl11", 118, 34, edtanniuwenzi);
}

void Tfrmchazhaolan::createGroup4()
{
    grp4 = make_.group(pnl1, "grp4", "mmozidingyi", 713, 22, 353, 339);

    mmozidingyi = make_.memo(grp4, "mmozidingyi", 16, 69, 321, 257);
    mmozidingyi->setAccessibleName(grp4->title());

    edtzidingyikuan = make_.edit(grp4, "edtzidingyikuan", 51, 35, 50);
    lbl17 = make_.label(grp4, "lbl17", 16, 39, edtzidingyikuan);
    edtzidingyigao = make_.edit(grp4, "edtzidingyigao", 154, 35, 50);
    lbl18 = make_.label(grp4, "lbl18", 118, 39, edtzidingyigao);
}

void Tfrmchazhaolan::createGroup5()
{
    grp5 = make_.group(pnl1, "grp5", "edtyoubianju", 17, 286, 678, 75);
    edtyoubianju = make_.edit(grp5, "edtyoubianju", 59, 35, 50);
    lbl14 = make_.label(grp5, "lbl14", 16, 39, edtyoubianju);
    edtdingbianju = make_.edit(grp5, "edtdingbianju", 164, 35, 50);
    lbl15 = make_.label(grp5, "lbl15", 118, 39, edtdingbianju);

    btntiaoshi = make_.control<QPushButton>(grp5, "btntiaoshi", 236, 26, 80, 35);
    btntiaoshi->setText(QStringLiteral("调试效果"));
    btntiaoshi->setToolTip(QStringLiteral("点击次数调试效果"));
    btntiqu = make_.control<QPushButton>(grp5, "btntiqu", 554, 26, 108, 35);
    btntiqu->setText(QStringLiteral("提取代码"));
    btnchazhaolan = make_.control<QPushButton>(grp5, "btnchazhaolan", 440, 26, 108, 35);
    btnchazhaolan->setText(QStringLiteral("提取搜索框"));
}

void Tfrmchazhaolan::createGroupReci()
{
    // The two fields have no labels: the group's caption names them.
    grpreci = make_.group(pnl1, "grpreci", "edtreci", 17, 190, 329, 73);
    edtreci = make_.edit(grpreci, "edtreci", 16, 34, 266);
    edtreci->setAccessibleName(grpreci->title());
    edtrecise = make_.colourEdit(grpreci, "edtrecise", 292, 34, 21, Qt::black);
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
    mnushangci = addEntry(mnuwenjian, "mnushangci", QStringLiteral("恢复上次的设置"));
    mnumoban = mnuwenjian->addMenu(QStringLiteral("模板"));
    mnumoban->setObjectName(QStringLiteral("mnumoban"));
    for (const ReadyMadeDesign &design : kReadyMadeDesigns) {
        // Each entry is named after its file, without ".json".
        const QString file = QString::fromUtf8(design.file);
        addEntry(mnumoban, "", QString::fromUtf8(design.name))->setObjectName(designNameOf(file));
    }
    mnuwenjian->addSeparator();
    // The live preview is on at every start.
    mnushishi = addEntry(mnuwenjian, "mnushishi", QStringLiteral("实时预览"),
                         QKeySequence(Qt::CTRL | Qt::Key_L));
    mnushishi->setCheckable(true);
    mnushishi->setChecked(true);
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

void Tfrmchazhaolan::runHandler(void (Tfrmchazhaolan::*handler)())
{
    runReportingErrors(services_, [this, handler] { (this->*handler)(); });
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
    connectHandler(mnushangci, &QAction::triggered, &Tfrmchazhaolan::mnushangciClick);
    connectHandler(mnutuichu, &QAction::triggered, &Tfrmchazhaolan::mnutuichuClick);
    connectHandler(mnushishi, &QAction::triggered, &Tfrmchazhaolan::mnushishiClick);
    const QList<QAction *> readyMade = mnumoban->actions();
    for (std::size_t i = 0; i < std::size(kReadyMadeDesigns); ++i) {
        connect(readyMade[qsizetype(i)], &QAction::triggered, this,
                [this, i] { runReportingErrors(services_, [this, i] { session_->openReadyMade(i); }); });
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
    // The buffers keep their design places under the panel and the pane.
    const ClientAreaLayout layout = chazhaolan::layoutClientArea(centralWidget()->size(), scale_);
    pnl1->setGeometry(layout.panel);
    wb1->setGeometry(layout.pane);
    lblshishi->placeOver(layout.pane);
}

void Tfrmchazhaolan::placeOnDesktop()
{
    move(centredOnDesktop(screen()->virtualGeometry(), frameGeometry().size()));
}

// ---------------------------------------------------------------------------
// Settings and the design

TSearchBoxSettings Tfrmchazhaolan::readSettings() const
{
    return fields_.read();
}

void Tfrmchazhaolan::fillSettings(const TSearchBoxSettings &settings)
{
    fields_.fill(settings);
}

void Tfrmchazhaolan::openDesign(const QString &path)
{
    runReportingErrors(services_, [this, &path] { session_->openFile(path); });
}

QString Tfrmchazhaolan::designName() const
{
    return session_->name();
}

QString Tfrmchazhaolan::designPath() const
{
    return session_->path();
}

void Tfrmchazhaolan::updateTitle()
{
    const QString caption = QString::fromUtf8(windowCaption);
    if (session_->name().isEmpty())
        setWindowTitle(caption);
    else
        setWindowTitle(session_->name() + (session_->isModified() ? QStringLiteral("*") : QString()) +
                       QStringLiteral(" - ") + caption);
}

// ---------------------------------------------------------------------------
// Handlers. None catches an error: runHandler, through which every event
// reaches them, ends the handler where the error was raised and shows it.

void Tfrmchazhaolan::showInPane(const QUrl &page)
{
    // The live preview gives way until the next change.
    live_->paneTakenOver();
    wb1->load(page);
}

void Tfrmchazhaolan::showAnnouncementPage()
{
    showInPane(QUrl(QString::fromLatin1(announcementPageAddress)));
}

void Tfrmchazhaolan::openSharePage(const char *builtInPage)
{
    // Without a web address of the project the built-in page stands in.
    if (*sharePageAddress == '\0')
        showInPane(QUrl(QString::fromLatin1(builtInPage)));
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
    previewWritten_ = previewWritten_ || run.location.has_value();
    if (run.location)
        showInPane(QUrl::fromLocalFile(QDir::cleanPath(QString::fromStdString(*run.location))));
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

void Tfrmchazhaolan::N3Click() { showAnnouncementPage(); }
void Tfrmchazhaolan::N1Click() { openSharePage(aboutPageAddress); }
void Tfrmchazhaolan::N2Click() { openSharePage(helpPageAddress); }

void Tfrmchazhaolan::edtguanjianziseDblClick() { pickColourFor(*edtguanjianzise, dlgColor1, services_); }
void Tfrmchazhaolan::edtsexiDblClick() { pickColourFor(*edtsexi, dlgColor1, services_); }
void Tfrmchazhaolan::edtreciseDblClick() { pickColourFor(*edtrecise, dlgColor1, services_); }
void Tfrmchazhaolan::edtwenbenseDblClick() { pickColourFor(*edtwenbense, dlgColor1, services_); }
void Tfrmchazhaolan::edtwenziseDblClick() { pickColourFor(*edtwenzise, dlgColor1, services_); }

void Tfrmchazhaolan::mnudakaiClick() { session_->open(); }
void Tfrmchazhaolan::mnubaocunClick() { session_->save(); }
void Tfrmchazhaolan::mnulingcunClick() { session_->saveAs(); }
void Tfrmchazhaolan::mnumorenClick() { session_->restoreDefaults(); }
void Tfrmchazhaolan::mnushangciClick() { lastSession_->restore(); }
void Tfrmchazhaolan::mnutuichuClick() { close(); }
void Tfrmchazhaolan::mnushishiClick() { live_->setEnabled(mnushishi->isChecked()); }

void Tfrmchazhaolan::FormClose()
{
    // The program ends with its window: Qt ends the event loop when the last
    // window has closed. A preview file is deleted only when this window wrote it.
    if (previewWritten_)
        services_.deleteFile(fromUtf8(kPreviewFileName));
    lastSession_->writeNow();
}

void Tfrmchazhaolan::closeEvent(QCloseEvent *event)
{
    // A named design with unsaved changes asks first; 取消, or a save that
    // did not happen, keeps the window open.
    bool mayClose = false;
    runReportingErrors(services_, [this, &mayClose] { mayClose = session_->confirmClosing(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

} // namespace chazhaolan
