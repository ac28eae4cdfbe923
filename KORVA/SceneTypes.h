/** @file SceneTypes.h The page kinds, the ways of leaving a page, and the touch-registration modes.
 *
 * They sit here, below the page base, because KORVA_Layer and KORVA_PageLayer take them; the game's
 * GameManager maps each page kind onto its page class.
 */
#pragma once

/// The pages GameManager::getScene can build; any other value builds nothing.
enum SceneTypes : int {
    SceneMainMenu = 0,
    ScenePuzzle = 1,
    ScenePaint = 2,
    ScenePaperToys = 3,
};

/// How KORVA_PageLayer::runScene moves on. 4, 5 and every value above 9 behave as TransitionFlip.
enum TransitionTypes : int {
    TransitionCurtain = 0,     ///< curtains close (1.01 s), the new page opens them (1.0 s)
    TransitionFlip = 1,        ///< angular flip, 0.1 s, right over
    TransitionFlipSlow = 2,    ///< angular flip, 0.5 s, left over
    TransitionRotateZoom = 3,  ///< rotate and zoom, 0.5 s
    TransitionSlideLeft = 6,   ///< slide in from the left edge, 1.5 s
    TransitionSlideRight = 7,
    TransitionSlideBottom = 8,
    TransitionSlideTop = 9,
};

/// How a layer's touch listener is registered.
enum DispatchPriorityMode : int {
    PriorityDrawOrder = 0,  ///< drawing order: a layer drawn on top hears touches first
    PriorityFixed = 1,      ///< fixed priority -1, ahead of every drawing-order listener
};
