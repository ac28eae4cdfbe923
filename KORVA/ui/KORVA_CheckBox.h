/** @file KORVA_CheckBox.h A touch object with a check mark that toggles on every press.
 *
 * The pressed selector runs before the toggle (it sees the old state), the release selector after
 * it (the new state). Main thread only; `create` returns an autoreleased box, or nullptr when the
 * base image cannot be loaded.
 */
#pragma once

#include <string>

#include "KORVA/ui/KORVA_TouchObject.h"

class KORVA_CheckBox : public KORVA_TouchObject {
public:
    static constexpr const char* kSoundToggle = "tap2_fase1.mp3";

    /// The mark is shown exactly when `checked`; a missing mark image leaves a box without a mark.
    static KORVA_CheckBox* create(const std::string& image, const std::string& checkImage, bool checked);

    virtual bool getChecked() const { return checked; }
    virtual void setChecked(bool value) { checked = value; }  ///< the state only; the mark is the owner's
    virtual engine::Sprite* getImageCheck() const { return m_imageCheck; }
    virtual void setImageCheck(engine::Sprite* image) { m_imageCheck = image; }  ///< a child; not retained

    void eventPressedInternal(engine::Touch* touch) override;

protected:
    KORVA_CheckBox() = default;
    bool initWithFiles(const std::string& image, const std::string& checkImage, bool state);

    bool checked = false;

private:
    engine::Sprite* m_imageCheck = nullptr;  // a child
};
