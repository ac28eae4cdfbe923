/** @file ActionManager.cpp */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Keeps the running actions in a list of entries, each holding one reference to its action.
// Removing marks the entry, stops the action and drops the reference, but the entry stays in the
// list until the end of update(), so removal is possible while actions are being stepped. Since a
// marked entry's action may already be freed, the lookups test the mark before they touch the
// action. Pausing is kept apart, as a list of targets. Destruction releases the remaining actions
// without calling stop().
ActionManager::~ActionManager() {
    for (Entry& e : m_entries) {
        if (!e.removed) e.action->release();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action holds the start state of one run; sharing it between targets would corrupt both runs.
    if (action->getTarget()) {
        ENGINE_LOG_WARN("action", "an action already running cannot run again; run a clone()");
        return;
    }
    action->retain();
    m_entries.push_back({action, target});
    // Pausing holds for the whole target, so its earlier actions halt too. Passing false does not
    // resume a target that is already paused.
    if (paused) pauseTarget(target);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : m_entries) {
        // An action removed and added again within one frame has a marked entry and a live one;
        // only the live one matches.
        if (!e.removed && e.action == action) {
            e.removed = true;
            e.action->stop();
            e.action->release();
            break;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& e : m_entries) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            removeAction(e.action);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (Entry& e : m_entries) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) removeAction(e.action);
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (Entry& e : m_entries) {
        if (!e.removed && e.target == target) removeAction(e.action);
    }
    // Forgets the pause as well, so actions added to this target later run unless paused anew.
    m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                          m_pausedTargets.end());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : m_entries) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

bool ActionManager::isPaused(const Node* target) const {
    return std::find(m_pausedTargets.begin(), m_pausedTargets.end(), target) != m_pausedTargets.end();
}

void ActionManager::pauseTarget(const Node* target) {
    if (!isPaused(target)) m_pausedTargets.push_back(target);
}

void ActionManager::resumeTarget(const Node* target) {
    m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                          m_pausedTargets.end());
}

void ActionManager::update(float dt) {
    // Actions added during the step start next frame: only the entries present now are stepped.
    const size_t count = m_entries.size();
    // Indexed because a step may add actions and reallocate the vector. With 3 entries, one added
    // at index 3 waits for the next call.
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || isPaused(m_entries[i].target)) continue;
        Action* action = m_entries[i].action;
        action->retain();  // a completion call may remove the action (or its target) while it steps
        action->step(dt);
        if (!m_entries[i].removed && action->isDone()) removeAction(action);
        action->release();
    }
    // Erased only after the loop, so indices stay valid during the steps.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
        m_entries.end());
}

}  // namespace engine
