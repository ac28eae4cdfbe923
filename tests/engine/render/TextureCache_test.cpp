/** @file TextureCache_test.cpp Pictures decoded off the main thread arrive as cached textures; pictures
 * larger than the screen are kept at the screen's size. */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/BackgroundWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

namespace {

// Every test gets its own temporary folder holding one 40×30 picture, left half red and right half
// blue. Because the folder is new each time, so is the picture's path, and that path is the key
// the cache files it under: a test starts with the picture not yet cached.
class TextureCacheAsyncTest : public moonfable::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // mkdtemp writes the folder's real name over the six X's, so this has to be a writable
        // array and not a pointer to a literal. After the call it holds the folder's path, from
        // which m_file is built.
        char pattern[] = "/tmp/moonfable-texcache-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_file = std::string(pattern) + "/picture.png";
        engine::Image* image = moonfable::test::paintedImage(40, 30, [](int x, int) {
            return x < 20 ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(0, 0, 255, 255);
        });
        ASSERT_TRUE(image->saveToFile(m_file));
    }
    void TearDown() override {
        // With an error code passed in, remove_all reports a failure through it instead of
        // throwing, so a clean-up that fails does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(m_file).parent_path(), ignored);
    }
    engine::TextureCache& cache() { return engine::Stage::sharedInstance().getTextureCache(); }
    std::string m_file;
};

TEST_F(TextureCacheAsyncTest, APictureDecodedOnTheWorkerIsUploadedAndCached) {
    engine::Texture2D* arrived = nullptr;
    int calls = 0;
    // The callback writes to locals by reference, so it has to run before the test returns.
    // finishNow below sees to that, and the checks after it need no waiting or frame steps.
    const auto ticket = cache().addImageAsync(m_file, [&](engine::Texture2D* texture) {
        arrived = texture;
        ++calls;
    });
    ASSERT_NE(ticket, engine::BackgroundWorker::kNoTicket);
    EXPECT_TRUE(engine::BackgroundWorker::sharedInstance().finishNow(ticket));
    ASSERT_EQ(calls, 1);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->getPixelsWide(), 40);
    EXPECT_EQ(arrived->getPixelsHigh(), 30);
    EXPECT_EQ(cache().getTextureForKey(m_file), arrived);

    // Cached now: the next request is answered at once.
    engine::Texture2D* again = nullptr;
    // No ticket means nothing was queued: the callback has already run inside the call, so `again`
    // can be checked without finishNow.
    EXPECT_EQ(cache().addImageAsync(m_file, [&](engine::Texture2D* texture) { again = texture; }),
              engine::BackgroundWorker::kNoTicket);
    EXPECT_EQ(again, arrived);
    // The cache belongs to the shared stage, so the texture is dropped here rather than left for
    // whichever test runs next in this process.
    cache().removeTextureForKey(m_file);
}

TEST_F(TextureCacheAsyncTest, AMissingPictureArrivesAsNothingAndACancelledOneNeverArrives) {
    int missingCalls = 0;
    // A non-null marker that is not dereferenced. Started at null, the check below would pass even
    // if the callback had not written to it.
    engine::Texture2D* missing = reinterpret_cast<engine::Texture2D*>(1);
    const auto lost = cache().addImageAsync("no_such_picture.png", [&](engine::Texture2D* texture) {
        missing = texture;
        ++missingCalls;
    });
    // True here says that the job was brought to its end, not that a picture was found: the
    // missing file shows up as the null texture.
    EXPECT_TRUE(engine::BackgroundWorker::sharedInstance().finishNow(lost));
    EXPECT_EQ(missingCalls, 1);
    EXPECT_EQ(missing, nullptr);

    bool called = false;
    const auto cancelled = cache().addImageAsync(m_file, [&](engine::Texture2D*) { called = true; });
    engine::BackgroundWorker::sharedInstance().cancel(cancelled);
    // A few frames give a result that slipped past the cancel the chance to be delivered, so
    // `called` staying false means something.
    stage().step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(cache().getTextureForKey(m_file), nullptr);
}

}  // namespace

// ---- pictures larger than the screen

namespace {
// The screen size that pictures are fitted to is kept in the shared cache and outlasts a test, so
// it is put back to the stage's own size before the folder goes.
class TextureCacheFitTest : public TextureCacheAsyncTest {
protected:
    void TearDown() override {
        cache().setScreenPixels(stage().width(), stage().height());
        TextureCacheAsyncTest::TearDown();
    }
    /// Writes a `width`×`height` picture, opaque or with one transparent pixel, next to m_file.
    std::string writePicture(const std::string& name, int width, int height, bool opaque) {
        // Staying in m_file's folder lets the base TearDown delete this picture along with the
        // first one.
        const std::string path = std::filesystem::path(m_file).parent_path() / name;
        engine::Image* image = moonfable::test::paintedImage(width, height, [opaque](int x, int y) {
            if (!opaque && x == 0 && y == 0) return engine::Color4B(0, 0, 0, 0);
            return x % 2 == 0 ? engine::Color4B(255, 255, 255, 255) : engine::Color4B(0, 0, 0, 255);
        });
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in
        // a function that returns a string.
        EXPECT_TRUE(image->saveToFile(path));
        return path;
    }
};
}  // namespace

// The scale is the larger of screen width over picture width and screen height over picture
// height, capped at 1. For 2048×1536 on 1280×720 these are 0.625 and about 0.47, so 0.625 wins and
// gives 1280×960. On 768×1024 the height wins with two thirds: the width comes to 1365.3 and is
// kept as 1366, rounded up so that the screen stays covered.
TEST_F(TextureCacheFitTest, TheKeptSizeCoversTheScreenAndNeverExceedsThePicture) {
    const struct {
        int width, height, screenW, screenH, keptW, keptH;
    } cases[] = {
        {2048, 1536, 1280, 720, 1280, 960},    // wider screen: the width decides
        {2048, 1536, 768, 1024, 1366, 1024},   // upright screen: the height decides
        {1024, 768, 1280, 720, 1024, 768},     // smaller than the screen one way: kept whole
        {2048, 1536, 2048, 1536, 2048, 1536},  // the screen's own size
        {2048, 1536, 0, 0, 2048, 1536},        // no screen known yet
    };
    for (const auto& c : cases) {
        const engine::Size kept =
            engine::TextureCache::fittedPictureSize(c.width, c.height, c.screenW, c.screenH);
        EXPECT_EQ(kept, engine::Size(static_cast<float>(c.keptW), static_cast<float>(c.keptH)))
            << c.width << "x" << c.height << " on " << c.screenW << "x" << c.screenH;
    }
}

TEST_F(TextureCacheFitTest, AnOpaquePictureLargerThanTheScreenIsKeptSmallerAtItsOwnContentSize) {
    // Set before the pictures are loaded, since a later change reaches them through refitPictures.
    // For 400×300 the ratios are 0.5 and a third, so the opaque one is kept at 200×150.
    cache().setScreenPixels(200, 100);
    const std::string opaque = writePicture("backdrop.png", 400, 300, true);
    const std::string clear = writePicture("sheet.png", 400, 300, false);
    engine::Texture2D* backdrop = cache().addImage(opaque);
    engine::Texture2D* sheet = cache().addImage(clear);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(backdrop->getPixelsWide(), 200);
    EXPECT_EQ(backdrop->getPixelsHigh(), 150);
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(400.0f, 300.0f)) << "laid out as before";
    EXPECT_EQ(sheet->getPixelsWide(), 400) << "a picture with transparency is kept whole";

    // The window grows: the picture is read again for it, in the same texture.
    cache().setScreenPixels(400, 300);
    // The test goes on using the pointer it got from addImage: the pixels are replaced inside the
    // texture, so whoever holds it need not fetch it again.
    cache().refitPictures();
    EXPECT_EQ(backdrop->getPixelsWide(), 400);
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(400.0f, 300.0f));
    cache().removeTextureForKey(opaque);
    cache().removeTextureForKey(clear);
}

TEST_F(TextureCacheFitTest, AFittedBackdropShowsAsTheWholePictureAveraged) {
    // Columns alternate white and black: averaged two to one, every pixel is mid grey, where the
    // sampler alone would pick whole columns of one or the other.
    cache().setScreenPixels(stage().width(), stage().height());
    // Exactly twice the stage each way, so each kept pixel averages one white and one black
    // column: (255 + 0) / 2 is 127.5, within the tolerance of 2 around 128.
    const int w = stage().width() * 2, h = stage().height() * 2;
    const std::string path = writePicture("stripes.png", w, h, true);
    engine::Sprite* backdrop = engine::Sprite::create(path);
    ASSERT_NE(backdrop, nullptr);
    backdrop->setAnchorPoint(engine::Vec2::zero());
    // The content size is still that of the full picture, twice the stage, so half scale makes it
    // fill the screen with one kept pixel to each screen pixel.
    backdrop->setScale(0.5f);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(backdrop);
    stage().runScene(scene);
    stage().step();
    // Columns 3 and 4 are neighbours, so picking single columns could not pass by luck on both.
    // The middle and the right end would show a drift across the width. Red alone is enough, as
    // the picture is grey throughout.
    for (const int x : {3, 4, stage().width() / 2, stage().width() - 3}) {
        const engine::Color4B seen = stage().pixelAt(x, stage().height() / 2);
        EXPECT_NEAR(seen.r, 128, 2) << "column " << x;
    }
}
