/** @file CallFunc.cpp */
#include "engine/action/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    if (!function) return createWithSender(nullptr);
    return createWithSender([function = std::move(function)](Node*) { function(); });
}

CallFunc* CallFunc::createWithSender(Function function) {
    CallFunc* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::update(float) {
    // Called through a copy: the call may stop or even release this action.
    if (m_function && m_target) {
        const Function function = m_function;
        function(m_target);
    }
}

CallFunc* CallFunc::clone() const {
    return createWithSender(m_function);
}

}  // namespace engine
