/** @file TextureCache_test.cpp Pictures decoded off the main thread arrive as cached textures. */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/BackgroundWorker.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

namespace {

// Checks background picture loading by hand-finishing or cancelling the worker's ticket, so no
// test depends on timing. Setup writes a real PNG into a fresh temporary directory and teardown
// removes that directory. A request made with a path gives back a ticket. Finishing that ticket
// runs the callback with the texture, or with null when the picture can't be loaded, while a
// cancelled ticket leaves both the callback and the cache untouched.
class TextureCacheAsyncTest : public moonfable::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Must be a writable array, since mkdtemp overwrites the X characters in place with the
        // name it made.
        char pattern[] = "/tmp/moonfable-texcache-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_file = std::string(pattern) + "/picture.png";
        // Width and height differ, so a swapped pair would fail the size checks.
        engine::Image* image = moonfable::test::paintedImage(40, 30, [](int x, int) {
            return x < 20 ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(0, 0, 255, 255);
        });
        ASSERT_TRUE(image->saveToFile(m_file));
    }
    void TearDown() override {
        // With the error code overload, a failed removal is ignored and can't turn a passing test
        // red.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(m_file).parent_path(), ignored);
    }
    engine::TextureCache& cache() { return engine::Stage::sharedInstance().getTextureCache(); }
    std::string m_file;
};

TEST_F(TextureCacheAsyncTest, APictureDecodedOnTheWorkerIsUploadedAndCached) {
    engine::Texture2D* arrived = nullptr;
    int calls = 0;
    const auto ticket = cache().addImageAsync(m_file, [&](engine::Texture2D* texture) {
        arrived = texture;
        ++calls;
    });
    ASSERT_NE(ticket, engine::BackgroundWorker::kNoTicket);
    EXPECT_TRUE(engine::BackgroundWorker::sharedInstance().finishNow(ticket));
    // No stage step lies between, so finishNow has to run the callback before it returns.
    ASSERT_EQ(calls, 1);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->getPixelsWide(), 40);
    EXPECT_EQ(arrived->getPixelsHigh(), 30);
    EXPECT_EQ(cache().getTextureForKey(m_file), arrived);

    // Cached now: the next request is answered at once.
    engine::Texture2D* again = nullptr;
    // No ticket means nothing was queued; the callback has already run inside this call.
    EXPECT_EQ(cache().addImageAsync(m_file, [&](engine::Texture2D* texture) { again = texture; }),
              engine::BackgroundWorker::kNoTicket);
    EXPECT_EQ(again, arrived);
    cache().removeTextureForKey(m_file);
}

TEST_F(TextureCacheAsyncTest, AMissingPictureArrivesAsNothingAndACancelledOneNeverArrives) {
    int missingCalls = 0;
    // A non-null marker, never dereferenced, so the null check below proves the callback really
    // passed null.
    engine::Texture2D* missing = reinterpret_cast<engine::Texture2D*>(1);
    const auto lost = cache().addImageAsync("no_such_picture.png", [&](engine::Texture2D* texture) {
        missing = texture;
        ++missingCalls;
    });
    // True even though the file doesn't exist: it tells that the ticket was finished, not that a
    // picture was found.
    EXPECT_TRUE(engine::BackgroundWorker::sharedInstance().finishNow(lost));
    EXPECT_EQ(missingCalls, 1);
    EXPECT_EQ(missing, nullptr);

    bool called = false;
    const auto cancelled = cache().addImageAsync(m_file, [&](engine::Texture2D*) { called = true; });
    engine::BackgroundWorker::sharedInstance().cancel(cancelled);
    // Gives a late delivery frames to show up in; without them the flag would be false merely
    // because nothing had run.
    stage().step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(cache().getTextureForKey(m_file), nullptr);
}

}  // namespace
