// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string_view>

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

// A design file that could not be written: why, in words the user can act on,
// and whether a file was there before (it is then as it was). The message is
// the design core's for the two.
class DesignWriteProblem : public DesignProblem {
public:
    DesignWriteProblem(const QString &shownPath, const QString &reason, bool fileWasThere);
    const QString &reason() const noexcept { return reason_; }
    bool fileWasThere() const noexcept { return fileWasThere_; }

private:
    QString reason_;
    bool fileWasThere_;
};

// The ending a design file gets when the window names it. The desktop knows
// a file with it as a design (the file type packaging/ installs); a design
// ending in ".json" alone, or in anything else, opens all the same.
inline constexpr QLatin1String kDesignFileEnding(words::kDesignFileEnding.data(),
                                                qsizetype(words::kDesignFileEnding.size()));

// Writes the design file at `path` whole or not at all: into a temporary file
// beside it, flushed, then renamed over the old one. Throws DesignWriteProblem;
// the file at `path` is then exactly as it was.
void saveDesign(const QString &path, std::string_view bytes);
// The same with the design file's text for `settings`.
void saveDesign(const QString &path, const TSearchBoxSettings &settings);

} // namespace chazhaolan
