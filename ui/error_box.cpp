// SPDX-License-Identifier: MIT
#include "ui/error_box.h"

#include <exception>

#include <QCoreApplication>
#include <QWidget>

#include "generator/errors.h"
#include "ui/design_io.h"
#include "ui/platform_services.h"
#include "core/words.h"

namespace chazhaolan {

QString errorBoxText(const QString &message)
{
    // The messages come from UTF-8 texts, which the round trip keeps whole.
    return QString::fromStdString(words::errorBoxText(message.toStdString()));
}

QString applicationTitle(const QString &programPath)
{
    return QString::fromStdString(words::applicationTitle(programPath.toStdString()));
}

namespace {

void showErrorBox(PlatformServices &services, const QString &text)
{
    // A button or field that holds the mouse would keep it through the box.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    services.showMessage(MessageKind::Error, applicationTitle(QCoreApplication::applicationFilePath()),
                         text);
}

} // namespace

QString errorBoxTextOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DesignProblem &problem) {
        // Worded whole for the user, in Chinese.
        return problem.message();
    } catch (const GeneratorError &error) {
        // The whole message, also past a NUL that a setting put into it.
        return errorBoxText(QString::fromStdString(error.message()));
    } catch (const std::exception &error) {
        return errorBoxText(QString::fromUtf8(error.what()));
    }
}

void runReportingErrors(PlatformServices &services, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &) {
        showErrorBox(services, errorBoxTextOf(std::current_exception()));
    }
}

} // namespace chazhaolan
