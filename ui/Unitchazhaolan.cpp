// SPDX-License-Identifier: MIT
#include "ui/Unitchazhaolan.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWebEngineView>

#include "generator/preview_file.h"
#include "ui/app_icon.h"
#include "ui/commands.h"
#include "ui/control_builder.h"
#include "ui/controls.h"
#include "ui/design_io.h"
#include "ui/design_session.h"
#include "ui/error_box.h"
#include "ui/integer_keys.h"
#include "ui/last_session.h"
#include "ui/live_preview.h"
#include "ui/preview_pane.h"
#include "ui/product.h"
#include "ui/settings_panel.h"
#include "core/words.h"

namespace chazhaolan {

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

    auto *client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this); // layoutClientArea on every resize

    // The buffers come first, so the panel and the pane, made after them, lie
    // above them and cover them at every size of the window.
    commands_ = new Commands(client, ControlBuilder(scale_, fields_), fields_, services_,
                             [this](const QUrl &page) { showInPane(page); });
    pnl1 = new SettingsPanel(client, scale_, fields_);
    wb1 = new PreviewPane(client);
    wb1->setObjectName(QStringLiteral("wb1"));
    lblshishi = new PreviewNote(client);
    lblshishi->setObjectName(QStringLiteral("lblshishi"));
    // Tab follows the order in which the fields were made, group by group
    // (①, ③, ④, ⑤, ⑥, ②), then reaches the pane; the buffers, made first so
    // that everything covers them, come last.
    setTabOrder(wb1, commands_->searchBoxBuffer());
    setTabOrder(commands_->searchBoxBuffer(), commands_->codeBuffer());

    connectHandler(pnl1->btntiaoshi, &QPushButton::clicked, &Tfrmchazhaolan::btntiaoshiClick);
    connectHandler(pnl1->btnchazhaolan, &QPushButton::clicked, &Tfrmchazhaolan::btnchazhaolanClick);
    connectHandler(pnl1->btntiqu, &QPushButton::clicked, &Tfrmchazhaolan::btntiquClick);
    connectHandler(pnl1->edtguanjianzise, &ColourEdit::doubleClicked,
                   &Tfrmchazhaolan::edtguanjianziseDblClick);
    connectHandler(pnl1->edtsexi, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtsexiDblClick);
    connectHandler(pnl1->edtrecise, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtreciseDblClick);
    connectHandler(pnl1->edtwenbense, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtwenbenseDblClick);
    connectHandler(pnl1->edtwenzise, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtwenziseDblClick);

    fields_.fill(TSearchBoxSettings());
    session_ = new DesignSession(fields_, services_, this);
    connect(session_, &DesignSession::titleChanged, this, &Tfrmchazhaolan::updateTitle);
    live_ = new LivePreview(*wb1, *session_, this);
    connect(live_, &LivePreview::problemChanged, lblshishi, &PreviewNote::showProblem);
    (new IntegerStepping(this))->installOnIntegerFields(fields_);
    // Kept from now on: the window starts with the defaults, not the last session.
    lastSession_ = new LastSession(*session_, this);
    connect(lastSession_, &LastSession::note, this, [this](const QString &note) {
        lblshishi->showProblem(note.isEmpty() ? live_->problem() : note);
    });
    // Ctrl+Z in a field takes back the window's last step (a dragged box, a
    // design replaced) when that came after the field's own typing.
    for (const SettingInfo &setting : kSettings) {
        QWidget *field = fields_.field(setting.name);
        if (auto *list = qobject_cast<QComboBox *>(field))
            field = list->lineEdit();
        field->installEventFilter(this);
    }
    // So does Ctrl+Z in the pane (after a drag it has the keyboard), whose
    // page would take it otherwise: its render widget, made anew with each
    // render process, is one of the pane's children.
    wb1->installEventFilter(this);
    for (QObject *child : wb1->children())
        child->installEventFilter(this);
    createMenu();
    pnl1->findChild<QLineEdit *>(QStringLiteral("edtdizhi"))->setFocus();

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

Tfrmchazhaolan::~Tfrmchazhaolan() = default;

QAction *Tfrmchazhaolan::addEntry(QWidget *menu, const QString &name, const QString &caption,
                                  const std::function<void()> &action, const QKeySequence &shortcut)
{
    auto *entry = new QAction(caption, this);
    entry->setObjectName(name);
    entry->setShortcut(shortcut);
    menu->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, action] { runReportingErrors(services_, action); });
    return entry;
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

    QMenu *file = mm1->addMenu(QString::fromUtf8(words::kFileMenu));
    file->setObjectName(QStringLiteral("mnuwenjian"));
    const auto entry = [this, file](const char *name, const QString &caption,
                                    const std::function<void()> &action, const QKeySequence &shortcut = {}) {
        return addEntry(file, QLatin1String(name), caption, action, shortcut);
    };
    entry("mnudakai", QString::fromUtf8(words::kOpenDesign), [this] { session_->open(); }, QKeySequence(Qt::CTRL | Qt::Key_O));
    entry("mnubaocun", QString::fromUtf8(words::kSaveDesign), [this] { session_->save(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    entry("mnulingcun", QString::fromUtf8(words::kSaveDesignAs), [this] { session_->saveAs(); },
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    // Every entry of this group replaces the fields: each asks first while
    // they hold unsaved changes, and 撤销 takes it back.
    QAction *undo = entry("mnuchexiao", QString::fromUtf8(words::kUndo), [this] { session_->undo(); },
                          QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setEnabled(false);
    connect(session_, &DesignSession::undoAvailable, undo, &QAction::setEnabled);
    entry("mnumoren", QString::fromUtf8(words::kRestoreDefaults), [this] { session_->restoreDefaults(); });
    entry("mnushangci", QString::fromUtf8(words::kRestoreLastSession), [this] { lastSession_->restore(); });
    QMenu *readyMade = file->addMenu(QString::fromUtf8(words::kReadyMadeMenu));
    readyMade->setObjectName(QStringLiteral("mnumoban"));
    for (std::size_t i = 0; i < std::size(kReadyMadeDesigns); ++i) {
        // Each entry is named after its file, without ".json".
        addEntry(readyMade, designNameOf(QString::fromUtf8(kReadyMadeDesigns[i].file)),
                 QString::fromUtf8(kReadyMadeDesigns[i].name), [this, i] { session_->openReadyMade(i); });
    }
    file->addSeparator();
    // The live preview is on at every start.
    mnushishi = entry("mnushishi", QString::fromUtf8(words::kLivePreview), [this] { live_->setEnabled(mnushishi->isChecked()); },
                      QKeySequence(Qt::CTRL | Qt::Key_L));
    mnushishi->setCheckable(true);
    mnushishi->setChecked(true);
    file->addSeparator();
    entry("mnutuichu", QString::fromUtf8(words::kQuit), [this] { close(); });

    addEntry(mm1, QStringLiteral("N3"), QStringLiteral(" 首页公告(&H) "), [this] { N3Click(); });
    addEntry(mm1, QStringLiteral("N1"), QStringLiteral(" 新版下载(&N) "), [this] { N1Click(); });
    addEntry(mm1, QStringLiteral("N2"), QStringLiteral(" 视频教程(&V) "), [this] { N2Click(); });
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

// ---------------------------------------------------------------------------
// Geometry and keys

bool Tfrmchazhaolan::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        layoutClientArea();
    } else if (watched == wb1 && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // A field's own undo takes only what was typed into it since the
        // window's last step; before that, Ctrl+Z is the window's.
        auto *key = static_cast<QKeyEvent *>(event);
        bool fieldCanUndo = false;
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            fieldCanUndo = line->isUndoAvailable();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(watched))
            fieldCanUndo = memo->document()->isUndoAvailable();
        if (key->matches(QKeySequence::Undo) && session_->canUndo() &&
            (session_->lastChangeWasStep() || !fieldCanUndo)) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                runReportingErrors(services_, [this] { session_->undo(); });
            return true;
        }
    }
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

void Tfrmchazhaolan::FormCreate() { showAnnouncementPage(); }
void Tfrmchazhaolan::btntiaoshiClick() { commands_->preview(); }
void Tfrmchazhaolan::btnchazhaolanClick() { commands_->copySearchBox(); }
void Tfrmchazhaolan::btntiquClick() { commands_->copyCombinedCode(); }

void Tfrmchazhaolan::N3Click() { showAnnouncementPage(); }
void Tfrmchazhaolan::N1Click() { openSharePage(aboutPageAddress); }
void Tfrmchazhaolan::N2Click() { openSharePage(helpPageAddress); }

void Tfrmchazhaolan::edtguanjianziseDblClick() { pickColourFor(*pnl1->edtguanjianzise, dlgColor1, services_); }
void Tfrmchazhaolan::edtsexiDblClick() { pickColourFor(*pnl1->edtsexi, dlgColor1, services_); }
void Tfrmchazhaolan::edtreciseDblClick() { pickColourFor(*pnl1->edtrecise, dlgColor1, services_); }
void Tfrmchazhaolan::edtwenbenseDblClick() { pickColourFor(*pnl1->edtwenbense, dlgColor1, services_); }
void Tfrmchazhaolan::edtwenziseDblClick() { pickColourFor(*pnl1->edtwenzise, dlgColor1, services_); }

void Tfrmchazhaolan::FormClose()
{
    // The program ends with its window: Qt ends the event loop when the last
    // window has closed. Only a preview file this run wrote is deleted.
    if (commands_->wrotePreviewFile())
        services_.deleteFile(QString::fromUtf8(kPreviewFileName.data(), qsizetype(kPreviewFileName.size())));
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
