/** @file ActionManager.h Runs actions on their targets once per frame. Owned by the stage; main thread.
 *
 * A removed action is stopped and released at once and never steps again, even when it is removed
 * in the middle of a frame by another action's call; actions added during a frame start the next.
 */
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager final {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    /// Retains the action and starts it; refused (logged) when the action already runs somewhere.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);  ///< the first with that tag
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    void update(float dt);  ///< steps every action of every unpaused target

private:
    struct Entry {
        Action* action;
        Node* target;
        bool removed = false;
    };
    bool isPaused(const Node* target) const;

    std::vector<Entry> m_entries;
    std::vector<const Node*> m_pausedTargets;
};

}  // namespace engine
