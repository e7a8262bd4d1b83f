// SPDX-License-Identifier: MIT
#include "generator/design_messages.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "generator/settings.h"

namespace chazhaolan {

namespace {

// A text from the file for a message: control characters as \XNN, and no
// longer than 40 UTF-16 code units (a line of the box), cut before a
// character that would not fit whole.
std::string shownText(std::string_view text)
{
    constexpr std::size_t kMaxUnits = 40;
    std::string shown;
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        // The lead byte alone gives the character's length, so the text is taken to be UTF-8. If
        // the last character is cut short, substr stops at the end of the text and pos passes it,
        // which ends the loop.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // An escape is four code units, a character beyond U+FFFF two.
        std::string piece;
        std::size_t pieceUnits = 1;
        if (lead < 0x20 || lead == 0x7F) {
            constexpr std::string_view kHex = "0123456789ABCDEF";
            // The two hex digits are the high and low half of the byte: a line feed, 0x0A, becomes
            // \X0A.
            piece = {'\\', 'X', kHex[lead >> 4], kHex[lead & 0xF]};
            pieceUnits = 4;
        } else {
            piece.assign(text.substr(pos, length));
            pieceUnits = length == 4 ? 2 : 1;
        }
        // Tested before appending, so a piece is never split: at 39 units a two-unit character
        // would make 41 and is dropped for "…". Exactly 40 units pass uncut; the "…" itself is not
        // counted.
        if (units + pieceUnits > kMaxUnits) {
            shown.append("…");
            return shown;
        }
        shown.append(piece);
        units += pieceUnits;
        pos += length;
    }
    return shown;
}

std::string cannotReadReason(int error)
{
    switch (error) {
    case ENOENT:
        return "文件不存在";
    case EACCES:
    case EPERM:
        return "没有读取这个文件的权限";
    case EISDIR:
        return "这是一个文件夹，不是文件";
    default:
        return std::string("系统提示“") + std::strerror(error) + "”";
    }
}

// Needs locateIn to have run on the error, since that sets the line and column from byte().
std::string placeText(const DesignFileError &error)
{
    return "第 " + std::to_string(error.line()) + " 行第 " + std::to_string(error.column()) + " 个字";
}

std::string reasonText(const DesignFileError &error)
{
    using Reason = DesignFileError::Reason;
    switch (error.reason()) {
    case Reason::CannotRead:
        return cannotReadReason(error.systemError());
    case Reason::TooLarge:
        // The 64 MB repeats kMaxDesignFileSize in words; change both together.
        return "文件大于 64 MB，不是设计文件";
    case Reason::Empty:
        return "文件是空的";
    case Reason::InvalidUtf8:
        return "文件不是 UTF-8 编码的文字（" + placeText(error) + "有误），不是设计文件";
    case Reason::NotJson:
        return "文件的格式不对（" + placeText(error) + "有误），不是设计文件";
    case Reason::NotAnObject:
        return "文件里没有一组设置（设计文件以 { 开头、以 } 结尾）";
    case Reason::UnknownSetting:
        return "其中的“" + shownText(error.detail()) + "”不是本工具的设置";
    case Reason::NotAString: {
        const SettingInfo *setting = findSetting(error.detail());
        // A name that findSetting does not know leaves the brackets empty instead of dereferencing
        // null.
        return "设置“" + shownText(error.detail()) + "”（" +
               std::string(setting ? plainCaption(*setting) : std::string_view()) +
               "）的值不是文字，应写在英文双引号里";
    }
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    return cannotReadReason(error.systemError());
}

} // namespace

std::string designReadMessage(const DesignFileError &error, std::string_view shownName)
{
    // The closing "。" is added here, so no reason text may end with its own. shownName goes in as
    // given, without the escaping and cutting of shownText.
    return "无法打开设计“" + std::string(shownName) + "”：" + reasonText(error) + "。";
}

} // namespace chazhaolan
