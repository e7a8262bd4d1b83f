// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace chazhaolan::core {

// Whether `html` holds something that runs as a script where scripts run: a
// script element, an event handler attribute (" onload=", "\tonerror =" ...)
// or a javascript: address. The page's pane runs none of them and says so;
// the window's pane runs them, so a page that holds one is loaded anew rather
// than patched in place (a patch would leave its timers and handlers running).
bool holdsScript(std::string_view html);

// Whether `html` holds an element called `tag` (lower case): "<tag" followed
// by a blank, "/", ">" or the end, in any case.
bool holdsElement(std::string_view html, std::string_view tag);

} // namespace chazhaolan::core
