/** @file MenuButtonPosObj.cpp */
#include "game/MenuButtonPosObj.h"

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/content/KORVA_PositionsObj.h"

namespace {
constexpr const char* kTag = "layout";
// Evaluated from the document node, so it matches only "key" elements directly under a
// "menuButtonsPos" root; a well-formed file with another root yields no entries and returns 0
// without a warning.
constexpr const char* kButtonQuery = "menuButtonsPos/key";
}  // namespace

MenuButtonPosObj::MenuButtonPosObj(int key, int x, int y, float scale)
    : position(static_cast<float>(x), static_cast<float>(y)), scalatura(scale), key(key) {}

size_t MenuButtonPosObj::loadFromFile(const std::string& filename, List& list) {
    const std::vector<uint8_t> data = engine::FileUtils::sharedInstance().getDataFromFile(filename);
    // An existing but empty file takes this path too, and `list` keeps what it held.
    if (data.empty()) {
        ENGINE_LOG_WARN(kTag, "no button positions \"%s\"", filename.c_str());
        return 0;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(data.data(), data.size());
    if (!parsed) {
        ENGINE_LOG_WARN(kTag, "button positions \"%s\" unreadable: %s", filename.c_str(),
                        parsed.description());
        return 0;
    }
    size_t added = 0;
    for (const pugi::xpath_node& entry : document.select_nodes(kButtonQuery)) {
        const pugi::xml_node key = entry.node();
        // pugixml hands back null handles for absent nodes, and their as_int() gives 0, so an
        // entry lacking "yValue" with "xValue" 120 still becomes a button, at (120, 0).
        list.push_back(std::make_unique<MenuButtonPosObj>(
            key.attribute("id").as_int(), key.child("xValue").text().as_int(),
            key.child("yValue").text().as_int(),
            KORVA_PositionsObj::scaleFromText(key.child("scale").text().get(), 0.0f, filename)));
        ++added;
    }
    // Counts this call's entries, not the list's size: 3 read into a list of 5 returns 3.
    return added;
}
