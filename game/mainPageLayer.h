/** @file mainPageLayer.h The main menu page.
 *
 * For now it shows only its background, so the way between pages can be seen and tested; the page
 * itself is still to be built. Main thread only.
 */
#pragma once

#include "KORVA_PageLayer.h"

class mainPageLayer : public KORVA_PageLayer {
public:
    static mainPageLayer* create();  ///< nullptr when its background cannot be loaded; autoreleased

protected:
    mainPageLayer();
    bool init() override;
};
