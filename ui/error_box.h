// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace chazhaolan {

// The text of the error box: the error's message with a "." appended when the
// message is not empty and its last character sorts after "." (every letter,
// digit and non-ASCII character does; ".", ")", "!" and a blank do not).
QString errorBoxText(const QString &message);

// The title of the error box, made from the program file's path: its name
// after the last "/", cut before the first ".", the first character kept and
// the rest in lower case ("/opt/MyTool.Setup.bin" gives "Mytool").
QString applicationTitle(const QString &programPath);

} // namespace chazhaolan
