/** @file KORVA_FactoryAnimation.h Ready-made animations and delayed calls that several pages share.
 *
 * One instance per process (sharedInstance(), created on first use, never released) so every page
 * builds the same wiggle the same way; it holds no state. Every operation runs engine actions on the
 * node it is given, so stopping that node's actions (or removing it with cleanup) cancels them.
 * Main thread only.
 */
#pragma once

#include <string>
#include <type_traits>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class KORVA_FactoryAnimation : public engine::Ref {
public:
    /// A member of an engine object taking no argument.
    using SEL_CallFunc = void (engine::Ref::*)();

    static KORVA_FactoryAnimation* sharedInstance();

    /// After `delay` seconds: +8°, -8°, back to 0° (1.6 s, absolute angles); once or forever.
    void runRotationLeftRight(engine::Node* node, float delay, bool repeatForever);
    void runRotationLeftRight(engine::Node* node, float delay) { runRotationLeftRight(node, delay, false); }

    /// Calls `method` on `target` after `delay` seconds, as an action of `target`.
    void runFunctionAfter(float delay, SEL_CallFunc method, engine::Node* target);
    template <typename Owner>
    void runFunctionAfter(float delay, void (Owner::*method)(), engine::Node* target) {
        static_assert(std::is_base_of_v<engine::Ref, Owner>, "the method must belong to an engine object");
        runFunctionAfter(delay, static_cast<SEL_CallFunc>(method), target);
    }

    /// Plays the effect `name` through KORVA_AudioEngine (and so obeys the effects switch).
    void funcPlayEffect(const std::string& name);

private:
    KORVA_FactoryAnimation() = default;
};
