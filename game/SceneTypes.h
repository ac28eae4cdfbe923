/** @file SceneTypes.h The page kinds of the game.
 *
 * The library's page base takes a page kind as a plain int and hands it back to the builder the game
 * installs; GameManager maps each kind onto its page class.
 */
#pragma once

/// The pages GameManager::getScene can build; any other value builds nothing.
enum SceneTypes : int {
    SceneMainMenu = 0,
    ScenePuzzle = 1,
    ScenePaint = 2,
    ScenePaperToys = 3,
};
