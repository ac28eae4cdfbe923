/** @file PaintPageLayer.h The colouring page.
 *
 * For now it shows only its background, so the way between pages can be seen and tested; the page
 * itself is still to be built. Main thread only.
 */
#pragma once

#include "KORVA_PageLayer.h"

class PaintPageLayer : public KORVA_PageLayer {
public:
    static PaintPageLayer* create();  ///< nullptr when its background cannot be loaded; autoreleased

protected:
    bool init() override;
};
