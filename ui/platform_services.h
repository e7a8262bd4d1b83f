// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>

#include <QColor>
#include <QString>

namespace chazhaolan {

// The sixteen custom colour slots of the colour dialog. An empty slot is white,
// as Qt's colour dialog shows it.
using CustomColours = std::array<QColor, 16>;

inline CustomColours emptyCustomColours()
{
    CustomColours colours;
    colours.fill(QColor(Qt::white));
    return colours;
}

// What the user confirmed in the colour dialog: the chosen colour and the
// custom colour slots as the user left them.
struct ColourChoice {
    QColor colour;
    CustomColours customColours;
};

// Success boxes carry no icon; the error box carries the error icon.
enum class MessageKind { Information, Error };

// The user's answer when a design with unsaved changes is about to be closed
// or replaced: save it first, let the changes go, or stay where they were.
enum class SaveChangesAnswer { Save, Discard, Cancel };

// The window's only door to the desktop. The program gives it the Qt
// implementation (QtPlatformServices); the tests give it a recording fake, so
// that no test blocks on a modal box or starts a browser.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Puts exactly `text` on the clipboard as plain text.
    virtual void copyText(const QString &text) = 0;
    // Opens `address` in the user's browser; a failure is not reported.
    virtual void openUrl(const QString &address) = 0;
    // Shows the colour dialog modally, starting with `initial` selected and the
    // given custom colour slots; nullopt when the user cancels.
    virtual std::optional<ColourChoice> pickColour(const QColor &initial,
                                                  const CustomColours &customColours) = 0;
    // A modal box with one OK button, owned by the active window.
    virtual void showMessage(MessageKind kind, const QString &title, const QString &text) = 0;
    // Deletes the file `name` (relative to the current directory); a missing
    // file or one that cannot be deleted is not reported.
    virtual void deleteFile(const QString &name) = 0;

    // The open dialog for design files, starting in `folder`; the chosen
    // file's path, or nullopt when the user cancels.
    virtual std::optional<QString> chooseDesignToOpen(const QString &folder) = 0;
    // The save dialog for design files, starting with `suggestedPath` (its
    // folder and name); the chosen path (a name typed without a dot gets
    // kDesignFileEnding), or nullopt when the user cancels. Choosing a file
    // that exists has been confirmed by the user.
    virtual std::optional<QString> chooseDesignToSave(const QString &suggestedPath) = 0;
    // Asks `question` (whether to save the design's changes first, worded
    // with the design's name as it is) with 保存, 不保存 and 取消 (also Esc
    // and closing the box).
    virtual SaveChangesAnswer askToSaveChanges(const QString &question) = 0;
    // Asks `question` (whether to write over the design's file, which
    // changed or went since the design was read or written) with 保存 and
    // 取消, 取消 the default (also Esc and closing the box); true for 保存.
    virtual bool askToOverwrite(const QString &question) = 0;
};

} // namespace chazhaolan
