/** @file KORVA_AudioEngine_test.cpp The effects switch, re-levelling and the single music, read
 * from the silent backend's record under the shared engine, with the real settings file. */
#include "KORVA/sound/KORVA_AudioEngine.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/stage/Stage.h"
#include "tests/engine/audio/AudioTestSounds.h"
#include "tests/harness/SilentAudioBackend.h"

namespace {

using moonfable::test::SilentAudioCall;
using moonfable::test::SilentAudioOp;

// Drives the shared KORVA_AudioEngine and compares the ids and levels it reports with what a
// silent backend recorded. For each test SetUp installs a new backend under engine::AudioEngine
// and resets the façade, because the façade and its levels outlive a single test. The tests then
// play sounds, move time forward through step() and read the backend's calls. The effects and
// music switches are flipped in the key-value store, where the façade finds them at the next play
// call.
constexpr float kStep = 0.01f;

class KorvaAudioEngineTest : public ::testing::Test {
protected:
    // The tones are made once for the suite. Their lengths matter to the tests: the steps are
    // chosen around 0.25 s for the short one, 2 s for the long one and 1 s for the theme.
    static void SetUpTestSuite() {
        s_dir = audio_test::makeTempDir();
        s_short = audio_test::makeTone(s_dir, "pop.mp3", 0.25);
        s_long = audio_test::makeTone(s_dir, "happy_win_long.mp3", 2.0);
        s_theme = audio_test::makeTone(s_dir, "maintheme.mp3", 1.0);
    }
    static void TearDownTestSuite() { audio_test::removeTempDir(); }

    void SetUp() override {
        // A failed tone leaves an empty path. The fatal check ends SetUp here, and the test body
        // is then skipped.
        ASSERT_FALSE(s_short.empty() || s_long.empty() || s_theme.empty()) << "sox or lame missing";
        // The writable path is set before the default settings path is asked for. The folder is
        // shared by the suite, so switches left by an earlier test are removed and both sounds
        // start switched on.
        engine::FileUtils::sharedInstance().setWritablePath(s_dir);
        store().load(engine::KeyValueStore::defaultFilePath());
        store().removeKey("SFX_DISABLED");
        store().removeKey("MUSIC_DISABLED");
        auto backend = std::make_unique<moonfable::test::SilentAudioBackend>();
        // Taken before the move, since the unique_ptr is null afterwards. The engine owns the
        // backend; this pointer only borrows it.
        m_silent = backend.get();
        engine::AudioEngine::sharedInstance().setBackend(std::move(backend));
        // The façade lives for the whole run: bring it back to its start-up levels.
        sound()->stopAllEffects();
        sound()->setEffectsVolume(1.0f);
        // TheMusicLoopsWhenAsked counts on this 0.2 without setting it again.
        sound()->setBackgroundMusicVolume(0.2f);
        // Drops whatever the reset itself recorded, so a test sees just its own calls.
        m_silent->clearCalls();
    }
    void TearDown() override {
        sound()->stopAllEffects();
        engine::AudioEngine::sharedInstance().end();
        engine::FileUtils::sharedInstance().setWritablePath("");
    }

    static KORVA_AudioEngine* sound() { return KORVA_AudioEngine::sharedInstance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::sharedInstance(); }
    // Advances the shared scheduler in slices of 0.01 s, so sounds end without real waiting.
    // Adding 0.5 rounds to the nearest count, as plain truncation could lose a slice: 1.05 s
    // becomes 105 updates.
    static void step(double seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5); i < n; ++i) {
            engine::Stage::sharedInstance().getScheduler().update(kStep);
        }
    }

    static std::string s_dir, s_short, s_long, s_theme;
    moonfable::test::SilentAudioBackend* m_silent = nullptr;
};
std::string KorvaAudioEngineTest::s_dir, KorvaAudioEngineTest::s_short, KorvaAudioEngineTest::s_long,
    KorvaAudioEngineTest::s_theme;

TEST_F(KorvaAudioEngineTest, EffectsSwitchedOffPlayNothing) {
    // Started while effects are still on, so the list is not empty and the last check can show
    // that refused calls neither add an id nor remove one.
    const int playing = sound()->playEffect(s_long);
    store().setBoolForKey("SFX_DISABLED", true);
    m_silent->clearCalls();
    EXPECT_EQ(sound()->playEffect(s_short), -1);
    // The looping form goes through the same switch.
    EXPECT_EQ(sound()->playEffect(s_short, true), -1);
    EXPECT_TRUE(m_silent->calls().empty());
    EXPECT_EQ(sound()->getEffectIds(), std::vector<int>{playing});
}

TEST_F(KorvaAudioEngineTest, SwitchingEffectsOffLetsAPlayingEffectFinish) {
    const int id = sound()->playEffect(s_long);
    store().setBoolForKey("SFX_DISABLED", true);
    step(1.0);
    EXPECT_TRUE(m_silent->isActive(id));
    // 1.0 + 1.05 = 2.05 s, just past the end of the 2 s tone. The end must come from the backend
    // as a Finish, not from a stop caused by the switch.
    step(1.05);
    EXPECT_FALSE(m_silent->isActive(id));
    EXPECT_EQ(m_silent->callsOf(SilentAudioOp::Finish).size(), 1u);
    EXPECT_TRUE(sound()->getEffectIds().empty());  // its finish took it off the list
}

TEST_F(KorvaAudioEngineTest, EffectsVolumeRelevelsPlayingEffectsAndLaterOnes) {
    const int first = sound()->playEffect(s_long);
    const int second = sound()->playEffect(s_long);
    // heardEffectsVolume turns a stored level into the one the backend is given, mix included. A
    // stored 1.0 is heard as kEffectsMix, as the end of this test shows.
    const float ducked = sound()->heardEffectsVolume(0.0001f);
    sound()->setEffectsVolume(0.0001f);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(first), ducked);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(second), ducked);
    // Removes the volume calls made for the first two effects, so those counted below belong to
    // the third play.
    m_silent->clearCalls();
    const int third = sound()->playEffect(s_short);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(third), ducked);
    // Started at the stored level (never a first block at full level), then every listed effect
    // (the new one too) brought to it.
    const auto& calls = m_silent->calls();
    // One Start and three SetVolume calls, one for each listed effect.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].op, SilentAudioOp::Start);
    EXPECT_FLOAT_EQ(calls[0].volume, ducked);
    std::vector<int> relevelled;
    for (const SilentAudioCall& call : m_silent->callsOf(SilentAudioOp::SetVolume))
        relevelled.push_back(call.id);
    // The order is that of the list, which is the order of playing; the new effect is already in
    // it when the levels are sent.
    EXPECT_EQ(relevelled, (std::vector<int>{first, second, third}));
    sound()->setEffectsVolume(1.0f);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(first), KORVA_AudioEngine::kEffectsMix);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(third), KORVA_AudioEngine::kEffectsMix);
}

TEST_F(KorvaAudioEngineTest, OnlyOneMusicPlaysAndItKeepsTheStoredVolume) {
    sound()->setBackgroundMusicVolume(0.1f);  // no music yet: only stored
    EXPECT_TRUE(m_silent->calls().empty());
    const int first = sound()->playBackgroundMusic(s_theme, true);
    // The level set before any music existed is applied at the start: the stored 0.1 times the
    // music mix.
    EXPECT_FLOAT_EQ(m_silent->volumeOf(first), 0.1f * KORVA_AudioEngine::kMusicMix);
    // Starting a second music stops the first, looping or not, and getMusicId() moves on to the
    // new id.
    const int second = sound()->playBackgroundMusic(s_long, false);
    EXPECT_EQ(sound()->getMusicId(), second);
    EXPECT_EQ(m_silent->activeIds(), std::vector<int>{second});
    const auto stops = m_silent->callsOf(SilentAudioOp::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, first);

    // 3 s outlasts the 2 s tone, which was started without looping.
    step(3.0);  // the looping theme would still play; the theme was stopped, the second has ended
    EXPECT_TRUE(m_silent->activeIds().empty());
    sound()->stopBackgroundMusic();
    EXPECT_EQ(sound()->getMusicId(), second);  // kept, stale, harmless
}

TEST_F(KorvaAudioEngineTest, TheMusicLoopsWhenAsked) {
    const int id = sound()->playBackgroundMusic(s_theme, true);
    // 2.5 s is past two ends of the 1 s theme, so it can be active only by repeating.
    step(2.5);
    EXPECT_TRUE(m_silent->isActive(id));
    EXPECT_FLOAT_EQ(m_silent->volumeOf(id), 0.2f * KORVA_AudioEngine::kMusicMix);
    sound()->stopBackgroundMusic();
    EXPECT_FALSE(m_silent->isActive(id));
}

TEST_F(KorvaAudioEngineTest, StoppingEffectsKeepsTheListInStep) {
    const int a = sound()->playEffect(s_short);
    const int looping = sound()->playEffect(s_short, true);
    const int c = sound()->playEffect(s_long);
    // Twice the length of the short tone: the single play has ended, the looping one has started
    // over, and the 2 s tone is still running.
    step(0.5);  // a has finished; the looping one has not
    EXPECT_EQ(sound()->getEffectIds(), (std::vector<int>{looping, c}));
    m_silent->clearCalls();
    sound()->stopEffect(a);  // already finished: nothing changes
    EXPECT_TRUE(m_silent->calls().empty());
    EXPECT_EQ(sound()->getEffectIds(), (std::vector<int>{looping, c}));
    // Stopping a running effect takes its id off the list at once, with no step in between.
    sound()->stopEffect(c);
    EXPECT_EQ(sound()->getEffectIds(), std::vector<int>{looping});
    // The looping effect would not finish by itself, so this call has to end it and empty the
    // list.
    sound()->stopAllEffects();
    EXPECT_TRUE(sound()->getEffectIds().empty());
    EXPECT_TRUE(m_silent->activeIds().empty());
}

// A tune is music to the player: the music switch decides, whatever the effects switch says.
TEST_F(KorvaAudioEngineTest, ATunePlaysExactlyWhenTheMusicIsSwitchedOn) {
    struct Case {
        bool musicOff, effectsOff, plays;
    };
    // The columns are music off, effects off and plays; the last is the opposite of the first in
    // all four rows.
    const Case cases[] = {
        {false, false, true}, {true, false, false}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music off " << c.musicOff << ", effects off " << c.effectsOff);
        store().setBoolForKey("MUSIC_DISABLED", c.musicOff);
        store().setBoolForKey("SFX_DISABLED", c.effectsOff);
        m_silent->clearCalls();
        const int id = sound()->playTune(s_long);
        EXPECT_EQ(id != -1, c.plays);
        // The id alone is not enough: a refused tune must not reach the backend at all.
        EXPECT_EQ(m_silent->callsOf(SilentAudioOp::Start).size(), c.plays ? 1u : 0u);
        if (c.plays) {
            EXPECT_FLOAT_EQ(m_silent->volumeOf(id), KORVA_AudioEngine::kEffectsMix);
            // stopEffect takes a tune's id as well. Without it the 2 s tone would still be
            // sounding in the next row.
            sound()->stopEffect(id);
            EXPECT_FALSE(m_silent->isActive(id));
        }
        EXPECT_TRUE(sound()->getEffectIds().empty());
    }
}

// Muting the music for a measurement silences a tune; muting the effects does not.
TEST_F(KorvaAudioEngineTest, ATuneFollowsTheMusicMuteAndPanelsRelevelIt) {
    // Both play the same file at the same starting level, so a difference between them can only
    // come from how each was started.
    const int tune = sound()->playTune(s_long);
    const int effect = sound()->playEffect(s_long);
    sound()->muteEffects(true);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(tune), KORVA_AudioEngine::kEffectsMix);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(effect), 0.0f);
    // Lifted before the music is muted, so that one mute at a time is in force and the effect can
    // be seen back at its full mix.
    sound()->muteEffects(false);
    sound()->muteMusic(true);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(tune), 0.0f);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(effect), KORVA_AudioEngine::kEffectsMix);
    sound()->muteMusic(false);
    // The effects level reaches a running tune too, but the expected value comes from
    // heardTuneVolume rather than heardEffectsVolume.
    sound()->setEffectsVolume(0.0001f);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(tune), sound()->heardTuneVolume(0.0001f));
}

// A file that cannot be played gives the same -1 as a switched-off effect and leaves no id behind.
TEST_F(KorvaAudioEngineTest, UnplayableEffectsAreNotListed) {
    EXPECT_EQ(sound()->playEffect(s_dir + "/missing.mp3"), -1);
    EXPECT_TRUE(sound()->getEffectIds().empty());
}

TEST_F(KorvaAudioEngineTest, UnloadEffectDropsTheCachedFile) {
    sound()->playEffect(s_short);
    // Lets the 0.25 s tone finish first, so the file is unloaded when nothing is playing it.
    step(0.5);
    sound()->unloadEffect(s_short);
    const auto uncached = m_silent->callsOf(SilentAudioOp::Uncache);
    ASSERT_EQ(uncached.size(), 1u);
    EXPECT_EQ(uncached[0].file, s_short);
    EXPECT_FALSE(m_silent->isCached(s_short));
}

}  // namespace
