/** @file KORVA_CheckBox.cpp */
#include "KORVA/ui/KORVA_CheckBox.h"

#include "KORVA/sound/KORVA_AudioEngine.h"

// Pairs a base image with an optional mark sprite, and flips the stored flag and the mark's
// visibility together in the press handler.
KORVA_CheckBox* KORVA_CheckBox::create(const std::string& image, const std::string& checkImage, bool state) {
    auto* box = new KORVA_CheckBox();
    if (!box->initWithFiles(image, checkImage, state)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool KORVA_CheckBox::initWithFiles(const std::string& image, const std::string& checkImage, bool state) {
    if (!initWithFile(image)) return false;
    // Set before the mark is loaded, so the early return for a missing mark still keeps the
    // requested state.
    checked = state;
    m_imageCheck = engine::Sprite::create(checkImage);
    if (!m_imageCheck) return true;  // logged by the texture cache
    m_imageCheck->setAnchorPoint(engine::Vec2::zero());
    m_imageCheck->setPosition(engine::Vec2::zero());
    m_imageCheck->setVisible(checked);
    addChild(m_imageCheck);
    return true;
}

void KORVA_CheckBox::eventPressedInternal(engine::Touch*) {
    KORVA_AudioEngine::sharedInstance()->playEffect(kSoundToggle);
    // The flag flips whether or not a mark exists, so a box without one still toggles.
    checked = !checked;
    if (m_imageCheck) m_imageCheck->setVisible(checked);
}
