/** @file KORVA_Adv_test.cpp Promoted apps and banners: defaults and the cache names of their pictures. */
#include "KORVA/remote/KORVA_Adv.h"

#include <gtest/gtest.h>

#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/remote/KORVA_Banner.h"
#include "engine/stage/Stage.h"

namespace {

// Builds adverts and banners straight from constructor arguments and checks what their getters
// report, taking KORVA_CacheFolder::pictureName as the reference for file names. The advert cases
// first vary the name while the picture address stays fixed, then pass null texts. The banner case
// also depends on the window size held by the shared Stage, so it sets that size before each
// construction and puts the old one back.
TEST(KORVA_Adv, FileNameIsMadeFromThePictureAddressAlone) {
    const std::string address = "https://cdn.example/p/icon.png";
    const KORVA_Adv adv(1, "vez.example.app", address.c_str(), "https://store/a", "null", "null", 5);
    EXPECT_EQ(adv.getFileName(), KORVA_CacheFolder::pictureName(address));
    // Two empty names would satisfy the equality above, so a real name is demanded too.
    EXPECT_FALSE(adv.getFileName().empty());
    // Whatever the server calls the app, the name is the address's.
    for (const char* name : {"Painting_2", "../../x", "/etc/passwd", "settings.kvs", ""}) {
        const KORVA_Adv other(1, name, address.c_str(), "https://store/a", "null", "null", 5);
        EXPECT_EQ(other.getFileName(), adv.getFileName()) << name;
    }
}

TEST(KORVA_Adv, MissingTextsReadAsNull) {
    const KORVA_Adv adv(3, "vez.a", nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(adv.getLinkImage(), "null");
    EXPECT_EQ(adv.getLinkAndroid(), "null");
    EXPECT_EQ(adv.getLinkIos(), "null");
    EXPECT_EQ(adv.getFileName(), "");  // "null" is no address
}

// The first address serves a wide window and the second a tall one: 1000 x 600 gives the name of
// l.png, 600 x 1000 that of b.jpg.
TEST(KORVA_Banner, FileNameFollowsTheWindowShape) {
    engine::Stage& stage = engine::Stage::sharedInstance();
    const engine::Size saved = stage.getWinSize();
    stage.setWinSize(engine::Size(600.0f, 1000.0f));
    const KORVA_Banner portrait(1, "vez.example.promo", "https://c/l.png", "https://c/b.jpg", "https://s",
                                nullptr, nullptr, 24, 0, 1);
    stage.setWinSize(engine::Size(1000.0f, 600.0f));
    const KORVA_Banner landscape(1, "vez.example.promo", "https://c/l.png", "https://c/b.jpg", "https://s",
                                 nullptr, nullptr, 24, 0, 1);
    // Restored before the names are read: two banners that differ under one and the same size must
    // have fixed their choice when they were built.
    stage.setWinSize(saved);
    EXPECT_EQ(portrait.getFileName(), KORVA_CacheFolder::pictureName("https://c/b.jpg"));
    EXPECT_EQ(landscape.getFileName(), KORVA_CacheFolder::pictureName("https://c/l.png"));
    EXPECT_EQ(portrait.getLinkIos(), "null");
    // The trailing constructor arguments 24, 0 and 1 come back as the repeat time, a false
    // exclusive flag and a true discount flag.
    EXPECT_FALSE(portrait.getExclusive());
    EXPECT_TRUE(portrait.getDiscount());
    EXPECT_EQ(portrait.getRepeatTime(), 24);
}

}  // namespace
