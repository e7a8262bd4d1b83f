#include "generator/preview.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <iconv.h>
#include <system_error>
#include <unistd.h>

#include "generator/errors.h"
#include "generator/join.h"
#include "generator/line_list.h"
#include "generator/search_box.h"

namespace chazhaolan {

namespace {

// The custom code in its fixed-size frame, and the opening of the box that
// floats over it. Both texts built here continue with the box's content and
// close with "</div></div>". Appended in place: the custom code can be large.
void appendFrameOpening(std::string &text, const TSearchBoxSettings &s, const TSearchBoxGeometry &g)
{
    appendPieces(text, {
        "<div style=\"width:",            // 1
        s.edtzidingyikuan,                // 2
        "px;height:",                     // 3
        s.edtzidingyigao,                 // 4
        "px;overflow:hidden\">",          // 5
        s.mmozidingyi,                    // 6 the custom code
        "<div style=\"width:",            // 7
        numberText(g.boxWidth),           // 8
        "px; height:",                    // 9
        s.edtgaodu,                       // 10
        "px;position:relative;top:-",     // 11
        numberText(g.boxLift),            // 12
        "px;right:",                      // 13
        numberText(g.boxRight),           // 14
        "px;float:right\">",              // 15
    });
}

// Room for the frame opening: its settings and numbers and its fixed pieces.
std::size_t frameOpeningSize(const TSearchBoxSettings &s)
{
    return s.edtzidingyikuan.size() + s.edtzidingyigao.size() + s.mmozidingyi.size() + s.edtgaodu.size() + 200;
}

constexpr std::string_view kFrameClosing = "</div></div>";

// The current directory as the system reports it; empty when it has none
// (it was removed while the program runs).
std::string currentDirectory()
{
    std::error_code error;
    std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? std::string() : directory.string();
}

// The system's text for an error code, without trailing blanks, control
// characters and full stops, ready to follow the message's own full stop.
std::string systemErrorText(int code)
{
    std::string text = std::system_category().message(code);
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        if (last > 32 && last != '.')
            break;
        text.pop_back();
    }
    return text;
}

// Closes the file when the write is left, also by an error.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and tells whether the system took every byte.
    bool close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR;
    }

private:
    int fd_;
};

} // namespace

std::string buildPreviewPage(const TSearchBoxSettings &settings,
                             const TSearchBoxGeometry &geometry,
                             std::string_view previewHotWordStrip)
{
    const std::string previewForm = buildPreviewForm(settings, geometry);
    std::string page;
    page.reserve(200 + frameOpeningSize(settings) + previewForm.size() + previewHotWordStrip.size());
    appendPieces(page, {
        "<style>body { background-image: url(",              // 1
        kPreviewBackgroundAddress,                           // 2
        ");padding-left:7px;padding-top:2px;}</style>",      // 3
    });
    appendFrameOpening(page, settings, geometry);           // 4
    appendPieces(page, {
        previewForm,                                         // 5
        previewHotWordStrip,                                 // 6
        kFrameClosing,                                       // 7
    });
    return page;
}

std::string buildCombinedCode(const TSearchBoxSettings &settings,
                              const TSearchBoxGeometry &geometry,
                              std::string_view searchBoxBuffer)
{
    std::string code;
    code.reserve(frameOpeningSize(settings) + searchBoxBuffer.size() + kFrameClosing.size());
    appendFrameOpening(code, settings, geometry);                 // 1
    appendPieces(code, {searchBoxBuffer, kFrameClosing});         // 2 unchanged, 3
    return code;
}

std::string toGb18030(std::string_view utf8)
{
    // U+FFFD in GB18030, for bytes that are not valid UTF-8.
    constexpr std::string_view kReplacement = "\x84\x31\xA4\x37";

    iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw GeneratorError("The GB18030 encoding is not available");

    std::string out(utf8.size() + 16, '\0');
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    std::size_t outUsed = 0;
    auto room = [&](std::size_t needed) {
        if (out.size() - outUsed < needed)
            out.resize(std::max(out.size() * 2, outUsed + needed));
    };
    while (inLeft > 0) {
        char *outNext = out.data() + outUsed;
        std::size_t outLeft = out.size() - outUsed;
        const std::size_t result = iconv(converter, &in, &inLeft, &outNext, &outLeft);
        outUsed = static_cast<std::size_t>(outNext - out.data());
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            room(out.size());
            continue;
        }
        // EILSEQ or EINVAL: a byte that starts no valid character here.
        room(kReplacement.size());
        std::copy(kReplacement.begin(), kReplacement.end(), out.begin() + static_cast<std::ptrdiff_t>(outUsed));
        outUsed += kReplacement.size();
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    out.resize(outUsed);
    return out;
}

void writePreviewFile(std::string_view pageText)
{
    const std::string bytes = toGb18030(lineListRoundTrip(pageText));
    const std::string name(kPreviewFileName);

    FileDescriptor file(::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        const int error = errno;
        const std::string directory = currentDirectory();
        std::string fullPath = directory.empty() ? name
                              : directory.back() == '/' ? directory + name
                                                        : directory + "/" + name;
        throw EFCreateError("Cannot create file \"" + fullPath + "\". " + systemErrorText(error));
    }

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            throw EWriteError("Stream write error");
        written += static_cast<std::size_t>(result);
    }
    if (!file.close())
        throw EWriteError("Stream write error");
}

std::string previewFileLocation()
{
    return currentDirectory() + "/" + std::string(kPreviewFileName);
}

} // namespace chazhaolan
