// SPDX-License-Identifier: MIT
#pragma once

#include <set>
#include <string>
#include <string_view>

// How a run of many designs names the files it writes in the output folder:
// NAME.COMMAND.html, NAME being the design's name made safe for a file name.
namespace chazhaolan::cli {

// The design's name as the first part of a file name, the same on every
// system: each character that separates folders or that Windows refuses in
// a name (/ \ : * ? " < > |) and each control character becomes "_", so the
// file stays in the output folder whatever the name holds ("../a" gives
// ".._a"); a name Windows keeps for a device (CON, nul, COM1...) and the
// empty name get a "_" in front. Chinese and blanks stay as they are.
std::string safeFileStem(std::string_view designName);

// The file stems given out in one run. Two designs never share one: the
// second of two names that become the same stem (or differ only in the case
// of ASCII letters, which Windows does not tell apart) gets " (2)" after
// it, the third " (3)", and so on.
class FileStems {
public:
    std::string claim(std::string_view designName);

private:
    std::set<std::string> taken_; // in lower case
};

} // namespace chazhaolan::cli
