/** @file ContentCheck.cpp The start-up check of the content folders and the page shown when it fails. */
#include "game/ContentCheck.h"

#include "engine/base/Log.h"
#include "engine/platform/ContentPacks.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/content/KORVA_ContentPacks.h"
#include "game/mainPageLayer.h"

namespace {
// Launch asks the file search for two names taken from the main menu's own constants, so the check
// follows any change made there. reportMissing() turns the resulting list into a yes or no and
// logs the details; createErrorScene() builds the page for the "no" case from a colour, built-in
// text and a system font. Nothing is remembered between calls.
constexpr const char* kTag = "assets";
/// Plain English: the localized texts are content too, and may be what is missing.
constexpr const char* kErrorText =
    "Moonfable cannot start: its pictures and sounds are missing.\nPlease install the game again.";
const engine::Color4B kErrorBackground(24, 20, 48, 255);
const engine::Color3B kErrorInk(255, 236, 180);
constexpr float kTextOfHeight = 0.05f;  ///< font size, share of the window height
constexpr float kTextWidthOfWidth = 0.8f;

// The separator goes in front of a part once text has content, so "a" and "b" give "a, b". An
// empty list gives "(none)", which keeps the log line readable.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text.empty() ? "(none)" : text;
}
}  // namespace

std::vector<std::string> ContentCheck::missingFiles() {
    const engine::FileUtils& files = engine::FileUtils::sharedInstance();
    std::vector<std::string> missing;
    const engine::ContentPacks& packs = engine::ContentPacks::sharedInstance();
    for (const char* name : {mainPageLayer::kBackgroundImage, mainPageLayer::kButtonPositionsFile}) {
        // A file whose pack is still on its way (the browser's content) is coming, not missing.
        if (packs.isReady({content_packs::packOf(name)}) && !files.isFileExist(name)) missing.push_back(name);
    }
    return missing;
}

bool ContentCheck::reportMissing() {
    const std::vector<std::string> missing = missingFiles();
    if (missing.empty()) return true;
    // Both joined strings are temporaries that live until this statement ends, so the c_str()
    // pointers must not be kept beyond it.
    ENGINE_LOG_ERROR(kTag, "the game's content is missing or incomplete (no %s); searched: %s",
                     joined(missing).c_str(),
                     joined(engine::FileUtils::sharedInstance().getSearchPaths()).c_str());
    return false;
}

engine::Scene* ContentCheck::createErrorScene() {
    const engine::Size window = engine::Stage::sharedInstance().getWinSize();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kErrorBackground));
    // Sizes follow the window: at 1000 by 600 the font size is 30 and the text width 800.
    engine::Label* text = engine::Label::createWithSystemFont(
        kErrorText, "sans", kTextOfHeight * window.height,
        engine::Size(kTextWidthOfWidth * window.width, 0.0f), engine::TextHAlignment::Center);
    text->setColor(kErrorInk);
    text->setPosition(window.width / 2.0f, window.height / 2.0f);
    scene->addChild(text);
    return scene;
}
