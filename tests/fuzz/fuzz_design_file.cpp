// SPDX-License-Identifier: MIT
// Reading a design file's text: any bytes either give settings or fail with a
// DesignFileError whose reason fits the text; nothing else escapes. Settings
// read are valid UTF-8, written back with designFileText they read as the
// same settings, and the text is written the same way again. A setting the
// text names replaces the base's; the others keep the base's.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "generator/design_file.h"
#include "generator/utf8.h"

namespace {

using namespace chazhaolan;

const std::string kPath = "fuzz.json";

// Made once: each costs twenty-one strings, and most inputs are refused.
const TSearchBoxSettings kDefaults;
// A base unlike the defaults in every setting, to see which settings a text names.
const TSearchBoxSettings kOtherBase = [] {
    TSearchBoxSettings base;
    for (const SettingInfo &setting : kSettings)
        base.*setting.member = "base " + std::string(setting.name);
    return base;
}();

void checkError(const DesignFileError &error, std::string_view text)
{
    using Reason = DesignFileError::Reason;
    FUZZ_CHECK(std::string_view(error.what()).size() > 0);
    FUZZ_CHECK(error.path() == kPath);
    TSearchBoxSettings probe;
    switch (error.reason()) {
    case Reason::Empty:
        FUZZ_CHECK(text.find_first_not_of(" \t\r\n") == std::string_view::npos);
        FUZZ_CHECK(!error.detail().empty());
        break;
    case Reason::InvalidUtf8:
        FUZZ_CHECK(error.byte() >= 1 && error.byte() <= text.size());
        FUZZ_CHECK(firstInvalidUtf8(text) == error.byte() - 1);
        FUZZ_CHECK(error.line() >= 1 && error.column() >= 1);
        FUZZ_CHECK(!error.detail().empty());
        break;
    case Reason::NotJson:
        FUZZ_CHECK(isValidUtf8(text));
        FUZZ_CHECK(error.line() >= 1 && error.column() >= 1);
        FUZZ_CHECK(!error.detail().empty());
        break;
    case Reason::NotAnObject:
        FUZZ_CHECK(isValidUtf8(text));
        FUZZ_CHECK(text.find('\0') == std::string_view::npos);
        break;
    case Reason::UnknownSetting:
        FUZZ_CHECK(settingByName(probe, error.detail()) == nullptr);
        break;
    case Reason::NotAString:
        FUZZ_CHECK(settingByName(probe, error.detail()) != nullptr);
        break;
    case Reason::CannotRead:
    case Reason::TooLarge:
        // Only a file read or a text over 64 MiB gives these.
        FUZZ_CHECK(false);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<TSearchBoxSettings> read;
    try {
        read = parseDesign(text, kPath, kDefaults);
    } catch (const DesignFileError &error) {
        checkError(error, text);
        // A text that is blank, not UTF-8, not JSON or not an object is
        // refused for the text alone, before any setting meets the base, and
        // checkError holds that reason against the text. A setting's name or
        // value is refused while the settings are laid onto the base: that
        // text is read again onto another base and must fail the same way.
        // Reading every refused text twice would cost a third of the runs,
        // and nearly all inputs are refused early.
        using Reason = DesignFileError::Reason;
        if (error.reason() != Reason::UnknownSetting && error.reason() != Reason::NotAString)
            return 0;
        bool failedAgain = false;
        try {
            parseDesign(text, kPath, kOtherBase);
        } catch (const DesignFileError &again) {
            failedAgain = again.reason() == error.reason() && again.detail() == error.detail();
        }
        FUZZ_CHECK(failedAgain);
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "unexpected exception: %s\n", error.what());
        FUZZ_CHECK(false);
    }
    const TSearchBoxSettings &settings = *read;

    // Only UTF-8 text without a NUL byte is read whole, so every setting
    // read is UTF-8 too.
    FUZZ_CHECK(isValidUtf8(text));
    FUZZ_CHECK(text.find('\0') == std::string_view::npos);
    for (const SettingInfo &setting : kSettings)
        FUZZ_CHECK(isValidUtf8(settings.*setting.member));

    std::string written;
    try {
        written = designFileText(settings);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "settings read cannot be written: %s\n", error.what());
        FUZZ_CHECK(false);
    }
    const TSearchBoxSettings reread = parseDesign(written, kPath, kDefaults);
    FUZZ_CHECK(reread == settings);
    FUZZ_CHECK(designFileText(reread) == written);

    const TSearchBoxSettings &base = kOtherBase;
    const TSearchBoxSettings onBase = parseDesign(text, kPath, base);
    for (const SettingInfo &setting : kSettings) {
        const std::string &got = onBase.*setting.member;
        FUZZ_CHECK(got == settings.*setting.member || got == base.*setting.member);
        if (settings.*setting.member != kDefaults.*setting.member)
            FUZZ_CHECK(got == settings.*setting.member);
    }
    return 0;
}
