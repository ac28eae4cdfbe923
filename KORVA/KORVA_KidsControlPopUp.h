/** @file KORVA_KidsControlPopUp.h The parental gate: a sum of two small numbers and a keypad; only a
 * single-finger tap on the right number lets the action through.
 *
 * Three wrong answers (more in the simplified gate) close it without action. The simplified gate,
 * with smaller numbers and fewer keys, is used only when asked for and when the remote
 * configuration selects it. Main thread only; `create` returns an autoreleased gate, or nullptr
 * when its panel image cannot be loaded.
 */
#pragma once

#include <cstdint>

#include "KORVA_PanelLayer.h"

class KORVA_Button;
class KORVA_LabelTTF;

class KORVA_KidsControlPopUp : public KORVA_PanelLayer {
public:
    static constexpr const char* kPanelImage = "kidscontrol_panel.png";

    static KORVA_KidsControlPopUp* create(bool simplifiedRequested);

    /// Called with the gate on the right answer, before it closes.
    void setPlayButtonPressedSelector(const KORVA_Selector& s) { m_unlockSelector = s; }
    template <typename T, typename M>
    void setPlayButtonPressedSelector(T* t, M m) {
        setPlayButtonPressedSelector(KORVA_Selector(t, m));
    }

    void btnPressed(engine::Ref* sender);    ///< counts fingers: every key press
    void btnRelease(engine::Ref* sender);    ///< the answer
    void endVibration(engine::Ref* sender);  ///< after the shake of a wrong answer
    void runCloseAnimationAndRemove() override;

    int32_t getAnswer() const { return answer; }
    int32_t getAttemptsLeft() const { return attemptsLeft; }
    bool getUnlocked() const { return unlocked; }
    bool getSimplified() const { return simplified; }
    KORVA_LabelTTF* getSumLabel() const { return sumLabel; }
    KORVA_Button* getKey(int number) const;  ///< nullptr when there is no such key
    KORVA_Button* getCloseButton() const { return m_closeButton; }

protected:
    KORVA_KidsControlPopUp() = default;
    bool initWithRequest(bool simplifiedRequested);

    int32_t answer = 0;
    int32_t attemptsLeft = 3;
    int32_t pressCount = 0;
    KORVA_LabelTTF* sumLabel = nullptr;  // a child of the panel
    bool unlocked = false;
    bool simplified = false;

private:
    void addKeypad();
    void addQuestion();
    void addTitleAndClose();
    void newQuestion();
    void showSum(int a, int b);
    void shake();

    KORVA_Selector m_unlockSelector;
    KORVA_Button* m_closeButton = nullptr;
};
