/** @file GameManager.h Builds the page for a scene type and carries the chosen picture number from the
 * main menu to the puzzle and colouring pages.
 *
 * One instance per process (sharedInstance(), created on first use, never destroyed): the number must
 * outlive every page, and so must the undo histories of the paintings not on screen, which it keeps. Pages
 * are built through it once installPageBuilders() has run, the start-up step the application takes before its
 * first scene. Main thread only.
 */
#pragma once

#include "KORVA/paint/KORVA_PaintHistoryShelf.h"
#include "game/SceneTypes.h"

namespace engine {
class Scene;
}
class KORVA_PageLayer;

class GameManager {
public:
    static GameManager* sharedInstance();
    /// Start-up step: the page base and the splash build their pages through this manager from now
    /// on. Calling it again gives the building back to the game after another builder took over.
    static void installPageBuilders();
    virtual ~GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    /// A new, autoreleased scene holding the built page of `type`; nullptr for an unknown type or a page
    /// that failed to build. The page opens curtains on arrival exactly when `animateOnEnter` is true.
    engine::Scene* getScene(SceneTypes type, bool animateOnEnter);
    SceneTypes getMainScene() const { return SceneMainMenu; }

    virtual int getKey() const { return key; }  ///< the picture number chosen on the main menu
    virtual void setKey(int value) { key = value; }
    /// Each picture's undo history while its colouring page is not on screen, for the rest of the run.
    KORVA_PaintHistoryShelf& getPaintHistories() { return m_paintHistories; }

private:
    GameManager();
    static KORVA_PageLayer* createPage(SceneTypes type);

    int key = 0;
    KORVA_PaintHistoryShelf m_paintHistories;
};
