// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <stdexcept>

#include <QString>

#include "generator/design_file.h"
#include "core/words.h"

namespace chazhaolan {

// A design that could not be opened or saved, with the whole message for the
// user: which file, what is wrong, in plain Chinese. The error box shows it as
// it stands.
class DesignProblem : public std::runtime_error {
public:
    explicit DesignProblem(const QString &message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString &message() const noexcept { return message_; }

private:
    QString message_;
};

// The ready-made designs the program carries (data/designs, built in as
// resources): the file's name and the name the 模板 menu shows, in the menu's
// order. The list is made from data/ready_made_designs.cmake.
struct ReadyMadeDesign {
    const char *file;
    const char *name;
};
inline constexpr ReadyMadeDesign kReadyMadeDesigns[] = {
#include "ui/ready_made_designs.inc"
};

// Where the program's copy of a ready-made design is.
QString readyMadeDesignPath(const ReadyMadeDesign &design);
// The folder of the built-in ready-made designs.
QString readyMadeDesignFolder();

// The ending a design file gets when the window names it. The desktop knows
// a file with it as a design (the file type packaging/ installs); a design
// ending in ".json" alone, or in anything else, opens all the same.
inline constexpr QLatin1String kDesignFileEnding(words::kDesignFileEnding.data(),
                                                qsizetype(words::kDesignFileEnding.size()));

// The design's name as the title shows it: the file's name without
// kDesignFileEnding or ".json" (kept whole when nothing else is left).
QString designNameOf(const QString &path);

// The message for a design file that cannot be read; `shownName` is how the
// message names the file.
QString designReadMessage(const DesignFileError &error, const QString &shownName);

// The settings of the design file at `path` (a file, or a ready-made design's
// resource), missing settings at their defaults. Throws DesignProblem, whose
// message names the file as `shownName` (the path itself when empty).
TSearchBoxSettings loadDesign(const QString &path, const QString &shownName = QString());

// Writes the design file at `path` whole or not at all: into a temporary file
// beside it, flushed, then renamed over the old one. Throws DesignProblem; the
// file at `path` is then exactly as it was.
void saveDesign(const QString &path, const TSearchBoxSettings &settings);

} // namespace chazhaolan
