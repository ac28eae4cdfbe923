/** @file KORVA_Button.h The push button of every page and panel.
 *
 * A touch object that plays the tap sounds on press and release, shows press feedback (a quick or
 * elastic shrink, a darkening, or a swap to a second "pressed" image) and can carry an upper-case
 * label. It also works as a two-state switch, alone or in a radio group. What a click does is the
 * owner's business, through the touch-object selectors. Main thread only; `create` returns an
 * autoreleased button, or nullptr when the normal image cannot be loaded.
 */
#pragma once

#include <string>
#include <vector>

#include "KORVA/ui/KORVA_LabelTTF.h"
#include "KORVA/ui/KORVA_TouchObject.h"

enum enumPressEffect { effectTint = 0, effectScale = 1, effectElastic = 2 };

class KORVA_Button : public KORVA_TouchObject {
public:
    static constexpr int kLabelTag = 967283;
    static constexpr int kLabelZOrder = 1;
    static constexpr int kFeedbackActionTag = 12;
    static constexpr const char* kSoundPress = "tap2_fase1.mp3";
    static constexpr const char* kSoundRelease = "tap2_fase2.mp3";

    static KORVA_Button* create(const std::string& image);
    /// `pressedImage` may be empty (no swap); an empty `soundTap` means the standard tap sounds.
    static KORVA_Button* create(const std::string& image, const std::string& pressedImage,
                                const std::string& soundTap);

    /// Loads the images; false when the normal one cannot be loaded.
    virtual bool initWithFiles(const std::string& image, const std::string& pressedImage,
                               const std::string& soundTap);
    virtual void animPressed();   ///< the shrink or darkening, tagged 12
    virtual void animReleased();  ///< back to the base scale or colour, tagged 12

    virtual const std::string& getSoundTap() const { return soundTap; }
    virtual void setSoundTap(const std::string& value) { soundTap = value; }
    virtual int getFontDimension() const { return fontDimension; }
    virtual void setFontDimension(int value) { fontDimension = value; }
    virtual const engine::Color3B& getLabelColor() const { return labelColor; }
    virtual enumPressEffect getEffect() const { return effect; }
    virtual void setEffect(enumPressEffect value) { effect = value; }
    virtual bool getNoSound() const { return noSound; }
    virtual void setNoSound(bool value) { noSound = value; }
    virtual float getPercScale() const { return percScale; }
    virtual void setPercScale(float value) { percScale = value; }
    virtual bool getSwitchModality() const { return switchModality; }
    virtual void setSwitchModality(bool value) { switchModality = value; }
    /// The other members of this switch's radio group; not retained (they live in the same panel).
    virtual const std::vector<KORVA_Button*>& getRadioButtons() const { return radioButtons; }
    virtual void setRadioButtons(const std::vector<KORVA_Button*>& buttons) { radioButtons = buttons; }

    void eventPressedInternal(engine::Touch* touch) override;
    void eventReleasedInternal(engine::Touch* touch) override;
    void eventCancelledInternal(engine::Touch* touch) override;

    /// Puts `label` on the button (replacing any), upper case, with a soft shadow, at z-order 1.
    void setText(KORVA_LabelTTF* label, engine::TextHAlignment alignment);
    void setText(KORVA_LabelTTF* label) { setText(label, engine::TextHAlignment::Center); }
    /// Makes the label: wrapped to 0.94 × the button's width, in labelColor. Nothing when the font is
    /// missing.
    void setText(const std::string& text, const _csFont& font, float size, engine::TextHAlignment alignment);
    void setText(const std::string& text, const _csFont& font, float size) {
        setText(text, font, size, engine::TextHAlignment::Center);
    }
    KORVA_LabelTTF* getLabel() const;                  ///< nullptr when the button has no label
    void setLabelColor(const engine::Color3B& color);  ///< also recolours the label shown

    void setSwitchState(bool state);
    bool getSwitchState() const { return m_switchState; }
    engine::Sprite* getPressedImage() const { return m_pressedImage; }

    void onEnter() override;

protected:
    KORVA_Button() = default;
    void showPressedLook();
    void showReleasedLook();

private:
    float m_baseScaleX = 1.0f;
    float m_baseScaleY = 1.0f;
    engine::Sprite* m_pressedImage = nullptr;  // a child
    bool m_switchState = false;

protected:
    std::string soundTap;
    int fontDimension = -1;
    engine::Color3B labelColor{0, 0, 0};
    enumPressEffect effect = effectScale;
    bool noSound = false;
    float percScale = 0.95f;
    bool switchModality = false;
    std::vector<KORVA_Button*> radioButtons;
};
