/** @file ContentCheck.h Whether the content folders hold what the way to the main menu needs.
 *
 * Run once at launch, before anything is built from the content: a game started without its content
 * would otherwise sit on the splash for ever. When something is missing it logs which files and which
 * folders were searched, and can show a plain page that says so (drawn without any content file).
 * Main thread only.
 */
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

class ContentCheck final {
public:
    /// The files the splash and the main menu cannot do without that no search path holds.
    static std::vector<std::string> missingFiles();
    /// True when nothing is missing; otherwise logs what is missing and every folder searched.
    static bool reportMissing();
    /// A page that tells the player the game is damaged; autoreleased, never nullptr.
    static engine::Scene* createErrorScene();

private:
    ContentCheck() = delete;
};
