/** @file KORVA_KidsControlPopUp.cpp Keypad, question and the shake of a wrong answer. */
#include "KORVA_KidsControlPopUp.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "KORVA_AdvManager.h"
#include "KORVA_Button.h"
#include "KORVA_LabelTTF.h"
#include "KORVA_LocalizedString.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Sprite.h"

namespace {
// Starting count for both gates; addKeypad() replaces it in the simplified one.
constexpr int kAttempts = 3;
constexpr int kSimplifiedAttempts = 5;
// Both terms run from 1 to this limit, so sums go from 2 to 8 and have a key on the nine-key pad.
// With the simplified limit of 2 they go from 2 to 4, which fits its four keys. Raising either
// limit means checking that the largest sum still has a key.
constexpr int kLargestTerm = 4;
constexpr int kSimplifiedLargestTerm = 2;
// Keypad layout, in fractions of the panel
constexpr float kKeyColumnStep = 0.25f;
// Rows are counted from 1 downwards from here, so the first full row sits at 0.67 - 0.18 = 0.49 of
// the panel height and the third at 0.13. The two simplified rows sit at 0.43 and 0.19.
constexpr float kKeyTop = 0.67f;
constexpr float kKeyRowStep = 0.18f;
/// Keys a little smaller than their picture, so neighbouring rows keep a gap between them.
constexpr float kKeyScale = 0.9f;
constexpr float kSimplifiedKeyRowStep = 0.24f;
constexpr float kSimplifiedKeyScale = 1.5f;
// Question, title and close button
constexpr const char* kSumBackground = "kidscontrol_sfondo_somma.png";
constexpr float kSumX = 0.5f;
constexpr float kSumY = 0.7f;
constexpr float kSumFontSize = 120.0f;
constexpr engine::Color3B kSumColor{0, 175, 237};
constexpr float kTitleFontSize = 36.0f;
constexpr float kTitleWidth = 0.77f;
constexpr float kTitleX = 0.22f;
constexpr float kTitleY = 0.95f;
constexpr engine::Color3B kTitleColor{72, 72, 72};
constexpr const char* kCloseImage = "kidscontrol_btn_close.png";
constexpr float kCloseHeightOfPanel = 0.12f;
constexpr float kPanelOfScreen = 0.8f;
// The shake of a wrong answer
constexpr float kShakeSeconds = 0.08f;
constexpr float kShakeRight = 1.03f;
constexpr float kShakeLeft = 0.97f;
constexpr unsigned kShakes = 3;
constexpr unsigned kSimplifiedShakes = 1;
constexpr float kShakeSettleSeconds = 0.1f;

// Uniform over 1 to largest, both ends included. The generator is static, so it is seeded once, on
// the first call, and later gates continue its sequence.
int randomTerm(int largest) {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, largest)(generator);
}
}  // namespace

KORVA_KidsControlPopUp* KORVA_KidsControlPopUp::create(bool simplifiedRequested) {
    auto* gate = new KORVA_KidsControlPopUp();
    if (!gate->initWithRequest(simplifiedRequested)) {
        gate->release();
        return nullptr;
    }
    gate->autorelease();
    return gate;
}

bool KORVA_KidsControlPopUp::initWithRequest(bool simplifiedRequested) {
    if (!KORVA_PanelLayer::init()) return false;
    unlocked = false;
    simplified = false;
    m_unlockSelector.reset();
    // Settled before the keypad and the question are built, because both read it to choose the
    // number of keys, the attempts and the range of the terms.
    simplified = simplifiedRequested && KORVA_AdvManager::sharedInstance()->isSemplifiedKidsControlSelected();
    panel = engine::Sprite::create(kPanelImage);
    if (!panel) return false;  // logged by the texture cache
    addChild(panel);
    // Has to come before addKeypad(), which raises the count for the simplified gate; placed after
    // it, this line would put the count back to 3.
    attemptsLeft = kAttempts;
    pressCount = 0;
    addKeypad();
    addQuestion();
    addTitleAndClose();
    const engine::Size size = panel->getContentSize();
    const bool tall = screenSize.height >= screenSize.width;
    // Scaled only after the children are placed: addKeypad() multiplies by the panel's scale and
    // addTitleAndClose() measures its bounding box, so an earlier scale would count twice. The
    // shorter screen side decides: on a 1080 x 1920 screen, a panel 900 wide gets 0.8 * 1080 / 900
    // = 0.96.
    panel->setScale(tall ? kPanelOfScreen * screenSize.width / size.width
                         : kPanelOfScreen * screenSize.height / size.height);
    return true;
}

void KORVA_KidsControlPopUp::addKeypad() {
    const engine::Size size = panel->getContentSize();
    const int side = simplified ? 2 : 3;
    const float columnStep = simplified ? size.width / 3.0f : kKeyColumnStep * size.width;
    const float rowStep = (simplified ? kSimplifiedKeyRowStep : kKeyRowStep) * size.height;
    const float scale = (simplified ? kSimplifiedKeyScale : kKeyScale) * panel->getScale();
    // The configured count can only raise the attempts: 0 still gives 5, while 8 gives 8.
    if (simplified)
        attemptsLeft = std::max(kSimplifiedAttempts, KORVA_AdvManager::sharedInstance()->getConfigValue());
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            // Numbers run left to right, then down: row 2, column 3 of the full pad is 1 * 3 + 3 =
            // 6, and row 2, column 1 of the simplified pad is 3. The same number picks the picture
            // and becomes the tag that btnRelease() compares with the answer.
            const int number = (row - 1) * side + column;
            KORVA_Button* key = KORVA_Button::create("kidscontrol_btn_" + std::to_string(number) + ".png");
            if (!key) continue;  // logged; the gate still works with the keys it has
            key->setPosition(columnStep * column, kKeyTop * size.height - rowStep * row);
            key->setScale(scale);
            key->setTag(number);
            key->setSelectorPressed(this, &KORVA_KidsControlPopUp::btnPressed);
            key->setSelectorRelease(this, &KORVA_KidsControlPopUp::btnRelease);
            panel->addChild(key);
        }
    }
}

void KORVA_KidsControlPopUp::addQuestion() {
    const engine::Size size = panel->getContentSize();
    const engine::Vec2 at(kSumX * size.width, kSumY * size.height);
    if (engine::Sprite* background = engine::Sprite::create(kSumBackground)) {
        background->setPosition(at);
        panel->addChild(background);
    }
    sumLabel = KORVA_LabelTTF::create("", csFontTitleAllScripts, kSumFontSize, true);
    if (sumLabel) {
        sumLabel->setColor(kSumColor);
        panel->addChild(sumLabel, 1);
    }
    const int largest = simplified ? kSimplifiedLargestTerm : kLargestTerm;
    const int a = randomTerm(largest);
    const int b = randomTerm(largest);
    // Set whether or not the label could be created, so the keypad can still be answered.
    answer = a + b;
    showSum(a, b);
    if (sumLabel) sumLabel->setPosition(at.x, at.y + sumLabel->getVerticalOffset());
}

void KORVA_KidsControlPopUp::showSum(int a, int b) {
    if (!sumLabel) return;
    char text[32];
    // Two ints of at most 11 characters each, the 5 fixed ones and the terminator need 28 bytes,
    // so the text always fits.
    std::snprintf(text, sizeof text, "%i + %i =", a, b);
    sumLabel->setString(text);
}

void KORVA_KidsControlPopUp::addTitleAndClose() {
    const engine::Size size = panel->getContentSize();
    KORVA_LabelTTF* title = KORVA_LabelTTF::create(
        KORVA_LocalizedString("kidscontrol_title", ""), csFontTitle, kTitleFontSize, true,
        engine::Size(kTitleWidth * size.width, 0.0f), engine::TextHAlignment::Left);
    if (title) {
        title->setColor(kTitleColor);
        title->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        title->setPosition(kTitleX * size.width, kTitleY * size.height);
        panel->addChild(title, 1);
    }
    m_closeButton = KORVA_Button::create(kCloseImage);
    if (!m_closeButton) return;
    // Scales by height alone to keep the picture's proportions: on a panel 1000 high, a button 200
    // high gets 0.12 * 1000 / 200 = 0.6.
    m_closeButton->setScale(kCloseHeightOfPanel * size.height / m_closeButton->getContentSize().height);
    const engine::Rect box = panel->getBoundingBox();
    m_closeButton->setPosition(box.size.width, box.size.height);
    m_closeButton->setSelectorPressed(this, &KORVA_KidsControlPopUp::onBtnCloseClick);
    panel->addChild(m_closeButton, 2);
}

KORVA_Button* KORVA_KidsControlPopUp::getKey(int number) const {
    return panel ? dynamic_cast<KORVA_Button*>(panel->getChildByTag(number)) : nullptr;
}

// ---- keypad

void KORVA_KidsControlPopUp::btnPressed(engine::Ref*) {
    // Counts presses on all keys together and is reset only by newQuestion(), so a second finger
    // on another key makes the count 2.
    ++pressCount;
}

void KORVA_KidsControlPopUp::btnRelease(engine::Ref* sender) {
    if (isPanelMoving() && !simplified) return;
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!key) return;
    // The full gate also wants exactly one press since the question was shown: with two fingers
    // down, releasing the right key still counts as wrong. The simplified gate looks at the key
    // alone.
    const bool right = key->getTag() == answer && (simplified || pressCount == 1);
    if (!right) {
        shake();
        return;
    }
    // The callback runs while getUnlocked() is still false. The flag must be set before closing,
    // because runCloseAnimationAndRemove() reads it.
    m_unlockSelector(this);
    unlocked = true;
    runCloseAnimationAndRemove();
}

// Swings the panel 3 % of its x position to each side, e.g. 515 and 485 around 500, then returns
// it to the position saved at the start. The attempt is charged by endVibration() at the end,
// after about 0.58 s in the full gate and 0.26 s in the simplified one.
void KORVA_KidsControlPopUp::shake() {
    const engine::Vec2 at = panel->getPosition();
    engine::Sequence* once = engine::Sequence::create(
        engine::MoveTo::create(kShakeSeconds, engine::Vec2(at.x * kShakeRight, at.y)),
        engine::MoveTo::create(kShakeSeconds, engine::Vec2(at.x * kShakeLeft, at.y)));
    panel->runAction(
        engine::Sequence::create(engine::Repeat::create(once, simplified ? kSimplifiedShakes : kShakes),
                                 engine::MoveTo::create(kShakeSettleSeconds, at),
                                 engine::CallFunc::create(this, &KORVA_KidsControlPopUp::endVibration)));
}

void KORVA_KidsControlPopUp::endVibration(engine::Ref*) {
    --attemptsLeft;
    if (attemptsLeft <= 0) {
        runCloseAnimationAndRemove();
        return;
    }
    newQuestion();
}

void KORVA_KidsControlPopUp::newQuestion() {
    if (simplified) {
        // Keeps the answer and makes the sum easier: after "1 + 2 =" the next question reads "3 +
        // 0 =".
        showSum(answer, 0);
    } else {
        const int a = randomTerm(kLargestTerm);
        const int b = randomTerm(kLargestTerm);
        answer = a + b;
        showSum(a, b);
    }
    pressCount = 0;
}

void KORVA_KidsControlPopUp::runCloseAnimationAndRemove() {
    // Applies when the gate closes without a right answer, whether attempts ran out or it was
    // dismissed through this method.
    if (!unlocked) setEnabledManageKeyBackOnExit(true);
    KORVA_PanelLayer::runCloseAnimationAndRemove();
}
