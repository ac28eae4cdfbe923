/** @file KORVA_KidsControlButton2.h A button that puts the parental gate in front of its action.
 *
 * Tapping it opens a KORVA_KidsControlPopUp on the first KORVA_Layer above it; the gated selector
 * runs only once the gate's question has been answered. A button told to skip the gate acts like a
 * plain button. Outside any layer there is nothing to show the gate on: the action runs at once and
 * the fault is reported to usage tracking. Main thread only.
 */
#pragma once

#include <string>

#include "KORVA/ui/KORVA_Button.h"

class KORVA_KidsControlButton2 : public KORVA_Button {
public:
    static constexpr int kGateTag = 8238;
    static constexpr int kGateZOrder = 101;

    static KORVA_KidsControlButton2* create(const std::string& image);
    /// The button has no disabled look, so `disabled` is not shown; `selected` is the pressed image.
    static KORVA_KidsControlButton2* create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled);

    /// Gated: clear skipGate and store the selector as the action behind the gate (the plain
    /// release selector is cleared too).
    void setSelectorRelease(const KORVA_Selector& selector) override;
    void setSelectorPressed(const KORVA_Selector& selector) override;
    /// With `skip`, an ordinary release (press) selector and no gate; otherwise as above.
    void setSelectorRelease(const KORVA_Selector& selector, bool skip);
    void setSelectorPressed(const KORVA_Selector& selector, bool skip);
    using KORVA_Button::setSelectorPressed;
    using KORVA_Button::setSelectorRelease;
    template <typename T, typename M>
    void setSelectorRelease(T* t, M m, bool skip) {
        setSelectorRelease(KORVA_Selector(t, m), skip);
    }
    template <typename T, typename M>
    void setSelectorPressed(T* t, M m, bool skip) {
        setSelectorPressed(KORVA_Selector(t, m), skip);
    }

    void setSelectorKids(const KORVA_Selector& s) { m_gatedSelector = s; }
    void setSelectorClosePopup(const KORVA_Selector& s) { m_closePopupSelector = s; }
    void setSelectorPreOpenKids(const KORVA_Selector& s) { m_preOpenSelector = s; }
    template <typename T, typename M>
    void setSelectorKids(T* t, M m) {
        setSelectorKids(KORVA_Selector(t, m));
    }
    template <typename T, typename M>
    void setSelectorClosePopup(T* t, M m) {
        setSelectorClosePopup(KORVA_Selector(t, m));
    }
    template <typename T, typename M>
    void setSelectorPreOpenKids(T* t, M m) {
        setSelectorPreOpenKids(KORVA_Selector(t, m));
    }

    void eventUnlocked(engine::Ref* sender);    ///< the gate was passed: the gated selector
    void eventClosePopup(engine::Ref* sender);  ///< the gate left the stage

    virtual bool getEnabledManageKeyBackOnExit() const { return enabledManageKeyBackOnExit; }
    virtual void setEnabledManageKeyBackOnExit(bool value) { enabledManageKeyBackOnExit = value; }
    virtual bool getEnableSemplifiedKidsControl() const { return enableSemplifiedKidsControl; }
    virtual void setEnableSemplifiedKidsControl(bool value) { enableSemplifiedKidsControl = value; }
    bool getSkipGate() const { return skipGate; }

    void eventReleasedInternal(engine::Touch* touch) override;

protected:
    KORVA_KidsControlButton2() = default;

    bool skipGate = false;
    bool enabledManageKeyBackOnExit = true;
    bool enableSemplifiedKidsControl = false;

private:
    void openGate();

    KORVA_Selector m_gatedSelector;
    KORVA_Selector m_closePopupSelector;
    KORVA_Selector m_preOpenSelector;
};
