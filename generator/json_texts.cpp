// SPDX-License-Identifier: MIT
#include "generator/json_texts.h"

#include <nlohmann/json.hpp>

#include "generator/hot_words.h"

namespace chazhaolan {

// Builds a temporary JSON value from the geometry or the split hot words and dumps it without
// indentation, which keeps it on one line.
std::string geometryJson(const TSearchBoxGeometry &geometry)
{
    // Keeps keys in assignment order; plain json would sort them, putting boxLift before boxWidth.
    nlohmann::ordered_json object;
    object["boxWidth"] = geometry.boxWidth;
    object["boxLift"] = geometry.boxLift;
    object["boxRight"] = geometry.boxRight;
    object["keywordWidthCopy"] = geometry.keywordWidthCopy;
    object["keywordWidthPreview"] = geometry.keywordWidthPreview;
    return object.dump();
}

std::string hotWordsJson(std::string_view text)
{
    // No words gives []; dump throws type_error on invalid UTF-8.
    return nlohmann::json(splitHotWords(text)).dump();
}

} // namespace chazhaolan
