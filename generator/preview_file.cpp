// SPDX-License-Identifier: MIT
// The preview file: its bytes, and writing them through the system's calls
// (system.h). What the messages say and how the path is formed is the same
// on every system, so it is here, once.
#include "generator/preview_file.h"

#include "generator/errors.h"
#include "generator/gb18030.h"
#include "generator/system.h"

namespace chazhaolan {

namespace {

// The system's text for an error code, without trailing blanks, control
// characters and full stops (also the ideographic full stop U+3002 that ends
// the system's texts in Chinese), ready to follow the message's own full stop.
std::string systemErrorText(os::ErrorCode code)
{
    constexpr std::string_view kIdeographicFullStop = "\xE3\x80\x82";
    std::string text = os::errorText(code);
    for (;;) {
        if (text.ends_with(kIdeographicFullStop)) {
            text.resize(text.size() - kIdeographicFullStop.size());
            continue;
        }
        if (text.empty())
            break;
        const auto last = static_cast<unsigned char>(text.back());
        if (last > 32 && last != '.')
            break;
        text.pop_back();
    }
    if (text.empty())
        text = "System error " + std::to_string(code);
    return text;
}

// `name` in `directory`: a separator between them unless the directory ends
// with one (a root); the name alone when there is no directory.
std::string joinPath(const std::string &directory, std::string_view name)
{
    if (directory.empty())
        return std::string(name);
    const std::string_view separators = os::directorySeparators();
    std::string path = directory;
    if (separators.find(directory.back()) == std::string_view::npos)
        path.push_back(separators.front());
    path.append(name);
    return path;
}

} // namespace

std::string previewFileBytes(std::string_view pageText)
{
    // The line list's round trip and the encoding, in one pass.
    return lineListToGb18030(pageText);
}

void writePreviewFile(std::string_view pageText)
{
    const std::string bytes = previewFileBytes(pageText);

    os::OutputFile file{std::string(kPreviewFileName)};
    if (!file.isOpen())
        throw EFCreateError("Cannot create file \"" + previewFilePath() + "\". " + systemErrorText(file.error()));

    std::size_t written = 0;
    while (written < bytes.size()) {
        const std::size_t done = file.write(bytes.data() + written, bytes.size() - written);
        if (done == 0)
            throw EWriteError("Stream write error");
        written += done;
    }
    if (!file.close())
        throw EWriteError("Stream write error");
}

std::string previewFilePath()
{
    return joinPath(os::currentDirectory(), kPreviewFileName);
}

} // namespace chazhaolan
