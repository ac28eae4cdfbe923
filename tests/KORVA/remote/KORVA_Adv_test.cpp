/** @file KORVA_Adv_test.cpp Promoted apps and banners: defaults and the cache names of their pictures. */
#include "KORVA/remote/KORVA_Adv.h"

#include <gtest/gtest.h>

#include "KORVA/remote/KORVA_Banner.h"
#include "engine/stage/Stage.h"

namespace {

TEST(KORVA_Adv, FileNameIsTheNameWithThePictureExtension) {
    struct Case {
        const char* name;
        const char* image;
        std::string fileName;
    };
    const Case cases[] = {
        {"vez.example.app", "https://cdn.example/p/icon.png", "vez.example.app.png"},
        {"vez.example.app", "https://cdn.example/noextension", ""},
        {"", "https://cdn.example/icon.png", ""},
        {"../../x", "https://cdn.example/icon.png", "x.png"},
        {"/etc/passwd", "a.jpg", "passwd.jpg"},
        {"vez.a", "https://cdn.example/a.png?v=/../../b", ""},
    };
    for (const Case& c : cases) {
        const KORVA_Adv adv(1, c.name, c.image, "https://store/a", "null", "null", 5);
        EXPECT_EQ(adv.getFileName(), c.fileName) << c.name << " " << c.image;
    }
}

TEST(KORVA_Adv, MissingTextsReadAsNull) {
    const KORVA_Adv adv(3, "vez.a", nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(adv.getLinkImage(), "null");
    EXPECT_EQ(adv.getLinkAndroid(), "null");
    EXPECT_EQ(adv.getLinkIos(), "null");
    EXPECT_EQ(adv.getFileName(), "");  // "null" has no extension
}

TEST(KORVA_Banner, FileNameFollowsTheWindowShape) {
    engine::Stage& stage = engine::Stage::sharedInstance();
    const engine::Size saved = stage.getWinSize();
    stage.setWinSize(engine::Size(600.0f, 1000.0f));
    const KORVA_Banner portrait(1, "vez.example.promo", "https://c/l.png", "https://c/b.jpg", "https://s",
                                nullptr, nullptr, 24, 0, 1);
    stage.setWinSize(engine::Size(1000.0f, 600.0f));
    const KORVA_Banner landscape(1, "vez.example.promo", "https://c/l.png", "https://c/b.jpg", "https://s",
                                 nullptr, nullptr, 24, 0, 1);
    stage.setWinSize(saved);
    EXPECT_EQ(portrait.getFileName(), "vez.example.promo_banner.jpg");
    EXPECT_EQ(landscape.getFileName(), "vez.example.promo_banner.png");
    EXPECT_EQ(portrait.getLinkIos(), "null");
    EXPECT_FALSE(portrait.getExclusive());
    EXPECT_TRUE(portrait.getDiscount());
    EXPECT_EQ(portrait.getRepeatTime(), 24);
}

}  // namespace
