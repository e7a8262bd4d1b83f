// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <QByteArray>
#include <QByteArrayView>

#include "core/changes.h"
#include "core/kept_sessions.h"

namespace chazhaolan {

// The journal of a run's kept session: the changes made since the run's file
// was last written, one line of JSON (UTF-8) a change, appended as each
// change happens. A change costs a line as long as what it changed: typing
// in a 1 MB custom code appends the few characters typed, never the design.
//
// The first line names the write of the file the journal follows,
// {"follows":N}: the file holds the same N as "written" (0, and no file at
// all, for a run that has not written its file yet). A journal that follows
// another write (the file was written again and the run ended before it
// removed the journal) is left out whole, so no change is applied twice.
//
// Each further line is one change, whole:
//   "splices"  the fields' splices: "field" (the setting's name), "at" and
//              "removed" (bytes of the field's UTF-8 text, at whole
//              characters) and "inserted" (the text put in their place)
//   "designName", "designPath", "designStamp", "modified"
//              those of the design held, where they changed
// A line without its newline (the run ended while writing it), and any line
// that cannot be applied, ends the replay: the changes before it are kept.

// The journal's first line, with its newline, for a journal that follows
// the `written`th write of the run's file.
QByteArray journalHeader(std::uint64_t written);

// The line, with its newline, that makes `after` of `before`; empty when
// they keep the same design.
QByteArray journalLine(const core::KeptSession &before, const core::KeptSession &after);

// Typing: the setting at `field` of `kept` now holds `text`, and the
// changed mark is `modified` (nothing else changes as a key is typed). Makes
// `kept` so and gives the line, as journalLine would, without looking at the
// other settings: a key costs what the field's text costs, whatever the
// design holds besides.
QByteArray typingLine(core::KeptSession &kept, std::size_t field, const std::string &text, bool modified);
// The same from the record of the key (`change`, the field's change, with
// its place in the bytes): the line holds the splice, and `kept` takes it
// without its field's text being compared. `text` is the field's text after
// the key, read only when the splice does not fit `kept`.
QByteArray typingLine(core::KeptSession &kept, const core::FieldChange &change, const std::string &text,
                      bool modified);

// Whether `journal` follows the `written`th write of the run's file.
bool journalFollows(QByteArrayView journal, std::uint64_t written);

// Applies to `kept` (the file's content, its `written`th write) each whole
// change of `journal` in turn, when the journal follows that write; gives how
// many changes were applied.
int replayJournal(core::KeptSession &kept, std::uint64_t written, QByteArrayView journal);

} // namespace chazhaolan
