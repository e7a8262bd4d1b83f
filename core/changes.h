// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace chazhaolan::core {

// An edit of one field's text as a front's field shows it: at `at`,
// `removed` units gave way to `inserted`. The units are those both fronts'
// fields count in: UTF-16 code units of the text as the field shows it, where
// a line break (CR LF in the design) is one unit. `inserted` is UTF-8; a
// front gives its line breaks in any form (LF, CR LF, CR), and the core
// gives them as LF.
struct TextSplice {
    // `removed` for "to the end of what the field shows": a splice that puts
    // the design's whole text in a field whose text the core cannot place
    // (an edit it was told of that did not fit the field's text).
    static constexpr std::size_t kToTheEnd = static_cast<std::size_t>(-1);

    std::size_t at = 0;
    std::size_t removed = 0;
    std::string inserted;
};

// One field's text changed by a splice (in a field's units, line breaks in
// `inserted` as LF).
struct FieldChange {
    std::size_t field = 0;
    TextSplice splice;
    // The same place in the design's UTF-8 bytes (what a kept record of the
    // design splices): `splice.removed` units are `bytesRemoved` bytes at
    // byte `bytesAt`, and the bytes inserted are the field's rule over
    // `splice.inserted`.
    std::size_t bytesAt = 0;
    std::size_t bytesRemoved = 0;
};

// What one call of the design core changed, for the fronts to draw: nothing
// is drained or compared afterwards. Empty when the call changed nothing.
struct Changes {
    // The design's texts that changed, each field at most once, in the order
    // of the settings: each splice turns the field's text before the call
    // into its text after it. What the preview and the kept session follow.
    std::vector<FieldChange> fields;
    // What the views must do to show the design: each splice turns what the
    // field shows now (for a field whose edit the call was told of, with
    // that edit in it) into the design's text. A key typed and kept as typed
    // is not here (its field shows it already); a paste of lines into a
    // one-line field, an edit refused while a command waits, an undo are.
    std::vector<FieldChange> show;
    // The colour fields whose paint (the colour picked) changed.
    std::vector<std::size_t> paint;
    // A design replaced the one held (opened, 模板, restored, defaults).
    bool replaced = false;
    // The title differs (the name or the changed mark).
    bool title = false;
    // The name, the file or the changed mark differ.
    bool held = false;

    bool empty() const
    {
        return fields.empty() && show.empty() && paint.empty() && !replaced && !title && !held;
    }
};

} // namespace chazhaolan::core
