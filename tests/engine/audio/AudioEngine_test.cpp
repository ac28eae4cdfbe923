/** @file AudioEngine_test.cpp Ids, per-id settings, pause-all and finish timing on the silent
 * backend, and one real playback through SDL2_mixer on SDL's dummy driver. */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/audio/AudioTestSounds.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/SoundDuration.h"

namespace {

using engine::AudioEngine;
using engine::AudioState;
using moonfable::test::SilentAudioBackend;
using moonfable::test::SilentAudioOp;

// Drives an AudioEngine through a Scheduler and checks both what the engine reports and what
// reached its backend. Most tests use a silent backend whose clock moves with the stepped frames,
// so half a second of sound passes without waiting and finish times can be checked to within one
// frame. The tones are real files generated once for the suite, while scheduler, backend and
// engine are new for each test. The last two tests build their own engine on the SDL mixer backend
// and feed it measured wall-clock time instead.
constexpr float kStep = 0.01f;  // seconds per stepped frame

class AudioEngineTest : public ::testing::Test {
protected:
    // Making a tone runs external tools, so it happens once per suite. makeTone returns an empty
    // path on failure, which SetUp checks before each test.
    static void SetUpTestSuite() {
        s_dir = audio_test::makeTempDir();
        s_half = audio_test::makeTone(s_dir, "half.mp3", 0.5);
        s_second = audio_test::makeTone(s_dir, "second.wav", 1.0);
        s_quarter = audio_test::makeTone(s_dir, "quarter.wav", 0.25);
    }
    static void TearDownTestSuite() { audio_test::removeTempDir(); }

    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with m_audio still null.
        ASSERT_FALSE(s_half.empty() || s_second.empty() || s_quarter.empty()) << "sox or lame missing";
        auto backend = std::make_unique<SilentAudioBackend>();
        // The raw pointer is taken before the move empties backend. The engine receives ownership,
        // so m_silent is only usable while m_audio lives.
        m_silent = backend.get();
        m_audio = std::make_unique<AudioEngine>(m_scheduler, std::move(backend));
    }

    // Adding 0.5 before the cast rounds to the nearest whole frame: 0.15 s becomes 15.5, cut to 15
    // frames. Without it, a quotient just below a whole number would lose a frame.
    void step(double seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5); i < n; ++i) m_scheduler.update(kStep);
    }

    static std::string s_dir, s_half, s_second, s_quarter;
    // Declared before m_audio, so it is destroyed after it: the engine was given this scheduler
    // and must not outlive it.
    engine::Scheduler m_scheduler;
    SilentAudioBackend* m_silent = nullptr;
    std::unique_ptr<AudioEngine> m_audio;
};
std::string AudioEngineTest::s_dir, AudioEngineTest::s_half, AudioEngineTest::s_second,
    AudioEngineTest::s_quarter;

TEST_F(AudioEngineTest, FinishCallbackFiresOnceAtTheFilesDuration) {
    for (const std::string& file : {s_half, s_quarter, s_second}) {
        SCOPED_TRACE(file);
        // The backend's clock keeps running across the loop, so each file is timed from its own
        // start rather than from zero.
        const double startedAt = m_silent->now();
        const int id = m_audio->play(file);
        ASSERT_GE(id, 0);
        const double expected = *moonfable::test::readSoundDuration(file);
        int calls = 0;
        double firedAt = -1.0;
        m_audio->setFinishCallback(id, [&](int finishedId, const std::string& finishedFile) {
            ++calls;
            firedAt = m_silent->now() - startedAt;
            EXPECT_EQ(finishedId, id);
            EXPECT_EQ(finishedFile, file);
        });
        // Runs a full second past the end so that a second call would be counted.
        step(expected + 1.0);
        EXPECT_EQ(calls, 1);
        EXPECT_GE(firedAt, expected - 1e-6);
        // The callback may come up to one frame late, since time moves in steps: a sound of 0.5 s
        // has to fire between 0.5 and 0.51 s. The 1e-6 absorbs rounding in the summed steps.
        EXPECT_LT(firedAt, expected + kStep + 1e-6);
        EXPECT_EQ(m_audio->getState(id), AudioState::None);
    }
}

TEST_F(AudioEngineTest, VolumeAndLoopingChangeOnlyTheIdAskedFor) {
    // All three voices play the same file, which shows that volume and looping belong to the id
    // and not to the file.
    const int a = m_audio->play(s_quarter);
    const int b = m_audio->play(s_quarter, false, 0.8f);
    const int c = m_audio->play(s_quarter);
    m_audio->setVolume(b, 0.3f);
    m_audio->setLoop(a, true);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(a), 1.0f);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(b), 0.3f);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(c), 1.0f);
    EXPECT_FLOAT_EQ(m_audio->getVolume(b), 0.3f);
    EXPECT_TRUE(m_audio->isLoop(a));
    EXPECT_FALSE(m_audio->isLoop(b));

    step(1.0);  // four passes of the looping one
    EXPECT_EQ(m_audio->getState(a), AudioState::Playing);
    EXPECT_EQ(m_audio->getState(b), AudioState::None);
    EXPECT_EQ(m_audio->getState(c), AudioState::None);

    // Turning the loop off lets the current pass end, then the voice finishes.
    bool finished = false;
    m_audio->setFinishCallback(a, [&](int, const std::string&) { finished = true; });
    // The loop has run for 1.0 s, four passes of 0.25 s, so the fifth ends at 1.25 s. Looping is
    // turned off at 1.1 s, the voice still plays at 1.2 s, and it has finished by 1.3 s.
    step(0.1);
    m_audio->setLoop(a, false);
    step(0.1);
    EXPECT_FALSE(finished);
    step(0.1);
    EXPECT_TRUE(finished);

    m_audio->setVolume(b, 0.9f);  // stale ids are ignored
    // The single call is the 0.3 set on b while it played. Volumes given to play travel with the
    // start, and the 0.9 for the finished id never reaches the backend.
    EXPECT_EQ(m_silent->callsOf(SilentAudioOp::SetVolume).size(), 1u);
}

// The limits hold on both ways in: 3.0 passed to play becomes 1.0, and -0.5 passed to setVolume
// becomes 0.0.
TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    const int id = m_audio->play(s_second, false, 3.0f);
    EXPECT_FLOAT_EQ(m_audio->getVolume(id), 1.0f);
    m_audio->setVolume(id, -0.5f);
    EXPECT_FLOAT_EQ(m_silent->volumeOf(id), 0.0f);
}

TEST_F(AudioEngineTest, PauseAllHoldsFinishCallbacksUntilResumeAll) {
    int finished = 0;
    const int id = m_audio->play(s_half);
    m_audio->setFinishCallback(id, [&](int, const std::string&) { ++finished; });
    step(0.3);
    m_audio->pauseAll();
    EXPECT_EQ(m_audio->getState(id), AudioState::Paused);
    step(2.0);
    EXPECT_EQ(finished, 0);
    m_audio->resumeAll();
    EXPECT_EQ(m_audio->getState(id), AudioState::Playing);
    // Only unpaused time counts: 0.3 s before the pause plus 0.15 s makes 0.45 s of a 0.5 s sound,
    // so nothing fires yet. The next 0.1 s brings it to 0.55 s and past the end. The 2 s spent
    // paused add nothing.
    step(0.15);
    EXPECT_EQ(finished, 0);
    step(0.1);
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioEngineTest, ASoundPausedByItselfStaysPausedThroughResumeAll) {
    const int own = m_audio->play(s_second);
    const int other = m_audio->play(s_second);
    m_audio->pause(own);
    // One sound is already paused when pauseAll arrives. resumeAll may wake only those that
    // pauseAll itself paused, so the engine has to tell the two kinds of pause apart.
    m_audio->pauseAll();
    m_audio->resumeAll();
    EXPECT_EQ(m_audio->getState(own), AudioState::Paused);
    EXPECT_EQ(m_audio->getState(other), AudioState::Playing);
    m_audio->resume(own);
    EXPECT_EQ(m_audio->getState(own), AudioState::Playing);
}

TEST_F(AudioEngineTest, StoppedSoundsGiveNoCallbackAndTheirIdsAreNeverReused) {
    bool called = false;
    const int first = m_audio->play(s_quarter);
    m_audio->setFinishCallback(first, [&](int, const std::string&) { called = true; });
    m_audio->stop(first);
    // Twice the length of the tone, so a callback left behind by stop would have fired by now.
    step(0.5);
    EXPECT_FALSE(called);
    const int second = m_audio->play(s_quarter);
    EXPECT_NE(second, first);
    m_audio->stop(first);  // stale: must not touch the new sound
    EXPECT_EQ(m_audio->getState(second), AudioState::Playing);
    m_audio->stopAll();
    EXPECT_EQ(m_audio->getPlayingCount(), 0);
    // Asks the backend too, because an engine that merely forgot its ids would also report a count
    // of zero.
    EXPECT_TRUE(m_silent->activeIds().empty());
}

TEST_F(AudioEngineTest, ThirtyTwoEffectsAndAMusicPlayTogether) {
    std::vector<int> ids;
    int finished = 0;
    for (int i = 0; i < 32; ++i) {
        ids.push_back(m_audio->play(s_quarter));
        ASSERT_GE(ids.back(), 0);
        m_audio->setFinishCallback(ids.back(), [&](int, const std::string&) { ++finished; });
    }
    const int music = m_audio->playMusic(s_second, true);
    ASSERT_GE(music, 0);
    EXPECT_EQ(m_silent->activeIds().size(), 33u);
    // Passes the 0.25 s end of every effect, while the looping music goes on. Each effect has its
    // own callback, so a total of 32 means none was lost or called twice.
    step(0.3);
    EXPECT_EQ(finished, 32);
    EXPECT_EQ(m_audio->getState(music), AudioState::Playing);
}

TEST_F(AudioEngineTest, ANewMusicStopsTheOldOne) {
    const int first = m_audio->playMusic(s_second, true);
    const int second = m_audio->playMusic(s_half);
    EXPECT_EQ(m_audio->getState(first), AudioState::None);
    EXPECT_EQ(m_silent->activeIds(), std::vector<int>{second});
    const auto stops = m_silent->callsOf(SilentAudioOp::Stop);
    // Exactly one stop, sent to the old music as a music voice; the new one must not be touched by
    // the change.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, first);
    EXPECT_EQ(stops[0].kind, engine::VoiceKind::Music);
}

TEST_F(AudioEngineTest, AFinishCallbackMayStartTheNextSound) {
    int chained = AudioEngine::kInvalidId;
    const int first = m_audio->play(s_quarter);
    m_audio->setFinishCallback(first, [&](int, const std::string&) { chained = m_audio->play(s_quarter); });
    // The first sound ends at about 0.25 s and its callback calls play while the engine is still
    // handling that finish. At 0.3 s the new sound is only some 0.05 s in, so it must still be
    // playing.
    step(0.3);
    ASSERT_GE(chained, 0);
    EXPECT_EQ(m_audio->getState(chained), AudioState::Playing);
}

TEST_F(AudioEngineTest, UncacheStopsThatFilesSoundsOnly) {
    const int a = m_audio->play(s_quarter);
    const int b = m_audio->play(s_second);
    // Dropping a file from the cache also ends the voices that use it, while sounds of other files
    // keep both their voice and their cache entry.
    m_audio->uncache(s_quarter);
    EXPECT_EQ(m_audio->getState(a), AudioState::None);
    EXPECT_EQ(m_audio->getState(b), AudioState::Playing);
    EXPECT_FALSE(m_silent->isCached(s_quarter));
    EXPECT_TRUE(m_silent->isCached(s_second));
    m_audio->uncacheAll();
    EXPECT_EQ(m_audio->getPlayingCount(), 0);
    EXPECT_FALSE(m_silent->isCached(s_second));
}

TEST_F(AudioEngineTest, UnplayableFilesGiveMinusOne) {
    EXPECT_EQ(m_audio->play(""), AudioEngine::kInvalidId);
    EXPECT_EQ(m_audio->play(s_dir + "/missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_EQ(m_audio->playMusic(s_dir + "/missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_FALSE(m_audio->preload(s_dir + "/missing.mp3"));
    EXPECT_TRUE(m_audio->preload(s_half));
    // Covers the failed plays and the successful preload alike: neither may leave a playing sound
    // behind.
    EXPECT_EQ(m_audio->getPlayingCount(), 0);
}

TEST_F(AudioEngineTest, TheRecordKeepsEveryCallWithItsTime) {
    const int id = m_audio->play(s_second, false, 0.5f);
    step(0.2);
    m_audio->pause(id);
    m_audio->setVolume(id, 0.25f);
    step(0.1);
    m_audio->resume(id);
    m_audio->stop(id);
    const auto& calls = m_silent->calls();
    const SilentAudioOp expected[] = {SilentAudioOp::Start, SilentAudioOp::Pause, SilentAudioOp::SetVolume,
                                      SilentAudioOp::Resume, SilentAudioOp::Stop};
    // Fatal because the loop below indexes expected by the position in calls; the two must be of
    // equal length first.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i]) << i;
        EXPECT_EQ(calls[i].id, id);
        EXPECT_EQ(calls[i].file, s_second);
    }
    EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
    // Times are on the backend's clock: the pause comes after 0.2 s of steps and the resume 0.1 s
    // later. The tolerance covers the rounding of adding up float steps.
    EXPECT_NEAR(calls[1].time, 0.2, 1e-4);
    EXPECT_FLOAT_EQ(calls[2].volume, 0.25f);
    EXPECT_NEAR(calls[3].time, 0.3, 1e-4);
}

/// Real mixing on SDL's dummy driver: it consumes samples in real time, so this waits ~0.5 s.
void playToTheEndThroughSdlMixer(const std::string& file, bool asMusic) {
    // Set before the backend exists, because SDL reads the variable when it opens audio. The final
    // 0 keeps a driver that the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Scheduler scheduler;
    AudioEngine audio(scheduler, std::make_unique<engine::SdlMixerAudioBackend>());
    const int id = asMusic ? audio.playMusic(file) : audio.play(file);
    ASSERT_GE(id, 0);
    bool finished = false;
    audio.setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    // The five-second limit turns a callback that never comes into a failed check rather than a
    // hanging test.
    while (!finished && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = std::chrono::steady_clock::now();
        // Passes the time really elapsed, since a sleep of 10 ms can last longer on a busy machine
        // and fixed steps would then fall behind the mixer.
        scheduler.update(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(finished);
    // A mixer that ends at once (or never) would fail here; the bound is loose for busy machines.
    EXPECT_GT(took, 0.3);
    EXPECT_EQ(audio.getState(id), AudioState::None);
}

// Uses the fixture only for its tone; the silent engine from SetUp stays idle. This one goes
// through play and the next through playMusic, so both kinds of voice are seen to report their
// end.
TEST_F(AudioEngineTest, SdlMixerPlaysAShortMp3EffectToItsEnd) {
    playToTheEndThroughSdlMixer(s_half, false);
}
TEST_F(AudioEngineTest, SdlMixerStreamsAShortMp3MusicToItsEnd) {
    playToTheEndThroughSdlMixer(s_half, true);
}

}  // namespace
