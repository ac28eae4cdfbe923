/** @file GateAnswer.h Answering the parental gate in scene tests with real taps: the right keys in
 * order, or one wrong key. Main thread only. */
#pragma once

#include <vector>

#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/ui/KORVA_Button.h"
#include "tests/harness/TestStage.h"

namespace moonfable::test {

/// The middle of a gate key, in window points.
inline engine::Vec2 gateKeyOnScreen(const KORVA_KidsControlPopUp* gate, int number) {
    KORVA_Button* key = gate->getKey(number);
    const engine::Size size = key->getContentSize();
    return key->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

/// Taps every number of the gate's answer in order, one finger each, a frame apart.
inline void tapGateAnswer(TestStage& stage, const KORVA_KidsControlPopUp* gate) {
    for (const int number : gate->getAnswer()) {
        stage.tap(gateKeyOnScreen(gate, number));
        stage.step(1);
    }
}

/// A key that cannot be the first of the answer: one tap of it is a wrong answer.
inline int wrongGateKey(const KORVA_KidsControlPopUp* gate) {
    const std::vector<int> answer = gate->getAnswer();
    return answer.empty() || answer.front() != 2 ? 2 : 3;
}

/// Taps one wrong key.
inline void tapWrongGateKey(TestStage& stage, const KORVA_KidsControlPopUp* gate) {
    stage.tap(gateKeyOnScreen(gate, wrongGateKey(gate)));
}

}  // namespace moonfable::test
