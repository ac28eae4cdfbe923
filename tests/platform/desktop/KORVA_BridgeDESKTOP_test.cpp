/** @file KORVA_BridgeDESKTOP_test.cpp The desktop bridge against stand-ins of the desktop's tools on
 * PATH, a temporary HOME, real PNG files and real loopback sockets. */
#include "KORVA/platform/desktop/KORVA_BridgeDESKTOP.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KORVA/pages/KORVA_PageLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "generated/BuildSettings.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/TestStage.h"

namespace fs = std::filesystem;

namespace {

/// Long enough for a spawned shell script on a loaded machine; the waits end as soon as it wrote.
constexpr auto kToolPatience = std::chrono::seconds(10);

// A file that does not exist yet reads as an empty string, which waitForOpened relies on while the
// opener has not written its log.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeScript(const std::string& path, const std::string& body) {
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it becomes executable. An existing script is truncated, which lets a test change a tool's
    // answer halfway through.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
}

// The argument is the address that the connection check tries, so a test can pass a live port, a
// closed one or text that is no address.
engine::RefPtr<KORVA_BridgeDESKTOP> newBridge(const std::string& contentServer) {
    engine::RefPtr<KORVA_BridgeDESKTOP> bridge(new KORVA_BridgeDESKTOP(contentServer));
    bridge->release();  // the RefPtr keeps the only reference
    return bridge;
}

/// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        // Copied before setenv runs, since the pointer from getenv may not survive a change to the
        // variable.
        if (m_had) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set is removed again; setting it to an empty string would be a
        // different state for the code that reads it.
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Kept as a pointer and used again in the destructor, so the name must outlive this object;
    // the string literals passed here do.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

/// A HOME and a PATH of its own holding a stand-in `xdg-open` that appends each call's argument
/// count and arguments, one per line, to a log.
class DesktopBridgeTest : public moonfable::test::StageTest {
protected:
    DesktopBridgeTest()
        : m_home(m_folder.file("home")),
          m_bin(m_folder.file("bin")),
          m_log(m_folder.file("opened.log")),
          m_homeEnv("HOME", m_home),
          m_pathEnv("PATH", m_bin + ":/usr/bin:/bin") {
        fs::create_directories(m_home);
        fs::create_directories(m_bin);
        // The real xdg-user-dir would read the developer's own folders; PATH order puts ours first.
        writeScript(m_bin + "/xdg-user-dir", "echo \"$HOME\"\n");
        // One call with one address writes two lines, "1" and the address. Quoting "$@" keeps
        // arguments whole, so an address that had been split on its way would show up as a higher
        // count.
        writeScript(m_bin + "/xdg-open",
                    "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '" + m_log + "'\n");
    }

    /// The log once it holds at least `lines` lines; what it holds when the patience runs out.
    std::vector<std::string> waitForOpened(size_t lines) const {
        // The steady clock is used because a change of the system time cannot stretch or cut the
        // wait.
        const auto until = std::chrono::steady_clock::now() + kToolPatience;
        std::vector<std::string> found;
        do {
            // The log is read from its beginning in each round, so the lines of the round before
            // have to go.
            found.clear();
            std::istringstream text(readText(m_log));
            for (std::string line; std::getline(text, line);) found.push_back(line);
            // More lines than asked for are returned as well, so an unexpected extra call makes
            // the caller's comparison fail.
            if (found.size() >= lines) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return found;
    }

    // The order of these members matters. The folder exists before the paths into it, and HOME and
    // PATH are switched before the bridge is built. Destruction runs the other way, so the old
    // environment is back before the folder goes.
    ScratchFolder m_folder;
    std::string m_home;
    std::string m_bin;
    std::string m_log;
    ScopedEnv m_homeEnv;
    ScopedEnv m_pathEnv;
    engine::RefPtr<KORVA_BridgeDESKTOP> m_bridge = newBridge("http://127.0.0.1:9");
};

}  // namespace

TEST_F(DesktopBridgeTest, HostileAddressesOpenNothingAndAWebAddressReachesTheOpenerAsOneArgument) {
    // HOME is the scratch folder, so a shell that ran one of the `rm -rf ~` texts would delete
    // this file, and the last check would notice.
    const std::string canary = m_home + "/still-here";
    std::ofstream(canary) << "x";
    const char* hostile[] = {
        "\"; rm -rf ~\"",
        "; rm -rf ~",
        "$(rm -rf ~)",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JAVASCRIPT:alert(1)",
        "https://",
        "http:///etc/passwd",
        "https://exa mple.org",
        "https://a.org\n--help",
        "--help",
        "-https://example.org",
        "ftp://example.org/",
        "mailto:a@b.org",
        "",
        "https://a.org;rm/",
        "https://[::1/",
        "https://a.org:99999/",
    };
    for (const char* url : hostile) {
        m_bridge->openURL(url);
        m_bridge->openFacebookUrlScheme("fb://page/1", url);
    }
    m_bridge->openURL(nullptr);
    m_bridge->openStore("a.b; rm -rf ~");
    m_bridge->openStore("../../etc/passwd");

    // Holds ?, & and #, which a shell would treat specially; an unquoted & would cut the address
    // short.
    const std::string real = "https://www.example.org/kids?a=1&b=two#top";
    m_bridge->openURL(real.c_str());
    // A refusal leaves nothing to wait for, so the test waits for the accepted address instead.
    // The log must then hold exactly its two lines, and a line from an earlier call would break
    // the equality.
    const std::vector<std::string> opened = waitForOpened(2);
    EXPECT_EQ(opened, (std::vector<std::string>{"1", real}));
    EXPECT_TRUE(fs::exists(canary));
}

TEST_F(DesktopBridgeTest, StorePagesAreTheStoresWebPagesAndRatingIsTheMakersPageForTheGame) {
    m_bridge->openStore("vez.pelloryapp.other_game");
    ASSERT_EQ(waitForOpened(2).size(), 2u);
    m_bridge->openReviewsPage();
    const std::vector<std::string> opened = waitForOpened(4);
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[1], "https://play.google.com/store/apps/details?id=vez.pelloryapp.other_game");
    EXPECT_EQ(opened[3], KORVA_Bridge::makerSiteAddress(build_settings::kAppPackage));
    EXPECT_EQ(opened[3].find("play.google.com"), std::string::npos) << opened[3];
}

TEST_F(DesktopBridgeTest, PaperToyOpensItsPdfByFullPath) {
    const std::string toys = m_folder.file("toys");
    fs::create_directories(toys);
    std::ofstream(toys + "/PaperToys_3.pdf") << "%PDF-1.4\n";
    engine::FileUtils& files = engine::FileUtils::sharedInstance();
    // The search paths belong to the shared FileUtils and would outlast this test, so they are
    // kept here and put back after the calls.
    const std::vector<std::string> paths = files.getSearchPaths();
    files.setSearchPaths({toys});
    m_bridge->getPaperToy(7);  // no such toy: nothing opens
    m_bridge->getPaperToy(3);
    files.setSearchPaths(paths);
    // The expected path is made canonical, so a link or a relative part in the scratch path does
    // not matter. One call in the log also shows that toy 7 opened nothing.
    EXPECT_EQ(waitForOpened(2),
              (std::vector<std::string>{"1", fs::canonical(toys + "/PaperToys_3.pdf").string()}));
}

TEST_F(DesktopBridgeTest, SavingTwiceMakesTwoPicturesThatDecodeToTheCanvas) {
    constexpr int kW = 64;
    constexpr int kH = 48;
    engine::RefPtr<engine::RenderTexture> canvas(engine::RenderTexture::create(kW, kH));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    engine::RefPtr<engine::LayerColor> stroke(
        engine::LayerColor::create(engine::Color4B(200, 40, 90, 255), 20, 30));
    stroke->setPosition(engine::Vec2(10, 5));
    canvas->visitNode(stroke.get());
    canvas->end();
    engine::RefPtr<engine::Image> painted(canvas->readImage());
    ASSERT_TRUE(painted);
    std::vector<unsigned char> pixels(painted->getData(), painted->getData() + painted->getDataLen());
    // 64 × 48 pixels of four bytes are 12288 bytes, the length takeScreenshot is given below.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kW * kH * 4));

    EXPECT_TRUE(m_bridge->isPhotoLibraryPermissionStatusDetermined(true));
    EXPECT_TRUE(m_bridge->hasPhotoLibraryPermission());
    m_bridge->takeScreenshot(pixels.data(), static_cast<long>(pixels.size()), kW, kH);
    // Read straight after the call without waiting, so the save has to be finished when
    // takeScreenshot returns.
    const std::string first = m_bridge->getLastSavedPicture();
    m_bridge->takeScreenshot(pixels.data(), static_cast<long>(pixels.size()), kW, kH);
    const std::string second = m_bridge->getLastSavedPicture();

    std::vector<std::string> saved;
    for (const auto& entry : fs::directory_iterator(m_home + "/Pictures"))
        saved.push_back(entry.path().string());
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(saved.size(), 2u);
    // The saves follow each other at once, so a name made from the time in whole seconds would not
    // be enough to tell them apart.
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(m_home + "/Pictures"));
    for (const std::string& path : saved) {
        EXPECT_EQ(fs::path(path).extension(), ".png");
        engine::RefPtr<engine::Image> decoded(engine::Image::createWithImageFile(path));
        ASSERT_TRUE(decoded) << path;
        ASSERT_EQ(decoded->getWidth(), kW);
        ASSERT_EQ(decoded->getHeight(), kH);
        // The sizes were asserted first because this comparison takes its length from `pixels`
        // alone. It also pins the row order: a picture saved upside down would differ, as the
        // stroke sits off centre.
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), decoded->getData())) << path;
    }
}

TEST_F(DesktopBridgeTest, PicturesGoWhereTheDesktopKeepsThemAndNeverReplaceAFile) {
    const std::string mine = m_home + "/Bilder";
    writeScript(m_bin + "/xdg-user-dir", "echo '" + mine + "'\n");
    EXPECT_EQ(KORVA_BridgeDESKTOP::picturesFolder(), mine);
    // A tool that fails must lead to the Pictures folder under HOME.
    writeScript(m_bin + "/xdg-user-dir", "exit 1\n");
    EXPECT_EQ(KORVA_BridgeDESKTOP::picturesFolder(), m_home + "/Pictures");

    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G'};
    // Nothing has created this folder yet, so the call has to make it. The four bytes are no
    // complete PNG; they are written as given.
    const std::string a = KORVA_BridgeDESKTOP::writeNewPicture(mine, png);
    // Replaces the first file's content with text, so that a second save landing on the same name
    // would be seen in the check below.
    std::ofstream(a) << "the child's first picture";
    const std::string b = KORVA_BridgeDESKTOP::writeNewPicture(mine, png);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(readText(a), "the child's first picture");
    EXPECT_EQ(KORVA_BridgeDESKTOP::writeNewPicture("", png), "");

    const std::string privateFolder = m_home + "/Private";
    ASSERT_EQ(::mkdir(privateFolder.c_str(), 0700), 0);
    ASSERT_FALSE(KORVA_BridgeDESKTOP::writeNewPicture(privateFolder, png).empty());
    struct stat info {};
    ASSERT_EQ(::stat(privateFolder.c_str(), &info), 0);
    // The mask leaves the permission bits alone and drops the file type that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);  // a folder the player keeps private stays so
}

TEST_F(DesktopBridgeTest, PixelsThatDoNotFillThePictureSaveNothing) {
    // A picture of 10 × 10 needs 400 bytes, and this buffer holds 399.
    std::vector<unsigned char> pixels(10 * 10 * 4 - 1, 255);
    m_bridge->takeScreenshot(pixels.data(), static_cast<long>(pixels.size()), 10, 10);
    m_bridge->takeScreenshot(nullptr, 400, 10, 10);
    m_bridge->takeScreenshot(pixels.data(), static_cast<long>(pixels.size()), -10, -10);
    EXPECT_EQ(m_bridge->getLastSavedPicture(), "");
    // The folder is absent too, so the refusal has to come before anything is created on disk.
    EXPECT_FALSE(fs::exists(m_home + "/Pictures"));
}

TEST(KORVA_BridgeDESKTOP, ConnectionStatusFollowsWhetherTheServerAccepts) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in `address` is still zero, which asks the system for a free one; getsockname then
    // tells which it was. Tests running side by side therefore do not compete for a fixed port.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    // The system completes connections for a listening socket by itself, so the test needs no
    // thread that calls accept.
    ASSERT_EQ(::listen(listener, 4), 0);

    // The first call starts the check, the loop waits until an answer is known, and the second
    // call fetches it. If the patience runs out, whatever the bridge says then is returned and the
    // expectation judges it.
    const auto settle = [](KORVA_BridgeDESKTOP& bridge) {
        const auto until = std::chrono::steady_clock::now() + kToolPatience;
        bridge.getConnectionStatus();
        while (!bridge.isConnectionStatusKnown() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return bridge.getConnectionStatus();
    };
    const engine::RefPtr<KORVA_BridgeDESKTOP> up =
        newBridge("http://127.0.0.1:" + std::to_string(port) + "/x");
    EXPECT_EQ(settle(*up), 1);
    ::close(listener);  // nothing listens there any more: refused
    // A new bridge, so the answer that the first one already knows cannot be taken for this check.
    const engine::RefPtr<KORVA_BridgeDESKTOP> down =
        newBridge("http://127.0.0.1:" + std::to_string(port) + "/x");
    EXPECT_EQ(settle(*down), 0);
    const engine::RefPtr<KORVA_BridgeDESKTOP> nowhere = newBridge("not an address");
    EXPECT_EQ(settle(*nowhere), 0);
}

TEST(KORVA_BridgeDESKTOP, AnswersTheBuildsVersion) {
    // The version comes from the build settings, so no content server is needed.
    const engine::RefPtr<KORVA_BridgeDESKTOP> bridge = newBridge("");
    EXPECT_STREQ(bridge->getAppVersion(), build_settings::kAppVersion);
}
