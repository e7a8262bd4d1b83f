// SPDX-License-Identifier: MIT
#include "ui/qt_platform_services.h"
#include "core/file_menu.h"
#include "core/words.h"
#include "ui/controls.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QUrl>

#include "ui/design_io.h"

namespace chazhaolan {

QPoint colourDialogPosition(const QRect &monitor, const QSize &dialog)
{
    return {monitor.left() + (monitor.width() - dialog.width()) / 2,
            monitor.top() + (monitor.height() - dialog.height()) / 3};
}

QtPlatformServices::QtPlatformServices()
{
    // Qt's colour dialog writes its custom colours to the user's QtProject.conf
    // whenever one is destroyed after a custom colour was set (which happens
    // each time the window's slots are handed to it), and reads them from there
    // on first use. With the user scope pointed here, nothing reaches the
    // user's settings and nothing from them reaches the dialog.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settingsDirectory_.path());
}

void QtPlatformServices::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void QtPlatformServices::openUrl(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address));
}

std::optional<ColourChoice> QtPlatformServices::pickColour(const QColor &initial,
                                                          const CustomColours &customColours)
{
    // Qt's dialog shows the custom colours of one store shared by all its
    // dialogs: fill it with the window's slots before every use, so the slots
    // a cancelled dialog left behind are never offered again.
    for (int slot = 0; slot < int(customColours.size()); ++slot)
        QColorDialog::setCustomColor(slot, customColours[slot]);

    QWidget *owner = QApplication::activeWindow();
    QColorDialog dialog(initial, owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.adjustSize();
    const QScreen *monitor = owner ? owner->screen() : QGuiApplication::primaryScreen();
    dialog.move(colourDialogPosition(monitor->geometry(), dialog.size()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    ColourChoice choice{dialog.selectedColor(), {}};
    for (int slot = 0; slot < int(choice.customColours.size()); ++slot)
        choice.customColours[slot] = QColorDialog::customColor(slot);
    return choice;
}

void QtPlatformServices::showMessage(MessageKind kind, const QString &title, const QString &text)
{
    const QMessageBox::Icon icon =
        kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void QtPlatformServices::deleteFile(const QString &name)
{
    QFile::remove(name);
}

namespace {

// The window's own ending first; designs saved before it end in ".json".
const QString kDesignFilter = QStringLiteral("设计文件 (*%1 *.json)").arg(kDesignFileEnding);

std::optional<QString> runFileDialog(QFileDialog &dialog)
{
    // Qt's own dialog, as for colours: the same Chinese texts on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtPlatformServices::chooseDesignToOpen(const QString &folder)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(words::kOpenDialogTitle), folder,
                       kDesignFilter + QStringLiteral(";;所有文件 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

std::optional<QString> QtPlatformServices::chooseDesignToSave(const QString &suggestedPath)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromUtf8(words::kSaveDialogTitle), suggestedPath,
                       kDesignFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds it, after a dot, to a name typed without any dot.
    dialog.setDefaultSuffix(kDesignFileEnding.mid(1));
    return runFileDialog(dialog);
}

SaveChangesAnswer QtPlatformServices::askToSaveChanges(const QString &question)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(words::kSaveQuestionTitle), question,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // The design's name stands as it is, whatever marks it holds.
    box.setTextFormat(Qt::PlainText);
    QPushButton *save = box.addButton(withAccessKey(words::kSaveAnswer, core::kSaveAnswerKey), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(withAccessKey(words::kDiscardAnswer, core::kDiscardAnswerKey), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(withAccessKey(words::kCancelAnswer, core::kCancelAnswerKey), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChangesAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveChangesAnswer::Discard;
    return SaveChangesAnswer::Cancel;
}

bool QtPlatformServices::askToOverwrite(const QString &question)
{
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(words::kSaveQuestionTitle), question,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton *save = box.addButton(withAccessKey(words::kSaveAnswer, core::kSaveAnswerKey), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(withAccessKey(words::kCancelAnswer, core::kCancelAnswerKey), QMessageBox::RejectRole);
    // Writing over a change made elsewhere is never the quiet choice.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == save;
}

} // namespace chazhaolan
