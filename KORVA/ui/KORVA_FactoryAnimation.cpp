/** @file KORVA_FactoryAnimation.cpp */
#include "KORVA/ui/KORVA_FactoryAnimation.h"

#include "KORVA/sound/KORVA_AudioEngine.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseActions.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Node.h"

namespace {
// The wiggle: a quick lean one way, a longer swing through to the other, a quick return.
constexpr float kWiggleDegrees = 8.0f;
// The swing covers 16° in 0.8 s and each lean 8° in 0.4 s, so all three legs average 20° per
// second.
constexpr float kWiggleLeanSeconds = 0.4f;
constexpr float kWiggleSwingSeconds = 0.8f;
constexpr float kWiggleEaseRate = 2.0f;
}  // namespace

KORVA_FactoryAnimation* KORVA_FactoryAnimation::sharedInstance() {
    static KORVA_FactoryAnimation* const instance = new KORVA_FactoryAnimation();
    return instance;
}

void KORVA_FactoryAnimation::runRotationLeftRight(engine::Node* node, float delay, bool repeatForever) {
    if (node == nullptr) return;
    // The delay is part of the sequence, so a repeating wiggle pauses before each round: a delay
    // of 2 s gives a period of 3.6 s. The last leg ends at 0°, which means a node that was tilted
    // beforehand does not get its old angle back.
    engine::Sequence* wiggle = engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseIn::create(engine::RotateTo::create(kWiggleLeanSeconds, kWiggleDegrees), kWiggleEaseRate),
        engine::EaseOut::create(engine::RotateTo::create(kWiggleSwingSeconds, -kWiggleDegrees),
                                kWiggleEaseRate),
        engine::EaseIn::create(engine::RotateTo::create(kWiggleLeanSeconds, 0.0f), kWiggleEaseRate));
    if (repeatForever) {
        node->runAction(engine::RepeatForever::create(wiggle));
    } else {
        node->runAction(wiggle);
    }
}

void KORVA_FactoryAnimation::runFunctionAfter(float delay, SEL_CallFunc method, engine::Node* target) {
    if (target == nullptr || method == nullptr) return;
    // The target both runs the action and receives the call, so the method must belong to the
    // target's real type. The template overload checks that its owner derives from Ref, not that
    // the target is such an owner.
    target->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::CallFunc::create(static_cast<engine::Ref*>(target), method)));
}

void KORVA_FactoryAnimation::funcPlayEffect(const std::string& name) {
    KORVA_AudioEngine::sharedInstance()->playEffect(name);
}
