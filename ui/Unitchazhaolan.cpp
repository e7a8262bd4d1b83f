// SPDX-License-Identifier: MIT
#include "ui/Unitchazhaolan.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWebEngineView>

#include "core/ready_made.h"
#include "generator/preview_file.h"
#include "ui/app_icon.h"
#include "ui/commands.h"
#include "ui/controls.h"
#include "ui/design_session.h"
#include "ui/error_box.h"
#include "ui/integer_keys.h"
#include "ui/last_session.h"
#include "ui/live_preview.h"
#include "ui/preview_pane.h"
#include "ui/product.h"
#include "ui/settings_panel.h"
#include "ui/undo_keys.h"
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

    // Tab follows the order in which the fields were made, group by group
    // (①, ③, ④, ⑤, ⑥, ②), then reaches the pane.
    pnl1 = new SettingsPanel(client, scale_, fields_);
    wb1 = new PreviewPane(client);
    wb1->setObjectName(QStringLiteral("wb1"));
    lblshishi = new PreviewNote(client);
    lblshishi->setObjectName(QStringLiteral("lblshishi"));

    connectHandler(pnl1->btntiaoshi, &QPushButton::clicked, &Tfrmchazhaolan::btntiaoshiClick);
    connectHandler(pnl1->btnchazhaolan, &QPushButton::clicked, &Tfrmchazhaolan::btnchazhaolanClick);
    connectHandler(pnl1->btntiqu, &QPushButton::clicked, &Tfrmchazhaolan::btntiquClick);
    connectHandler(pnl1->edtguanjianzise, &ColourEdit::doubleClicked,
                   &Tfrmchazhaolan::edtguanjianziseDblClick);
    connectHandler(pnl1->edtsexi, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtsexiDblClick);
    connectHandler(pnl1->edtrecise, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtreciseDblClick);
    connectHandler(pnl1->edtwenbense, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtwenbenseDblClick);
    connectHandler(pnl1->edtwenzise, &ColourEdit::doubleClicked, &Tfrmchazhaolan::edtwenziseDblClick);

    session_ = new DesignSession(fields_, services_, this);
    connect(session_, &DesignSession::titleChanged, this, &Tfrmchazhaolan::updateTitle);
    connect(session_, &DesignSession::stateChanged, this, &Tfrmchazhaolan::updateMenu);
    commands_ = new Commands(*session_, services_, [this](const QUrl &page) { showInPane(page); }, this);
    live_ = new LivePreview(*wb1, *session_, this);
    connect(live_, &LivePreview::problemChanged, lblshishi, &PreviewNote::showProblem);
    (new IntegerStepping(this))->installOnIntegerFields(fields_);
    // Kept from now on: the window starts with the defaults, not the last session.
    lastSession_ = new LastSession(*session_, this);
    connect(lastSession_, &LastSession::note, this, [this](const QString &note) {
        lblshishi->showProblem(note.isEmpty() ? live_->problem() : note);
    });
    createMenu();
    watchUndoKeys();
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
                                  const std::function<void()> &action, const QList<QKeySequence> &shortcuts)
{
    auto *entry = new QAction(caption, this);
    entry->setObjectName(name);
    entry->setShortcuts(shortcuts);
    menu->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, action] { runReportingErrors(services_, action); });
    return entry;
}

std::function<void()> Tfrmchazhaolan::menuCommand(core::MenuCommand command)
{
    switch (command) {
    case core::MenuCommand::Open:
        return [this] { session_->open(); };
    case core::MenuCommand::Save:
        return [this] { session_->save(); };
    case core::MenuCommand::SaveAs:
        return [this] { session_->saveAs(); };
    case core::MenuCommand::Undo:
        return [this] { session_->undo(); };
    case core::MenuCommand::Redo:
        return [this] { session_->redo(); };
    case core::MenuCommand::RestoreDefaults:
        return [this] { session_->restoreDefaults(); };
    case core::MenuCommand::RestoreLastSession:
        return [this] { lastSession_->restore(); };
    case core::MenuCommand::LivePreview:
        return [this] { live_->setEnabled(mnushishi->isChecked()); };
    case core::MenuCommand::Quit:
        return [this] { close(); };
    case core::MenuCommand::ReadyMade:
        break;
    }
    return {};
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

    // A blank before and after each caption of the bar.
    QMenu *file = mm1->addMenu(u' ' + withAccessKey(words::kFileMenu, core::kFileMenuKey) + u' ');
    file->setObjectName(QStringLiteral("mnuwenjian"));
    for (const core::FileMenuEntry &entry : core::kFileMenuEntries) {
        if (entry.separatorBefore)
            file->addSeparator();
        const QString id = QString::fromUtf8(entry.id);
        const QString caption = withAccessKey(entry.caption, entry.accessKey);
        if (entry.command == core::MenuCommand::ReadyMade) {
            QMenu *readyMade = file->addMenu(caption);
            readyMade->setObjectName(id);
            const auto designs = core::readyMadeDesigns();
            // Each entry is named after its file, without ".json".
            for (std::size_t i = 0; i < designs.size(); ++i)
                addEntry(readyMade, QString::fromUtf8(designs[i].stem), QString::fromUtf8(designs[i].name),
                         [this, i] { session_->openReadyMade(i); });
            fileEntries_.push_back({readyMade->menuAction(), entry.enabled});
            continue;
        }
        QList<QKeySequence> shortcuts;
        for (const core::Shortcut &shortcut : entry.shortcuts) {
            if (shortcut.key != 0)
                shortcuts.append(QKeySequence(QKeyCombination(
                    Qt::ControlModifier | (shortcut.shift ? Qt::ShiftModifier : Qt::NoModifier),
                    Qt::Key(Qt::Key_A + (shortcut.key - 'A')))));
        }
        QAction *action = addEntry(file, id, caption, menuCommand(entry.command), shortcuts);
        fileEntries_.push_back({action, entry.enabled});
        if (entry.command == core::MenuCommand::LivePreview) {
            // The live preview is on at every start.
            mnushishi = action;
            mnushishi->setCheckable(true);
            mnushishi->setChecked(true);
        }
    }
    updateMenu();

    addEntry(mm1, QStringLiteral("N3"), QStringLiteral(" 首页公告(&H) "), [this] { N3Click(); });
    addEntry(mm1, QStringLiteral("N1"), QStringLiteral(" 新版下载(&N) "), [this] { N1Click(); });
    addEntry(mm1, QStringLiteral("N2"), QStringLiteral(" 视频教程(&V) "), [this] { N2Click(); });
}

void Tfrmchazhaolan::updateMenu()
{
    for (const FileEntry &entry : fileEntries_)
        entry.action->setEnabled(session_->canChoose(entry.enabled));
}

void Tfrmchazhaolan::watchUndoKeys()
{
    // Undo and redo are the design's wherever the keyboard is: in every
    // field and in the pane (after a drag it has the keyboard).
    auto *keys = new UndoKeys(findChild<QAction *>(QStringLiteral("mnuchexiao")),
                              findChild<QAction *>(QStringLiteral("mnuchongzuo")), this);
    for (QWidget *field : fields_.keyTargets())
        keys->watch(field);
    keys->watchPane(wb1);
}

void Tfrmchazhaolan::runHandler(void (Tfrmchazhaolan::*handler)())
{
    // While a command waits for the user, nothing else acts.
    if (session_->busy())
        return;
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
    session_->fill(settings);
}

const core::DesignCore &Tfrmchazhaolan::design() const
{
    return session_->core();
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
    setWindowTitle(QString::fromStdString(session_->core().title()));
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
