/** @file layout_fuzz.cpp The button-position files and the picture layout files, each input given
 * to both readers under their own file names. */
#include "game/MenuButtonPosObj.h"
#include "game/content/KORVA_PositionsObj.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    moonfable::fuzz::writeInput("MenuButtonsPos.xml", bytes, size);
    MenuButtonPosObj::List buttons;
    MenuButtonPosObj::loadFromFile("MenuButtonsPos.xml", buttons);
    for (const auto& button : buttons) (void)button->getPosition();

    moonfable::fuzz::writeInput(KORVA_PositionsObj::layoutFileFor(3), bytes, size);
    const KORVA_PositionsObj layout(3);
    (void)layout.getPositions();
    (void)layout.getCustomParameters();
    return 0;
}
