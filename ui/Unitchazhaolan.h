// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <vector>

#include <QKeySequence>
#include <QMainWindow>
#include <QString>

#include "core/file_menu.h"

#include "generator/generator.h"
#include "ui/colour_fields.h"
#include "ui/product.h"
#include "ui/design_size.h"
#include "ui/platform_services.h"
#include "ui/settings_fields.h"

class QAction;
class QMenu;
class QMenuBar;
class QUrl;
class QWebEngineView;

namespace chazhaolan {

namespace core {
class DesignCore;
}

class Commands;
class DesignSession;
class LastSession;
class LivePreview;
class PreviewNote;
class PreviewPane;
class SettingsPanel;

// The main window: the preview pane above, the settings panel below (the
// twenty-one settings and the three commands), the menu bar (the 文件 menu
// for designs, then three commands). The design the window holds (its name
// in the title, "*" while it has unsaved changes) is the design core of a
// DesignSession, which the fields show.
class Tfrmchazhaolan : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its design, every field holding its default, and
    // runs FormCreate. `services` must outlive the window.
    explicit Tfrmchazhaolan(PlatformServices &services, QWidget *parent = nullptr);
    ~Tfrmchazhaolan() override;

    // The twenty-one settings as the fields hold them now.
    TSearchBoxSettings readSettings() const;
    // Puts `settings` into the fields as one step that undo takes back, the
    // colour fields in their start colours.
    void fillSettings(const TSearchBoxSettings &settings);
    // The design the window holds, with the commands' buffers.
    const core::DesignCore &design() const;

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

    void createMenu();
    // An entry of `menu` (a menu or the bar) named `name` that runs `action`,
    // an error it raises shown in the error box.
    QAction *addEntry(QWidget *menu, const QString &name, const QString &caption,
                      const std::function<void()> &action, const QList<QKeySequence> &shortcuts = {});
    std::function<void()> menuCommand(core::MenuCommand command);
    void watchUndoKeys();
    void layoutClientArea();
    void placeOnDesktop();
    void updateTitle();
    void updateMenu();

    template <typename Sender, typename Signal>
    void connectHandler(Sender *sender, Signal signal, void (Tfrmchazhaolan::*handler)());
    void runHandler(void (Tfrmchazhaolan::*handler)());
    void showInPane(const QUrl &page);
    void showAnnouncementPage();
    void openSharePage(const char *builtInPage);

    PlatformServices &services_;
    DesignScale scale_;
    SettingsFields fields_;
    ColourDialogState dlgColor1;
    Commands *commands_ = nullptr;
    SettingsPanel *pnl1 = nullptr;
    PreviewPane *wb1 = nullptr;
    // The note over the foot of the pane: what keeps the live preview from
    // following the settings, or what became of the last session.
    PreviewNote *lblshishi = nullptr;
    QMenuBar *mm1 = nullptr;
    QAction *mnushishi = nullptr;
    // The 文件 menu's entries and when each can be chosen.
    struct FileEntry {
        QAction *action;
        core::MenuEnabled enabled;
    };
    std::vector<FileEntry> fileEntries_;
    DesignSession *session_ = nullptr;
    LastSession *lastSession_ = nullptr;
    LivePreview *live_ = nullptr;
};

} // namespace chazhaolan
