/** @file SoundAssets_test.cpp The generated sounds decode, are audible, fit their roles and repeat exactly.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "KORVA/sound/KORVA_AudioEngine.h"

namespace fs = std::filesystem;

namespace {

// Paths are built by appending "/" and a name, and the regeneration test takes this path's parent
// to reach tools/assetgen. The directory therefore has to come without a trailing slash, since
// parent_path() of "a/b/" is "a/b" and not "a".
const std::string kAssets = MOONFABLE_ASSETS_DIR;

/// How long each sound may last, from how the game uses it (seconds).
struct SoundRole {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// Names carry no extension and both bounds are inclusive. The number of rows also feeds the
// minimum file count in the regeneration test, so a new row needs its mp3 among the assets.
const SoundRole kRoles[] = {
    {"maintheme", 30.0, 120.0},      // looped background music
    {"logoSoundTrack", 2.0, 6.0},    // under the logo animation
    {"happy_win_long", 17.0, 40.0},  // stopped after the last balloon wave, up to 16.5 s in
    {"transition", 0.9, 1.6},        // the curtains close in 1.01 s
    {"tap2_fase1", 0.02, 0.2},       // button press feedback lasts 0.05 s
    {"tap2_fase2", 0.02, 0.2},       // release feedback lasts 0.1 s
    {"piecetap", 0.05, 0.3},
    {"servicebell", 0.5, 2.0},
    {"ding", 0.3, 2.0},
    {"ding2", 0.3, 2.0},
    {"pop", 0.05, 0.3},   // pop-up choices open 0.1 s apart
    {"boing", 0.3, 1.2},  // panels spring in over 1.0 s
    {"wow", 0.5, 2.5},
    {"applausi", 1.5, 5.0},
    {"balloon_pop_1", 0.1, 0.6},
    {"balloon_pop_2", 0.1, 0.6},
    {"balloon_pop_3", 0.1, 0.6},
    {"balloon_deflating_1", 0.6, 2.5},
    {"balloon_deflating_2", 0.6, 2.5},
    {"balloon_deflating_3", 0.6, 2.5},
    {"cunetta_up_0", 0.05, 0.5},  // menu buttons pop up 0.15 s apart
    {"cunetta_up_1", 0.05, 0.5},
    {"cunetta_up_2", 0.05, 0.5},
    {"cunetta_up_3", 0.05, 0.5},
    {"strega_volante", 2.5, 4.0},  // the witch flies for 3 s
    {"vento", 2.5, 4.0},           // the clouds drift for 3 s
    {"porta", 0.8, 3.0},
    {"toctoc_dindon", 0.8, 3.0},
    {"serpente", 2.5, 4.0},  // the spider goes down and up in 3 s
    {"cucu", 3.0, 5.5},      // the monster shows at 2.55 s, for 2.5 s
    {"zucca_buona", 0.4, 2.0},
    {"zucca_grr", 0.4, 2.0},
    {"mano_giu", 0.4, 2.0},
    {"leccalecca", 2.8, 4.0},   // the lollipop spins for 3.2 s
    {"pipistrelli", 2.5, 4.0},  // the bats grow and shrink over 3 s
    {"sole", 0.5, 2.0},
};

// Floor for the picture loops: without it, absent pictures would leave those loops with nothing to
// check and the tests would pass.
constexpr int kMinPictures = 8;

// Opens the mixer once for the whole suite. Decoding converts each file to the format of the
// opened device, so tests that load sounds need this fixture and measure lengths with the byte
// rate it stores.
class Mixer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before SDL_Init, which reads the variable. The final 0 keeps a driver
        // already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        // The device may settle on another rate or channel count than requested, so the byte rate
        // comes from what was really opened. The sample format must match exactly because the
        // tests read the buffers as Sint16. At 44100 Hz stereo the rate is 44100 * 2 * 2 = 176400
        // bytes per second.
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        ASSERT_EQ(format, AUDIO_S16SYS);
        s_bytesPerSecond = double(frequency) * channels * 2;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    struct Decoded {
        bool ok = false;
        double seconds = 0.0;
        double peak = 0.0;  ///< loudest sample, 1.0 = full scale
    };

    // The chunk holds decoded samples, not mp3 data, so its byte length gives the duration: 352800
    // bytes at 176400 per second is 2.0 s. A file that fails to load returns ok = false with zero
    // values, and the caller reports the mixer's error.
    static Decoded decode(const std::string& path) {
        Decoded d;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return d;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        int peak = 0;
        // Widening to int first lets -32768 become 32768, which does not fit in a Sint16. The
        // samples of all channels are interleaved, so one pass covers them all.
        for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        d = {true, chunk->alen / s_bytesPerSecond, peak / 32768.0};
        Mix_FreeChunk(chunk);
        return d;
    }

    // Ten pictures give 0 to 9, while five still give 0 to 7, so a tune missing below the floor
    // shows up as a decoding failure.
    static std::vector<int> pictureNumbers() {
        // As many picture sounds as pictures: the pictures are n.png from 0 without gaps.
        int count = 0;
        while (fs::exists(kAssets + "/" + std::to_string(count) + ".png")) ++count;
        std::vector<int> numbers;
        for (int n = 0; n < std::max(count, kMinPictures); ++n) numbers.push_back(n);
        return numbers;
    }

    static double s_bytesPerSecond;
};

double Mixer::s_bytesPerSecond = 0.0;

// A file that cannot be opened yields an empty string, so callers first decode the file or check
// the exit status of the command that wrote it.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(Mixer, EveryNamedSoundDecodesAudiblyWithTheLengthOfItsRole) {
    for (const SoundRole& role : kRoles) {
        const Decoded d = decode(kAssets + "/" + role.name + ".mp3");
        ASSERT_TRUE(d.ok) << role.name << ".mp3: " << Mix_GetError();
        EXPECT_GE(d.seconds, role.minSeconds) << role.name;
        EXPECT_LE(d.seconds, role.maxSeconds) << role.name;
        EXPECT_GT(d.peak, 0.5) << role.name << " is nearly silent";
        // The limit falls just under full scale: a peak sample of 32735 passes and 32736 fails.
        EXPECT_LT(d.peak, 0.999) << role.name << " clips";
    }
}

TEST_F(Mixer, EveryPictureHasItsOwnShortTune) {
    std::vector<std::string> seen;
    for (const int n : pictureNumbers()) {
        const std::string path = kAssets + "/" + std::to_string(n) + ".mp3";
        const Decoded d = decode(path);
        ASSERT_TRUE(d.ok) << path << ": " << Mix_GetError();
        EXPECT_GE(d.seconds, 1.0) << path;
        EXPECT_LE(d.seconds, 4.5) << path;
        EXPECT_GT(d.peak, 0.5) << path;
        const std::string bytes = readAll(path);
        for (const std::string& other : seen) EXPECT_NE(bytes, other) << path << " repeats an earlier tune";
        seen.push_back(bytes);
    }
}

TEST_F(Mixer, ThemeStreamsAsMusicForAtLeastHalfAMinute) {
    Mix_Music* music = Mix_LoadMUS((kAssets + "/maintheme.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    EXPECT_GE(Mix_MusicDuration(music), 30.0);
    // -1 repeats endlessly, so the music cannot run out before the next check.
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

TEST_F(Mixer, ThemeLoopsWithoutAGapOrAClick) {
    Mix_Chunk* chunk = Mix_LoadWAV((kAssets + "/maintheme.mp3").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
    // One frame is four bytes, so s[2 * i] is the left sample of frame i; the checks below follow
    // that channel only.
    const size_t frames = chunk->alen / 4;  // 16-bit stereo
    ASSERT_GT(frames, 1000u);
    size_t silent = 0;
    while (silent < frames && s[2 * silent] == 0) ++silent;
    // 44 frames are about 1 ms at 44100 Hz.
    EXPECT_LT(silent, 44u) << "the loop would start with a gap";
    // The jump from the last frame to the first is judged against the steepest step inside the
    // theme itself: with a largest step of 3000, a jump of 2500 passes and 3500 fails.
    int largestStep = 0;
    for (size_t i = 1; i < frames; ++i)
        largestStep = std::max(largestStep, std::abs(s[2 * i] - s[2 * i - 2]));
    EXPECT_LE(std::abs(s[0] - s[2 * frames - 2]), largestStep) << "the jump back to the start clicks";
    Mix_FreeChunk(chunk);
}

TEST(SoundGeneration, SecondRunGivesTheSameBytes) {
    // Renders every sound again with the build's own synthesiser and compares with the assets.
    const fs::path synth = fs::path(kAssets).parent_path() / "tools/assetgen/moonfable_audiosynth";
    const fs::path script =
        fs::path(MOONFABLE_TEST_FIXTURES).parent_path().parent_path() / "tools/assetgen/audio/make-sound.sh";
    ASSERT_TRUE(fs::exists(synth)) << synth;
    ASSERT_TRUE(fs::exists(script)) << script;
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path work = fs::temp_directory_path() / ("moonfable-sounds-" + std::to_string(getpid()));
    fs::create_directories(work);

    // Listing the directory also covers the picture tunes and any sound without a role.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kAssets))
        if (entry.path().extension() == ".mp3") names.push_back(entry.path().stem().string());
    ASSERT_GE(names.size(), std::size(kRoles) + kMinPictures);

    // Four at a time: the build machine is shared.
    constexpr size_t kParallel = 4;
    std::vector<int> status(names.size(), -1);
    for (size_t first = 0; first < names.size(); first += kParallel) {
        std::vector<std::future<int>> batch;
        for (size_t i = first; i < std::min(names.size(), first + kParallel); ++i) {
            // The quotes keep a path with spaces as one argument; a path containing a single quote
            // would break the command.
            const std::string command = "'" + script.string() + "' '" + synth.string() + "' '" + names[i] +
                                        "' '" + (work / (names[i] + ".mp3")).string() + "' '" +
                                        (work / "tmp").string() + "'";
            // The async policy starts each command on its own thread at once, and the string is
            // captured by value because it ends with this loop pass.
            batch.push_back(
                std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
        }
        // get() blocks, so a batch finishes before the next begins. With first = 4 and k = 2 the
        // result belongs to names[6].
        for (size_t k = 0; k < batch.size(); ++k) status[first + k] = batch[k].get();
    }
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(status[i], 0) << names[i];
        EXPECT_EQ(readAll((work / (names[i] + ".mp3")).string()), readAll(kAssets + "/" + names[i] + ".mp3"))
            << names[i] << ".mp3 differs between two runs";
    }
    // A failed assertion above returns before this line and leaves the rendered files in place.
    fs::remove_all(work);
}

TEST_F(Mixer, EveryCelebrationSoundAtOnceStaysUnderMinusOneDbfsInTheGamesMix) {
    // The finished puzzle's sounds, all started in the same instant at the game's effects level
    // (the music is ducked to nothing meanwhile): the loudest moment a celebration can have.
    const char* const kCelebration[] = {"happy_win_long",
                                        "wow",
                                        "applausi",
                                        "piecetap",
                                        "balloon_pop_1",
                                        "balloon_pop_2",
                                        "balloon_pop_3",
                                        "balloon_deflating_1",
                                        "balloon_deflating_2",
                                        "balloon_deflating_3",
                                        "ding",
                                        "ding2"};
    std::vector<double> together;
    // Sums into doubles, which do not clip, so a mix above full scale keeps its true peak. Shorter
    // mixes are extended with silence. A failed assertion leaves only this lambda, not the test.
    const auto add = [](const std::string& path, std::vector<double>& into) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t count = chunk->alen / 2;
        if (into.size() < count) into.resize(count, 0.0);
        for (size_t i = 0; i < count; ++i) into[i] += samples[i] / 32768.0 * KORVA_AudioEngine::kEffectsMix;
        Mix_FreeChunk(chunk);
    };
    for (const char* name : kCelebration) add(kAssets + "/" + name + ".mp3", together);
    // -1 dBFS as a linear level, about 0.891.
    const double limit = std::pow(10.0, -1.0 / 20.0);
    for (const int n : pictureNumbers()) {
        // Each picture starts from a fresh copy, so its tune is added to the common sounds alone
        // and not to earlier tunes.
        std::vector<double> withTune = together;
        add(kAssets + "/" + std::to_string(n) + ".mp3", withTune);
        double peak = 0.0;
        for (const double s : withTune) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, limit) << "picture " << n << ": peak " << 20.0 * std::log10(peak) << " dBFS";
    }
}
