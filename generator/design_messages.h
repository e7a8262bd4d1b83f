// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "generator/design_file.h"

namespace chazhaolan {

// The message the user is shown for a design file that cannot be read, in
// Chinese (UTF-8): "无法打开设计“<shownName>”：<reason>。", the reason in words
// the user can act on (where the fault stands, which setting, what to fix).
// A key or name from the file is shown with its control characters as \XNN
// and cut to 40 characters (counted as UTF-16 code units) with "…".
std::string designReadMessage(const DesignFileError &error, std::string_view shownName);

} // namespace chazhaolan
