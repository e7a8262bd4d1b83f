// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <functional>

#include <QString>

namespace chazhaolan {

class PlatformServices;

// The text of the error box: the error's message with a "." appended when the
// message is not empty and its last character sorts after "." (the rule of
// words::errorBoxText, which the browser edition shares).
QString errorBoxText(const QString &message);

// The title of the error box, made from the program file's path
// (words::applicationTitle).
QString applicationTitle(const QString &programPath);

// What the error box says of `error` (a std::exception): a design problem as
// it is worded, any other error's message through errorBoxText.
QString errorBoxTextOf(const std::exception_ptr &error);

// Runs `action`, the body of a handler. An error it raises ends it where it
// was raised and is shown in the error box (errorBoxTextOf). Nothing is thrown back:
// Qt's own code between an event and its handler is built without exception
// support, so no error may travel back through it.
void runReportingErrors(PlatformServices &services, const std::function<void()> &action);

} // namespace chazhaolan
