/** @file Executable_test.cpp The real `moonfable` executable as a player, a tester and a script start
 * it: its options, its exit statuses, and the demos' screenshots decoded from disk. */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "generated/BuildSettings.h"
#include "tests/harness/PhotoFiles.h"
#include "tests/harness/ScratchFolder.h"

// POSIX leaves it to the program to declare this. Handing it to the child is what makes the
// variables set by the tests, such as HOME and LD_DEBUG, reach the game.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// The default of -1 also stands for a start that failed and for death by a signal, so a comparison
// with an expected exit status fails in those cases too.
struct Outcome {
    int status = -1;  ///< the exit status; -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string and no error.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the executable with `args`, its output and errors caught in files of `folder`.
Outcome runGame(const ScratchFolder& folder, const std::vector<std::string>& args) {
    // The first word is the program itself, as argv expects.
    std::vector<std::string> words{MOONFABLE_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so words must not be changed from here until
    // the child has been started. posix_spawn finds the end of the list by the null pointer added
    // last.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Every run in one folder uses the same two files and truncates them, so the text is read into
    // the Outcome before the next run. With files instead of pipes, a child that prints a lot
    // cannot block while the test waits for it to end.
    const std::string outPath = folder.file("stdout.txt");
    const std::string errPath = folder.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    // Nothing was started, so there is no child to wait for. The caller sees status -1 and empty
    // texts.
    if (started != 0) return outcome;
    int status = 0;
    // A signal can interrupt the wait before the child has ended. Only that error is tried again;
    // any other ends the loop.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal, for instance after a crash, has no exit status and leaves -1 in
    // place.
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.out = readText(outPath);
    outcome.err = readText(errPath);
    return outcome;
}

bool knowsDemo(const ScratchFolder& folder, const std::string& name) {
    const std::string help = runGame(folder, {"--help"}).out;
    // The search starts at the list of demos, so an option of the same name does not count. Two
    // spaces before the name and one after it ask for a whole entry: "men" does not match the line
    // of "menu".
    const size_t demos = help.find("\nDemos:\n");
    return demos != std::string::npos && help.find("\n  " + name + " ", demos) != std::string::npos;
}

/// The PNGs a demo wrote, in the order it wrote them.
std::vector<std::string> screenshotsOf(const std::string& folder) {
    std::vector<std::string> shots;
    // Only the folder itself is read, not its subfolders, so recorded frames in "frames" do not
    // mix with the screenshots.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") shots.push_back(entry.path().string());
    }
    // Sorted by time of writing, because the names need not sort in the order of the demo's steps.
    std::sort(shots.begin(), shots.end(), [](const std::string& a, const std::string& b) {
        return fs::last_write_time(a) < fs::last_write_time(b);
    });
    return shots;
}

/// Distinct colours in a picture, counted on a grid: a blank or single-colour frame has one or two.
size_t coloursIn(const engine::Image& image) {
    std::set<uint32_t> colours;
    const uint8_t* data = image.getData();
    // Every seventh pixel of every seventh row is enough for a count: a 1024 by 768 frame gives
    // 147 times 110, or 16170 samples.
    for (int y = 0; y < image.getHeight(); y += 7) {
        for (int x = 0; x < image.getWidth(); x += 7) {
            const uint8_t* p = data + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
            // Packs the first three bytes into one number, so 255, 128, 0 becomes 0xFF8000. The
            // fourth byte is left out, so a difference in alpha alone does not make a new colour.
            colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
        }
    }
    return colours.size();
}

/// Share of pixels that differ between two pictures of one size.
double changedShare(const engine::Image& a, const engine::Image& b) {
    const size_t pixels = static_cast<size_t>(a.getWidth()) * a.getHeight();
    size_t changed = 0;
    for (size_t i = 0; i < pixels; ++i) {
        // A pixel counts once if any of its first three bytes differs, however slightly. The
        // fourth byte is ignored here as well.
        if (!std::equal(a.getData() + i * 4, a.getData() + i * 4 + 3, b.getData() + i * 4)) ++changed;
    }
    // Both counts become doubles first, as a division of integers would give 0 for every share
    // below one. A 1024 by 768 frame has 786432 pixels, so the threshold of 0.002 asks for about
    // 1573 changed ones.
    return static_cast<double>(changed) / static_cast<double>(pixels);
}

/// A scene a picture of which changed in fewer pixels than this did not change (a blinking star).
constexpr double kSceneChange = 0.002;
/// Fewer colours than this on a whole frame is a blank or a flat fill, not a page.
constexpr size_t kFewestColours = 16;

class ExecutableTest : public ::testing::Test {
protected:
    // Whatever a demo touches stays in the scratch folder: no window, no pictures in the real home.
    void SetUp() override {
        // The old values must be saved before they are overwritten below. The game runs as a child
        // with this process's environment, so the changes have to be made here.
        saveEnv("HOME", m_home);
        saveEnv("DISPLAY", m_display);
        saveEnv("WAYLAND_DISPLAY", m_wayland);
        ::setenv("HOME", m_folder.path().c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        restoreEnv("HOME", m_home);
        restoreEnv("DISPLAY", m_display);
        restoreEnv("WAYLAND_DISPLAY", m_wayland);
    }
    // A variable that is not set leaves the optional empty, which is different from one set to an
    // empty string. The value is copied at once because a later setenv may invalidate the pointer
    // from getenv.
    static void saveEnv(const char* name, std::optional<std::string>& into) {
        const char* value = std::getenv(name);
        if (value != nullptr) into = value;
    }
    // A variable that did not exist before the test is removed again, not left behind as an empty
    // one.
    static void restoreEnv(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    /// Plays `demo` headless at 1024×768 and checks every screenshot it wrote, in order.
    void playAndCheck(const std::string& demo, size_t fewestShots) {
        // Skipping, like a failed ASSERT, returns from this helper only. A test with more to check
        // afterwards has to ask whether it was skipped or failed.
        if (!knowsDemo(m_folder, demo)) GTEST_SKIP() << "this build has no --demo " << demo;
        const std::string shots = m_folder.file("shots");
        const Outcome outcome =
            runGame(m_folder, {"--headless", "--size", "1024x768", "--demo", demo, "--screenshot-dir", shots,
                               "--data-dir", m_folder.file("data")});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<std::string> files = screenshotsOf(shots);
        // A lower bound, so a demo may gain screenshots without breaking its test.
        ASSERT_GE(files.size(), fewestShots);
        engine::RefPtr<engine::Image> previous;
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            engine::RefPtr<engine::Image> image(engine::Image::createWithImageFile(file));
            ASSERT_TRUE(image);
            // The picture the gallery would get has the picture's own size, not the window's.
            const bool picture = file.find("gallery-picture") != std::string::npos;
            // The gallery picture is one and a half times the window each way: 1536 by 1152
            // against 1024 by 768.
            EXPECT_EQ(image->getWidth(), picture ? 1536 : 1024);
            EXPECT_EQ(image->getHeight(), picture ? 1152 : 768);
            EXPECT_GE(coloursIn(*image), kFewestColours);
            if (previous) {
                EXPECT_GT(changedShare(*previous, *image), kSceneChange) << "same picture as the one before";
            }
            previous = image;
        }
    }

    ScratchFolder m_folder;
    std::optional<std::string> m_home;
    std::optional<std::string> m_display;
    std::optional<std::string> m_wayland;
};

}  // namespace

TEST_F(ExecutableTest, HelpListsTheOptionsAndTheDemosAndSucceeds) {
    const Outcome help = runGame(m_folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"usage: moonfable", "--size WxH", "--fullscreen", "--lang CODE", "--headless", "--frames N",
          "--screenshot FILE", "--screenshot-dir DIR", "--demo NAME", "--data-dir DIR", "--add-picture FILE",
          "--help", "--version", "\nDemos:\n", "\n  menu "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const Outcome version = runGame(m_folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    // Compared in full, so a script can rely on one line with the name and version and nothing
    // else.
    EXPECT_EQ(version.out, std::string("moonfable ") + build_settings::kAppVersion + "\n");
}

// The help names every language the game speaks; one it does not speak plays in English and
// says so in exactly one line, one it speaks says nothing.
TEST_F(ExecutableTest, TheHelpListsTheTenLanguagesAndAnUnknownOneSaysItPlaysInEnglish) {
    const std::string help = runGame(m_folder, {"--help"}).out;
    const size_t lang = help.find("--lang CODE");
    ASSERT_NE(lang, std::string::npos);
    // Cuts out the text from this option up to the next one, so that the language codes must stand
    // in this entry and not somewhere else in the help.
    const std::string entry = help.substr(lang, help.find("\n  --", lang) - lang);
    for (const char* code : {"de", "en", "es", "fr", "it", "ja", "ko", "pt", "ru", "zh"})
        EXPECT_NE(entry.find(std::string(" ") + code), std::string::npos) << code << " in " << entry;

    // Counts lines, not just whether the sentence occurs, so a message printed twice on separate
    // lines fails as well.
    const auto fallbackLines = [](const std::string& log) {
        int lines = 0;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);)
            lines += line.find("playing in English") != std::string::npos ? 1 : 0;
        return lines;
    };
    // A region is allowed on both sides: "pt-BR" is served by the game's Portuguese and says
    // nothing, while "nl-BE" has no language to fall back on but English and says so once.
    const struct {
        const char* language;
        int lines;
    } cases[] = {{"ar", 1}, {"nl-BE", 1}, {"de", 0}, {"pt-BR", 0}, {"en", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets its own data folder, so settings saved by one run cannot affect the
        // next.
        const Outcome run =
            runGame(m_folder, {"--headless", "--frames", "20", "--lang", c.language, "--data-dir",
                               m_folder.file(std::string("data-") + c.language)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(fallbackLines(run.out + run.err), c.lines) << run.err;
    }
    const Outcome arabic = runGame(m_folder, {"--headless", "--frames", "20", "--lang", "ar"});
    EXPECT_NE((arabic.out + arabic.err).find("\"ar\""), std::string::npos) << "names what was asked for";
}

TEST_F(ExecutableTest, ABadOptionOrValueSaysWhatIsWrongAndEndsWithStatusTwo) {
    // Each row is one run. A missing value and a malformed one give the same message, as the two
    // rows for --size show, and the row with 10240 letters checks that an overlong code is refused
    // in the ordinary way.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--size", "12"}, "--size needs WxH"},
        {{"--size"}, "--size needs WxH"},
        {{"--frames", "many"}, "--frames needs a positive count"},
        {{"--lang", "C"}, "--lang needs a language code"},
        {{"--lang", std::string(10240, 'x')}, "--lang needs a language code"},
        {{"--demo", "nosuch"}, "no demo called 'nosuch'"},
        {{"--record-every", "5"}, "--record-every needs --demo and --screenshot-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Outcome outcome = runGame(m_folder, c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("--help"), std::string::npos) << outcome.err;
        // The complaint goes to the error stream only, so a script that reads the output never
        // takes it for a result.
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(ExecutableTest, AHeadlessRunEndsOnItsOwnWithTheSettingsOnDisk) {
    const std::string data = m_folder.file("data");
    const std::string shot = m_folder.file("last.png");
    const Outcome outcome =
        runGame(m_folder, {"--headless", "--frames", "30", "--screenshot", shot, "--data-dir", data});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The run stops by its frame count, with nobody closing it, and must still have written its
    // settings by then.
    EXPECT_TRUE(fs::exists(data + "/settings.kvs"));
    engine::RefPtr<engine::Image> image(engine::Image::createWithImageFile(shot));
    ASSERT_TRUE(image);
    // No --size is given, so this is the width the game chooses by itself.
    EXPECT_EQ(image->getWidth(), 1280);
}

TEST_F(ExecutableTest, AddPictureKeepsAPhotoAndRefusesANonPictureWithAMessage) {
    // Searching backwards from position 0 can match only at the start, so this counts names that
    // begin with the prefix. The error code turns a folder that does not exist into a count of
    // zero instead of an exception.
    const auto familyFiles = [](const std::string& folder) {
        int count = 0;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored))
            count += entry.path().filename().string().rfind("Family_", 0) == 0 ? 1 : 0;
        return count;
    };
    const std::string photo = m_folder.file("holiday.jpg");
    ASSERT_TRUE(moonfable::test::writeFile(
        photo, moonfable::test::jpegOf(moonfable::test::uprightMarkers(640, 480))));
    const std::string note = m_folder.file("note.jpg");
    // Five letters of text under a .jpg name: the refusal has to come from the content, since the
    // extension looks right.
    ASSERT_TRUE(moonfable::test::writeFile(note, {'h', 'e', 'l', 'l', 'o'}));

    const std::string refusedData = m_folder.file("refused");
    const Outcome refused = runGame(m_folder, {"--headless", "--frames", "5", "--lang", "en", "--data-dir",
                                               refusedData, "--add-picture", note});
    // A refused picture ends with status 1, whereas a bad option ends with 2, so a script can tell
    // them apart. The language is fixed to English because the messages are compared word for
    // word.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("note.jpg: This file is not a picture"), std::string::npos) << refused.err;
    EXPECT_EQ(familyFiles(refusedData), 0) << "nothing is kept";

    const std::string data = m_folder.file("added");
    const Outcome added = runGame(m_folder, {"--headless", "--frames", "5", "--lang", "en", "--data-dir",
                                             data, "--add-picture", photo});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.out.find("holiday.jpg: The picture was added"), std::string::npos) << added.out;
    // The data folder is new, so the first picture kept gets number 1.
    EXPECT_TRUE(fs::exists(data + "/Family_1.png"));
    EXPECT_NE(readText(data + "/settings.kvs").find("FAMILY_PICTURES"), std::string::npos);
}

TEST_F(ExecutableTest, MenuDemoShowsTheMenuThenThePaperToys) {
    playAndCheck("menu", 2);
}

TEST_F(ExecutableTest, InfoDemoShowsThePanelItsLinksTheGateAndMoreGames) {
    playAndCheck("info", 4);
}

TEST_F(ExecutableTest, PuzzleDemoScreenshotsShowEachStepOfTheJigsaw) {
    playAndCheck("puzzle", 3);
}

TEST_F(ExecutableTest, PaintDemoScreenshotsShowEachStepOfTheColouringAndTheEndKeepsThePainting) {
    playAndCheck("paint", 3);
    // A failure or a skip inside playAndCheck does not end this test. Without this line a build
    // that lacks the demo would go on to report a missing painting.
    if (HasFatalFailure() || IsSkipped()) return;
    // The demo ends on the colouring page: ending the game keeps the picture's painting.
    EXPECT_TRUE(fs::exists(m_folder.file("data/Painting_2.png")));
}

TEST_F(ExecutableTest, RecordingSavesEveryNthFrameBesideTheScreenshots) {
    const std::string shots = m_folder.file("shots");
    const Outcome outcome =
        runGame(m_folder, {"--headless", "--size", "640x480", "--demo", "menu", "--screenshot-dir", shots,
                           "--record-every", "60", "--data-dir", m_folder.file("data")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The recorded frames go into a subfolder of their own, in order of writing, so the first
    // entry is the earliest frame.
    const std::vector<std::string> frames = screenshotsOf(shots + "/frames");
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(fs::path(frames.front()).filename(), "frame-00001.png");
    engine::RefPtr<engine::Image> first(engine::Image::createWithImageFile(frames.front()));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getWidth(), 640);
}

namespace {

/// The libraries the dynamic loader opened during a run, by file name, from its own log (LD_DEBUG).
std::set<std::string> librariesOpened(const std::string& loaderLog) {
    std::set<std::string> names;
    std::istringstream in(loaderLog);
    for (std::string line; std::getline(in, line);) {
        const size_t file = line.find("file=");
        if (file == std::string::npos) continue;
        // Takes what stands between "file=" and the next space, so "file=libcurl.so.4 [0]" gives
        // "libcurl.so.4". Without a space the rest of the line is taken. The folder is then
        // dropped, so a library logged by name and again by full path is one entry.
        const std::string path = line.substr(file + 5, line.find(' ', file) - file - 5);
        names.insert(fs::path(path).filename().string());
    }
    return names;
}

}  // namespace

// What the first frame does not use is opened when first used: the loader's log of a run that ends
// after its first frame names none of it, and a longer run still reaches sound and the net.
TEST_F(ExecutableTest, TheFirstFrameOpensNoneOfTheLibrariesItDoesNotNeed) {
    // The names are looked up whole, so they include the version at the end exactly as the loader
    // logs it.
    const char* const later[] = {"libcurl.so.4",           "libssl.so.3",          "libcairo.so.2",
                                 "libSDL2_mixer-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libfontconfig.so.1"};
    ::setenv("LD_DEBUG", "files", 1);
    const Outcome first =
        runGame(m_folder, {"--headless", "--frames", "1", "--data-dir", m_folder.file("data")});
    const Outcome longer =
        runGame(m_folder, {"--headless", "--frames", "60", "--data-dir", m_folder.file("data")});
    ::unsetenv("LD_DEBUG");
    // Checked only after LD_DEBUG has been removed: a failed ASSERT returns at once and would
    // otherwise leave the variable set for later tests.
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(longer.status, 0) << longer.err;
    const std::set<std::string> atStart = librariesOpened(first.err + first.out);
    // Guards the checks that follow. If the log were empty or could not be parsed, none of the
    // late libraries would be found and their absence would prove nothing.
    ASSERT_TRUE(atStart.count("libGLESv2.so.2")) << "the loader's log lists what the first frame needs";
    for (const char* library : later)
        EXPECT_FALSE(atStart.count(library)) << library << " before the first frame";
    const std::set<std::string> afterwards = librariesOpened(longer.err + longer.out);
    EXPECT_TRUE(afterwards.count("libSDL2_mixer-2.0.so.0")) << "the splash's sound opens the mixer";
    EXPECT_TRUE(afterwards.count("libcurl.so.4")) << "the remote loads after the first frame open curl";
}
