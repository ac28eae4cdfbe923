/** @file CallFunc.h Calls a function once, at its place in a sequence.
 *
 * The selector form calls a member of `target` with the node that runs the action as the sender. The
 * target is not retained (it is usually the node itself or its owner, which would make a cycle); a
 * selector whose target or member is missing does nothing.
 */
#pragma once

#include <functional>
#include <type_traits>

#include "engine/action/InstantAction.h"

namespace engine {

class Ref;

class CallFunc final : public InstantAction {
public:
    using Function = std::function<void(Node* sender)>;

    /// autoreleased; an empty function does nothing
    static CallFunc* create(std::function<void()> function);
    static CallFunc* createWithSender(Function function);  ///< the function receives the running node

    /// (target, member taking the sender): the member is called with the node that runs the action.
    /// The member may be declared in a base class of the target's type.
    template <typename Target, typename Owner, typename Sender>
    static CallFunc* create(Target* target, void (Owner::*method)(Sender*)) {
        static_assert(std::is_base_of_v<Owner, Target>, "the member must belong to the target");
        if (!target || !method) return createWithSender(nullptr);
        return createWithSender([target, method](Node* sender) { (target->*method)(sender); });
    }
    /// (target, member taking nothing).
    template <typename Target, typename Owner>
    static CallFunc* create(Target* target, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, Target>, "the member must belong to the target");
        if (!target || !method) return createWithSender(nullptr);
        return createWithSender([target, method](Node*) { (target->*method)(); });
    }

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }  ///< a call happens at its place either way

private:
    explicit CallFunc(Function function) : m_function(std::move(function)) {}
    Function m_function;
};

}  // namespace engine
