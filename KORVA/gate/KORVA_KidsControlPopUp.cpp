/** @file KORVA_KidsControlPopUp.cpp Keypad, question, the red row and shake of a wrong answer, and
 * the lock once the attempts are spent. */
#include "KORVA/gate/KORVA_KidsControlPopUp.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kAttempts = 3;
constexpr int kLargestNumber = 9;
constexpr int kSimplifiedAttempts = 5;
constexpr int kSimplifiedLargestTerm = 2;
constexpr int kSimplifiedLargestKey = 4;
// The frame, in its picture's units: the picture is 1200 × 1000 and stretches taller where the
// parts need it (a nine-slice: its border keeps its size).
constexpr float kPictureHeight = 1000.0f;
constexpr float kFrameCaps = 120.0f;  ///< the border the stretch leaves alone
constexpr float kTitleTopMargin = 75.0f;
constexpr float kKeysBelowField = 60.0f;
constexpr float kBottomMargin = 80.0f;
constexpr float kFieldHeight = 210.0f;  ///< when its picture is missing
// Keypad
constexpr float kKeyColumnStep = 0.25f;  ///< of the width
constexpr float kKeyRowStep = 165.0f;
/// Keys smaller than their picture, so neighbouring rows keep a gap between them.
constexpr float kKeyScale = 0.8f;
constexpr float kKeyPicture = 200.0f;  ///< the keys' pictures are square
/// A key's drawn circle is this share of its picture: the rest is its soft shadow.
constexpr float kKeyDrawnShare = 0.9f;
constexpr float kSimplifiedKeyRowStep = 240.0f;
constexpr float kSimplifiedKeyScale = 1.5f;
// Question: the words on the cream field, the numbers tapped so far under them
constexpr const char* kSumBackground = "kidscontrol_sfondo_somma.png";
constexpr float kSumX = 0.5f;
constexpr float kWordsAbove = 30.0f;     ///< above the field's centre
constexpr float kProgressBelow = 55.0f;  ///< below the field's centre
constexpr float kQuestionFontSize = 96.0f;
constexpr float kSumFontSize = 120.0f;
constexpr float kProgressFontSize = 56.0f;
constexpr float kFieldFill = 0.9f;     ///< of the field's width that the words may use
constexpr float kFieldOfPanel = 0.6f;  ///< the field's width when its image is missing
constexpr float kWordsHeight = 110.0f;
constexpr float kProgressHeight = 50.0f;
constexpr engine::Color3B kSumColor{0, 175, 237};
constexpr engine::Color3B kProgressColor{75, 53, 144};
constexpr engine::Color3B kWrongColor{214, 38, 38};
constexpr engine::Color3B kKeyNormal{255, 255, 255};
constexpr engine::Color3B kKeyWrong{255, 120, 120};
constexpr engine::Color3B kKeyLocked{110, 110, 130};
// Title: light on the panel's purple, inside the frame above the question
constexpr float kTitleFontSize = 46.0f;
constexpr float kTitleWidth = 0.78f;
constexpr float kTitleHeight = 85.0f;
constexpr float kLineHeightOfFont = 1.3f;
constexpr float kTitleX = 0.5f;
constexpr engine::Color3B kTitleColor{255, 236, 179};
constexpr const char* kCloseImage = "kidscontrol_btn_close.png";
constexpr float kCloseOfPicture = 0.12f;  ///< of the picture's height
/// Where the close button would leave the screen at the frame's corner, it sits inside the frame.
constexpr float kCloseInset = 40.0f;
constexpr float kPanelOfScreen = 0.8f;
/// A frame grown taller than this share of the screen is made smaller instead.
constexpr float kMostOfScreen = 0.94f;
// The shake of a wrong answer
constexpr float kShakeSeconds = 0.08f;
constexpr float kShakeRight = 1.03f;
constexpr float kShakeLeft = 0.97f;
constexpr unsigned kShakes = 3;
constexpr unsigned kSimplifiedShakes = 1;
constexpr float kShakeSettleSeconds = 0.1f;
constexpr const char* kLockTimerKey = "kidscontrol_lock";
constexpr float kLockTickSeconds = 0.25f;

double now() {
    return engine::Clock::sharedInstance().secondsSinceEpoch();
}

/// The end of the lock as stored; 0 when none is stored or the text is not a number.
double lockEnd() {
    const std::string text = settings_keys::readSetting(settings_keys::kKidsControlLockedUntil);
    if (text.empty()) return 0.0;
    errno = 0;
    char* end = nullptr;
    const long long seconds = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return 0.0;
    return static_cast<double>(seconds);
}

uint32_t freshSeed() {
    return std::random_device{}();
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

int KORVA_KidsControlPopUp::secondsLocked() {
    const double left = lockEnd() - now();
    if (left <= 0.0) return 0;
    // A clock set back must not lock the gate for longer than the lock itself.
    return static_cast<int>(std::ceil(std::min(static_cast<double>(kLockSeconds), left)));
}

std::string KORVA_KidsControlPopUp::wordsFor(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers) {
        if (!text.empty()) text += KORVA_LocalizedString("kidscontrol_separator", "");
        const std::string key = "kidscontrol_number_" + std::to_string(number);
        text += KORVA_LocalizedString(key.c_str(), "");
    }
    return text;
}

bool KORVA_KidsControlPopUp::initWithRequest(bool simplifiedRequested) {
    if (!KORVA_PanelLayer::init()) return false;
    unlocked = false;
    m_unlockSelector.reset();
    simplified = simplifiedRequested && KORVA_AdvManager::sharedInstance()->isSemplifiedKidsControlSelected();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(
        kPanelImage, engine::Rect(kFrameCaps, kFrameCaps, 1200.0f - 2.0f * kFrameCaps,
                                  kPictureHeight - 2.0f * kFrameCaps));
    if (!frame) return false;  // logged by the texture cache
    panel = frame;
    addChild(panel);
    if (simplified) {
        const int attempts =
            std::max(kSimplifiedAttempts, KORVA_AdvManager::sharedInstance()->getConfigValue());
        m_question =
            std::make_unique<KORVA_KidsControlQuestion>(1, kSimplifiedLargestKey, attempts, freshSeed());
    } else {
        m_question =
            std::make_unique<KORVA_KidsControlQuestion>(kWords, kLargestNumber, kAttempts, freshSeed());
    }
    pressCount = 0;
    measureFrame();
    panel->setContentSize(engine::Size(m_frame.width, m_frame.height));
    addKeypad();
    addQuestion();
    addTitleAndClose();
    panel->setScale(m_frame.scale);
    placeTitleAndClose();
    if (secondsLocked() > 0) showLock();
    return true;
}

void KORVA_KidsControlPopUp::measureFrame() {
    Frame& f = m_frame;
    const engine::Sprite* picture = engine::Sprite::create(kPanelImage);
    f.width = picture != nullptr ? picture->getContentSize().width : 1200.0f;
    const engine::Sprite* field = engine::Sprite::create(kSumBackground);
    const float fieldHeight = field != nullptr ? field->getContentSize().height : kFieldHeight;
    const int rows = simplified ? 2 : 3;
    const bool tall = screenSize.height >= screenSize.width;
    f.scale = tall ? kPanelOfScreen * screenSize.width / f.width
                   : kPanelOfScreen * screenSize.height / kPictureHeight;
    // Twice over: a frame that grows past the screen is shrunk, which asks for larger parts again.
    for (int pass = 0; pass < 2; ++pass) {
        const float unitsPerPoint = 1.0f / f.scale;
        f.titleFont = std::max(kTitleFontSize, KORVA_FingerSize::smallestText() * unitsPerPoint);
        const float fingerKey = KORVA_FingerSize::comfortable() * unitsPerPoint / kKeyDrawnShare;
        f.keyScale = std::max(simplified ? kSimplifiedKeyScale : kKeyScale, fingerKey / kKeyPicture);
        const float key = f.keyScale * kKeyPicture;
        // Whole pictures apart, shadows included: a finger sees the shadow as part of the key.
        const float apart = key + KORVA_FingerSize::gap() * unitsPerPoint;
        f.rowStep = std::max(simplified ? kSimplifiedKeyRowStep : kKeyRowStep, apart);
        f.columnStep = simplified ? f.width / 3.0f : kKeyColumnStep * f.width;
        f.closeSide = std::max(kCloseOfPicture * kPictureHeight,
                               KORVA_FingerSize::comfortable() * unitsPerPoint / kKeyDrawnShare);
        f.titleHeight =
            std::max(kTitleHeight, titleHeightFor(f.titleFont, f.width - 2.0f * (kCloseInset + f.closeSide)));
        const float keypad = key + f.rowStep * static_cast<float>(rows - 1);
        f.height = std::max(kPictureHeight, kTitleTopMargin + f.titleHeight + fieldHeight + kKeysBelowField +
                                                keypad + kBottomMargin);
        const float room = kMostOfScreen * std::min(screenSize.height / f.height, screenSize.width / f.width);
        if (f.scale <= room) break;
        f.scale = room;
    }
    const float titleBottom = f.height - kTitleTopMargin - f.titleHeight;
    f.fieldY = titleBottom - fieldHeight * 0.5f;
    f.keyTop = f.fieldY - fieldHeight * 0.5f - kKeysBelowField - f.keyScale * kKeyPicture * 0.5f;
}

float KORVA_KidsControlPopUp::titleHeightFor(float font, float width) const {
    // Measured on the words themselves, wrapped as narrow as they may have to be beside the close
    // button: a long sentence takes more lines, never a smaller font.
    const KORVA_LabelTTF* probe = KORVA_LabelTTF::create(
        KORVA_LocalizedString(simplified ? "kidscontrol_title_sum" : "kidscontrol_title", ""), csFontTitle,
        font, true, engine::Size(width, 0.0f), engine::TextHAlignment::Center);
    return probe != nullptr ? probe->getContentSize().height : kLineHeightOfFont * font;
}

void KORVA_KidsControlPopUp::addKeypad() {
    const int side = simplified ? 2 : 3;
    for (int row = 1; row <= side; ++row) {
        for (int column = 1; column <= side; ++column) {
            const int number = (row - 1) * side + column;
            KORVA_Button* key = KORVA_Button::create("kidscontrol_btn_" + std::to_string(number) + ".png");
            if (!key) continue;  // logged; the gate still works with the keys it has
            key->setPosition(m_frame.columnStep * column, m_frame.keyTop - m_frame.rowStep * (row - 1));
            key->setScale(m_frame.keyScale);
            key->setTag(number);
            key->setSelectorPressed(this, &KORVA_KidsControlPopUp::btnPressed);
            key->setSelectorRelease(this, &KORVA_KidsControlPopUp::btnRelease);
            panel->addChild(key);
        }
    }
}

void KORVA_KidsControlPopUp::addQuestion() {
    const engine::Size size = panel->getContentSize();
    m_fieldWidth = kFieldFill * kFieldOfPanel * size.width;
    if (engine::Sprite* background = engine::Sprite::create(kSumBackground)) {
        background->setPosition(kSumX * size.width, m_frame.fieldY);
        panel->addChild(background);
        m_fieldWidth = kFieldFill * background->getContentSize().width;
    }
    sumLabel = KORVA_LabelTTF::create("", csFontTitleAllScripts,
                                      simplified ? kSumFontSize : kQuestionFontSize, true);
    if (sumLabel) panel->addChild(sumLabel, 1);
    if (!simplified) {
        m_progressLabel = KORVA_LabelTTF::create("", csFontTitleAllScripts, kProgressFontSize, false);
        if (m_progressLabel) panel->addChild(m_progressLabel, 1);
    }
    newQuestion();
}

void KORVA_KidsControlPopUp::addTitleAndClose() {
    const engine::Size size = panel->getContentSize();
    const char* key = simplified ? "kidscontrol_title_sum" : "kidscontrol_title";
    m_titleLabel =
        KORVA_LabelTTF::create(KORVA_LocalizedString(key, ""), csFontTitle, m_frame.titleFont, true,
                               engine::Size(kTitleWidth * size.width, 0.0f), engine::TextHAlignment::Center);
    if (m_titleLabel) {
        m_titleLabel->setColor(kTitleColor);
        m_titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        panel->addChild(m_titleLabel, 1);
    }
    m_closeButton = KORVA_Button::create(kCloseImage);
    if (!m_closeButton) return;
    m_closeButton->setScale(m_frame.closeSide / m_closeButton->getContentSize().height);
    m_closeButton->setSelectorPressed(this, &KORVA_KidsControlPopUp::onBtnCloseClick);
    panel->addChild(m_closeButton, 2);
}

void KORVA_KidsControlPopUp::placeTitleAndClose() {
    const engine::Size size = panel->getContentSize();
    float titleWidth = kTitleWidth * size.width;
    if (m_closeButton) {
        // On the frame's corner, unless that corner is too near the screen's edge for the whole
        // button: then inside the frame, and the words keep clear of it.
        const float half = m_frame.closeSide * 0.5f * m_frame.scale;
        const engine::Vec2 corner(screenMiddle.x + size.width * 0.5f * m_frame.scale,
                                  screenMiddle.y + size.height * 0.5f * m_frame.scale);
        const bool fits = corner.x + half <= screenSize.width && corner.y + half <= screenSize.height;
        const float inset = fits ? 0.0f : kCloseInset + m_frame.closeSide * 0.5f;
        m_closeButton->setPosition(size.width - inset, size.height - inset);
        if (!fits) titleWidth = std::min(titleWidth, size.width - 2.0f * (kCloseInset + m_frame.closeSide));
    }
    if (m_titleLabel) {
        m_titleLabel->setDimensions(titleWidth, 0.0f);
        m_titleLabel->setPosition(kTitleX * size.width, size.height - kTitleTopMargin);
        KORVA_LabelTTF::shrinkToFit(m_titleLabel, titleWidth, m_frame.titleHeight);
        m_titleWidth = titleWidth;
    }
}

std::vector<int> KORVA_KidsControlPopUp::getAnswer() const {
    return m_question->getNumbers();
}

KORVA_Button* KORVA_KidsControlPopUp::getKey(int number) const {
    return panel ? dynamic_cast<KORVA_Button*>(panel->getChildByTag(number)) : nullptr;
}

// ---- question and what it shows

void KORVA_KidsControlPopUp::newQuestion() {
    if (!simplified) {
        m_question->ask();
    } else if (!m_sumAsked) {
        m_sumAsked = true;
        m_simplifiedSum[0] = m_question->draw(kSimplifiedLargestTerm);
        m_simplifiedSum[1] = m_question->draw(kSimplifiedLargestTerm);
        m_question->setNumbers({m_simplifiedSum[0] + m_simplifiedSum[1]});
    } else {
        // The simplified gate asks the same answer again, as plainly as it can be asked.
        m_simplifiedSum[0] = m_question->getNumbers().front();
        m_simplifiedSum[1] = 0;
        m_question->setNumbers({m_simplifiedSum[0]});
    }
    pressCount = 0;
    tintKeys(kKeyNormal);
    showQuestion();
    showProgress(false);
}

void KORVA_KidsControlPopUp::showQuestion() {
    if (!sumLabel) return;
    if (simplified) {
        char text[32];
        std::snprintf(text, sizeof text, "%i + %i =", m_simplifiedSum[0], m_simplifiedSum[1]);
        sumLabel->setString(text);
    } else {
        sumLabel->setString(wordsFor(m_question->getNumbers()));
    }
    sumLabel->setColor(kSumColor);
    const engine::Size size = panel->getContentSize();
    fitLabel(sumLabel, m_fieldWidth, kWordsHeight);
    const float above = simplified ? 0.0f : kWordsAbove;
    sumLabel->setPosition(kSumX * size.width,
                          m_frame.fieldY + above + sumLabel->getVerticalOffset() * sumLabel->getScale());
}

void KORVA_KidsControlPopUp::showProgress(bool wrong) {
    if (!m_progressLabel) return;
    // "7  2  -": what was tapped so far, so a parent sees each tap land.
    std::string text;
    const std::vector<int>& numbers = m_question->getNumbers();
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!text.empty()) text += "  ";
        text += static_cast<int>(i) < m_question->getEntered() ? std::to_string(numbers[i]) : "-";
    }
    if (wrong) text = "X";
    m_progressLabel->setString(text);
    m_progressLabel->setColor(wrong ? kWrongColor : kProgressColor);
    const engine::Size size = panel->getContentSize();
    fitLabel(m_progressLabel, m_fieldWidth, kProgressHeight);
    m_progressLabel->setPosition(
        kSumX * size.width,
        m_frame.fieldY - kProgressBelow + m_progressLabel->getVerticalOffset() * m_progressLabel->getScale());
}

void KORVA_KidsControlPopUp::fitLabel(KORVA_LabelTTF* label, float width, float height) {
    label->setScale(1.0f);
    KORVA_LabelTTF::shrinkToFit(label, width, height);
}

void KORVA_KidsControlPopUp::tintKeys(const engine::Color3B& color) {
    for (int number = 1; number <= kLargestNumber; ++number) {
        if (KORVA_Button* key = getKey(number)) key->setColor(color);
    }
}

// ---- keypad

void KORVA_KidsControlPopUp::btnPressed(engine::Ref*) {
    ++pressCount;
}

void KORVA_KidsControlPopUp::btnRelease(engine::Ref* sender) {
    const int presses = pressCount;
    pressCount = 0;
    if (m_locked || unlocked) return;
    if (isPanelMoving() && !simplified) return;
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!key) return;
    // A lift with no press since the last one judged is the other finger of a two-finger tap.
    if (presses == 0 && !simplified) return;
    const KORVA_KidsControlQuestion::Tap tap = m_question->tap(key->getTag(), simplified || presses == 1);
    switch (tap) {
        case KORVA_KidsControlQuestion::Tap::Counted:
            showProgress(false);
            return;
        case KORVA_KidsControlQuestion::Tap::Passed:
            showProgress(false);
            m_unlockSelector(this);
            unlocked = true;
            runCloseAnimationAndRemove();
            return;
        case KORVA_KidsControlQuestion::Tap::Wrong:
        case KORVA_KidsControlQuestion::Tap::Exhausted:
            if (sumLabel) sumLabel->setColor(kWrongColor);
            key->setColor(kKeyWrong);
            showProgress(true);
            shake();
            return;
        case KORVA_KidsControlQuestion::Tap::Ignored:
            return;
    }
}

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
    if (m_question->isExhausted()) {
        startLock();
        runCloseAnimationAndRemove();
        return;
    }
    newQuestion();
}

// ---- the lock

void KORVA_KidsControlPopUp::startLock() {
    const long long until = static_cast<long long>(std::ceil(now())) + kLockSeconds;
    settings_keys::writeSetting(settings_keys::kKidsControlLockedUntil, std::to_string(until));
    KORVA_UserDefault::sharedUserDefault()->flush();
}

void KORVA_KidsControlPopUp::showLock() {
    m_locked = true;
    tintKeys(kKeyLocked);
    if (m_titleLabel) {
        m_titleLabel->setString(KORVA_LocalizedString("kidscontrol_locked", ""));
        fitLabel(m_titleLabel, m_titleWidth, m_frame.titleHeight);
    }
    if (m_progressLabel) m_progressLabel->setString("");
    updateLock();
    schedule([this](float) { updateLock(); }, kLockTimerKey, kLockTickSeconds);
}

void KORVA_KidsControlPopUp::updateLock() {
    const int left = secondsLocked();
    if (left <= 0) {
        // The minute is over while the gate is open: it asks its question now.
        unschedule(kLockTimerKey);
        m_locked = false;
        if (m_titleLabel) {
            m_titleLabel->setString(
                KORVA_LocalizedString(simplified ? "kidscontrol_title_sum" : "kidscontrol_title", ""));
            fitLabel(m_titleLabel, m_titleWidth, m_frame.titleHeight);
        }
        newQuestion();
        return;
    }
    if (!sumLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", left / 60, left % 60);
    sumLabel->setString(text);
    sumLabel->setColor(kProgressColor);
    const engine::Size size = panel->getContentSize();
    fitLabel(sumLabel, m_fieldWidth, kWordsHeight);
    sumLabel->setPosition(kSumX * size.width,
                          m_frame.fieldY + sumLabel->getVerticalOffset() * sumLabel->getScale());
}

void KORVA_KidsControlPopUp::runCloseAnimationAndRemove() {
    if (!unlocked) setEnabledManageKeyBackOnExit(true);
    KORVA_PanelLayer::runCloseAnimationAndRemove();
}
