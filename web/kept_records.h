// SPDX-License-Identifier: MIT
#pragma once
// A kept record in the page's values and back, for the design core's binding
// (binding_design.cpp) and the kept sessions' rules (binding_kept_sessions.cpp).
#include <optional>

#include <emscripten/val.h>

#include "core/kept_sessions.h"

namespace chazhaolan::web {

// The kept record as the plain object the page stores.
emscripten::val recordObject(const core::KeptSession &record);

// A kept record as the page stored it; nullopt for one that is not a kept
// record (a damaged or foreign entry), which no rule takes.
std::optional<core::KeptSession> recordFrom(const emscripten::val &object);

// Whether `value` is an object (not null). val::isTrue() is no test of
// this: it holds only for the value true itself.
bool isObject(const emscripten::val &value);

} // namespace chazhaolan::web
