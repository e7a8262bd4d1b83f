// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/changes.h"
#include "core/field_units.h"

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

// What holdsScript and holdsElement(text, "noscript") find in a text, kept
// as its edits come: each splice rescans only its neighbourhood (the bytes a
// match there could read), so a key in a megabyte of custom code costs what
// it changed. The answers are the whole scan's, byte for byte.
class ScriptScan {
public:
    explicit ScriptScan(std::string_view text = {});

    // `text` is the text after `removed` bytes at `at` gave way to
    // `inserted` bytes.
    void spliced(std::string_view text, std::size_t at, std::size_t removed, std::size_t inserted);

    // holdsScript(text) and holdsElement(text, "noscript") of the text now.
    bool holdsScript() const;
    bool holdsNoscript() const;

private:
    enum class Kind { Script, Noscript };
    struct Match {
        std::size_t at;
        Kind kind;
    };
    // Adds the matches that start in [from, to) of `text`, in order.
    void scan(std::string_view text, std::size_t from, std::size_t to, std::vector<Match> &into) const;

    // Every match, by where it starts.
    std::vector<Match> matches_;
    std::size_t scripts_ = 0;
};

// The ScriptScan of the custom code, followed through the splices the design
// core reports for its field (in the field's units): each splice's bytes are
// found from the place of the one before, so typing reads only what it typed.
class CodeScripts {
public:
    explicit CodeScripts(std::string_view code = {});

    // `code` (the design's text, line breaks CR LF) is the text after `splice`.
    void follow(std::string_view code, const TextSplice &splice);
    // `code` is the custom code after a call that changed what `changes`
    // records: a design that replaced the one held is scanned whole, else
    // the code's splice is followed.
    void follow(std::string_view code, const Changes &changes);

    bool holdsScript() const { return scan_.holdsScript(); }
    bool holdsNoscript() const { return scan_.holdsNoscript(); }

private:
    ScriptScan scan_;
    // A place in the code as it is (the end of the last splice), and its size.
    UnitPlace place_;
    std::size_t size_ = 0;
};

} // namespace chazhaolan::core
