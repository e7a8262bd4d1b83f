// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>

#include "ui/platform_services.h"

namespace chazhaolan {

// Where the colour dialog opens: centred horizontally and a third of the way
// down on `monitor`, each division rounded toward zero.
QPoint colourDialogPosition(const QRect &monitor, const QSize &dialog);

// The platform services over Qt: QClipboard, QDesktopServices, Qt's own colour
// dialog, QMessageBox, Qt's own file dialog and QFile.
class QtPlatformServices : public PlatformServices {
public:
    // Points Qt's user settings at a private temporary directory, removed with
    // this object: Qt's colour dialog saves its custom colours there, and the
    // tool stores nothing between runs.
    QtPlatformServices();

    void copyText(const QString &text) override;
    void openUrl(const QString &address) override;
    std::optional<ColourChoice> pickColour(const QColor &initial,
                                          const CustomColours &customColours) override;
    void showMessage(MessageKind kind, const QString &title, const QString &text) override;
    void deleteFile(const QString &name) override;
    std::optional<QString> chooseDesignToOpen(const QString &folder) override;
    std::optional<QString> chooseDesignToSave(const QString &suggestedPath) override;
    SaveChangesAnswer askToSaveChanges(const QString &question) override;
    bool askToOverwrite(const QString &question) override;

    // The directory that Qt's user settings now live in.
    QString settingsDirectory() const { return settingsDirectory_.path(); }

private:
    QTemporaryDir settingsDirectory_;
};

} // namespace chazhaolan
