/** @file KORVA_TouchObjectShadow.h A touch object that can show a soft dark copy of itself behind it.
 *
 * The puzzle shows the shadow while a piece is dragged. The shadow is a child sprite made from the
 * object's own image on first use and kept afterwards (faded, never removed). Main thread only.
 */
#pragma once

#include <string>

#include "KORVA/ui/KORVA_TouchObject.h"

class KORVA_TouchObjectShadow : public KORVA_TouchObject {
public:
    /// Autoreleased, nullptr when the image cannot be loaded; the name is kept in `filename`.
    static KORVA_TouchObjectShadow* create(const std::string& filename);

    void showShadow();  ///< fades the shadow in (making it on first use)
    void hideShadow();  ///< fades it almost out; nothing unless it is shown

    virtual engine::Sprite* getShadow() const { return m_shadow; }
    virtual void setShadow(engine::Sprite* shadow) { m_shadow = shadow; }  ///< a child; not retained here

protected:
    KORVA_TouchObjectShadow() = default;

private:
    void makeShadow();

    engine::Vec2 m_shadowOffset;
    bool m_shadowShown = false;
    engine::Sprite* m_shadow = nullptr;  // a child of this object, which keeps it
};
