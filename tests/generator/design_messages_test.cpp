// SPDX-License-Identifier: MIT
// The messages for design files that cannot be read: each reason in the
// user's words, with where the fault stands and what the file names.
#include <cerrno>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "generator/design_file.h"
#include "generator/design_messages.h"

using namespace chazhaolan;
using Reason = DesignFileError::Reason;

namespace {

// The message for the design text `text`, which must be refused.
std::string messageFor(std::string_view text)
{
    try {
        parseDesign(text, "design.json");
    } catch (const DesignFileError &error) {
        return designReadMessage(error, "D:\\设计\\design.json");
    }
    ADD_FAILURE() << "not refused: " << text;
    return {};
}

TEST(DesignReadMessage, EachReasonOfARefusedText)
{
    const struct {
        std::string_view text;
        std::string_view reason;
    } cases[] = {
        {"", "文件是空的"},
        {" \r\n\t", "文件是空的"},
        {"{\"edtreci\": \"\xC8\xC8\"}", "文件不是 UTF-8 编码的文字（第 1 行第 14 个字有误），不是设计文件"},
        {"{\"edtreci\": \"热词\",\n}", "文件的格式不对（第 2 行第 1 个字有误），不是设计文件"},
        {"[\"edtgaodu\"]", "文件里没有一组设置（设计文件以 { 开头、以 } 结尾）"},
        {"{\"edtgaodu\": 35}", "设置“edtgaodu”（搜索框高度）的值不是文字，应写在英文双引号里"},
        {"{\"edtgaodu\": \"40\", \"高度\": \"35\"}", "其中的“高度”不是本工具的设置"},
        // A key's control characters are shown, not acted on.
        {"{\"a\\nb\\u007f\": \"1\"}", "其中的“a\\X0Ab\\X7F”不是本工具的设置"},
        // A long key is cut at 40 characters.
        {"{\"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十零\": \"1\"}",
         "其中的“一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十…”不是本工具的设置"},
        // ... and cut before a character it would split: the 40th code unit
        // is the first half of an emoji, or inside an escape.
        {"{\"123456789012345678901234567890123456789😀\": \"1\"}",
         "其中的“123456789012345678901234567890123456789…”不是本工具的设置"},
        {"{\"12345678901234567890123456789012345678\\t\": \"1\"}",
         "其中的“12345678901234567890123456789012345678…”不是本工具的设置"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(messageFor(c.text), "无法打开设计“D:\\设计\\design.json”：" + std::string(c.reason) + "。");
    }
}

TEST(DesignReadMessage, AFileThatCannotBeReadOrIsTooLarge)
{
    const struct {
        DesignFileError error;
        std::string_view reason;
    } cases[] = {
        {DesignFileError(Reason::CannotRead, "a.json", {}, 0, ENOENT), "文件不存在"},
        {DesignFileError(Reason::CannotRead, "a.json", {}, 0, EACCES), "没有读取这个文件的权限"},
        {DesignFileError(Reason::CannotRead, "a.json", {}, 0, EISDIR), "这是一个文件夹，不是文件"},
        {DesignFileError(Reason::TooLarge, "a.json"), "文件大于 64 MB，不是设计文件"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(designReadMessage(c.error, "a"), "无法打开设计“a”：" + std::string(c.reason) + "。");
    // Another system error is quoted as the system words it.
    const std::string other = designReadMessage(DesignFileError(Reason::CannotRead, "a.json", {}, 0, EIO), "a");
    EXPECT_TRUE(other.starts_with("无法打开设计“a”：系统提示“")) << other;
    EXPECT_TRUE(other.ends_with("”。")) << other;
}

} // namespace
