// SPDX-License-Identifier: MIT
#include "tests/support/golden.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"

namespace chazhaolan::test {

// Finds the test data by a directory fixed at compile time and turns the golden files into
// settings or bytes. Settings pass from readFile through the JSON parser into a structure that
// starts with its defaults; the other golden files come back unparsed.
std::filesystem::path testDataPath(std::string_view name)
{
    return std::filesystem::path(CHAZHAOLAN_TEST_DATA_DIR) / name;
}

TSearchBoxSettings readSettingsFile(const std::filesystem::path &file)
{
    const nlohmann::json object = nlohmann::json::parse(readFile(file));
    if (!object.is_object())
        throw std::runtime_error(file.string() + ": not a JSON object");
    TSearchBoxSettings settings;
    for (const auto &[name, value] : object.items()) {
        // A null pointer counts as an unknown name, so a misspelt key throws instead of quietly
        // leaving a default in place.
        std::string *setting = settingByName(settings, name);
        if (setting == nullptr || !value.is_string())
            throw std::runtime_error(file.string() + ": bad setting " + name);
        *setting = value.get<std::string>();
    }
    return settings;
}

TSearchBoxSettings goldenSettings()
{
    return readSettingsFile(testDataPath("golden/settings.json"));
}

std::string goldenFile(std::string_view name)
{
    return readFile(testDataPath("golden") / name);
}

} // namespace chazhaolan::test
