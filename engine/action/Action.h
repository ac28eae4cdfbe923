/** @file Action.h Base of every action: something that changes a target node over time.
 *
 * Main thread only. An action runs on one target at a time through the stage's action manager,
 * which retains it while it runs; `create` factories return autoreleased actions.
 */
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { m_target = target; }  ///< captures the start state
    virtual void stop() { m_target = nullptr; }  ///< detaches; the target keeps whatever state it reached
    virtual void step(float dt) = 0;             ///< advance by dt seconds
    virtual bool isDone() const = 0;
    virtual Action* clone() const = 0;  ///< a fresh, unstarted copy, autoreleased
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
};

}  // namespace engine
