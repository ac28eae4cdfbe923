/** @file KORVA_KidsControlPopUp.h The parental gate: three numbers written as words in the player's
 * language ("seven, two, five") and a keypad; only single-finger taps of those numbers, in that
 * order, let the action through.
 *
 * A wrong tap shows the row in red, shakes the panel and spends an attempt; once the three attempts
 * are spent the gate closes, and for kLockSeconds every gate that opens shows the lock and takes
 * no answer. The simplified gate (two small numbers to add on four keys, more attempts) is used
 * only when asked for and when the remote configuration selects it. Main thread only; `create`
 * returns an autoreleased gate, or nullptr when its panel image cannot be loaded.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlQuestion.h"
#include "KORVA/layers/KORVA_PanelLayer.h"

class KORVA_Button;
class KORVA_LabelTTF;

class KORVA_KidsControlPopUp : public KORVA_PanelLayer {
public:
    static constexpr const char* kPanelImage = "kidscontrol_panel.png";
    /// How long every gate stays shut after one used up its attempts, in seconds.
    static constexpr int kLockSeconds = 60;
    static constexpr int kWords = 3;  ///< numbers asked by the normal gate

    static KORVA_KidsControlPopUp* create(bool simplifiedRequested);

    /// Called with the gate on the right answer, before it closes.
    void setPlayButtonPressedSelector(const KORVA_Selector& s) { m_unlockSelector = s; }
    template <typename T, typename M>
    void setPlayButtonPressedSelector(T* t, M m) {
        setPlayButtonPressedSelector(KORVA_Selector(t, m));
    }

    void btnPressed(engine::Ref* sender);    ///< counts fingers: every key press
    void btnRelease(engine::Ref* sender);    ///< one number of the answer
    void endVibration(engine::Ref* sender);  ///< after the shake of a wrong answer
    void runCloseAnimationAndRemove() override;

    /// The keys that open the gate, in the order to tap them (one key, the sum, when simplified).
    std::vector<int> getAnswer() const;
    int32_t getAttemptsLeft() const { return m_question->getAttemptsLeft(); }
    bool getUnlocked() const { return unlocked; }
    bool getSimplified() const { return simplified; }
    bool isLocked() const { return m_locked; }  ///< this gate shows the lock and takes no answer
    KORVA_LabelTTF* getSumLabel() const { return sumLabel; }  ///< the question, or the lock's countdown
    KORVA_LabelTTF* getProgressLabel() const { return m_progressLabel; }  ///< the numbers tapped so far
    KORVA_LabelTTF* getTitleLabel() const { return m_titleLabel; }
    KORVA_Button* getKey(int number) const;  ///< nullptr when there is no such key
    KORVA_Button* getCloseButton() const { return m_closeButton; }

    /// Seconds until gates open again; 0 when they are open.
    static int secondsLocked();
    /// The words of `numbers` in the device language, joined as the gate shows them.
    static std::string wordsFor(const std::vector<int>& numbers);

protected:
    KORVA_KidsControlPopUp() = default;
    bool initWithRequest(bool simplifiedRequested);

    int32_t pressCount = 0;              // key presses since the last number counted
    KORVA_LabelTTF* sumLabel = nullptr;  // a child of the panel
    bool unlocked = false;
    bool simplified = false;

private:
    void addKeypad();
    void addQuestion();
    void addTitleAndClose();
    void newQuestion();
    void showQuestion();
    void showProgress(bool wrong);
    void showLock();
    void updateLock();
    void startLock();
    void tintKeys(const engine::Color3B& color);
    void shake();
    void fitLabel(KORVA_LabelTTF* label, float width, float height);
    void measureFrame();
    float titleHeightFor(float font, float width) const;
    void placeTitleAndClose();

    /// Where the gate's parts go, in the frame's own units (its picture is 1200 wide): laid out so a
    /// key is a finger wide and the words can be read on the screen the gate opens on.
    struct Frame {
        float scale = 1.0f;        ///< screen points per unit
        float width = 0.0f;        ///< the frame's size in units: the picture's width, the height the
        float height = 0.0f;       ///< parts need (the picture's own where they fit)
        float titleHeight = 0.0f;  ///< room for the words at the top
        float titleFont = 0.0f;
        float fieldY = 0.0f;  ///< the question field's centre
        float keyScale = 1.0f;
        float keyTop = 0.0f;  ///< the first row's centre
        float rowStep = 0.0f;
        float columnStep = 0.0f;
        float closeSide = 0.0f;
    };
    Frame m_frame;

    std::unique_ptr<KORVA_KidsControlQuestion> m_question;
    KORVA_Selector m_unlockSelector;
    KORVA_LabelTTF* m_progressLabel = nullptr;
    KORVA_LabelTTF* m_titleLabel = nullptr;
    KORVA_Button* m_closeButton = nullptr;
    int m_simplifiedSum[2] = {0, 0};  // the terms shown by the simplified gate
    bool m_sumAsked = false;
    float m_fieldWidth = 0.0f;  // what the question may use of the cream field, in panel points
    float m_titleWidth = 0.0f;  // what the words at the top may use, in panel points
    bool m_locked = false;
};
