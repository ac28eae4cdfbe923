/** @file NetworkFaults_test.cpp Servers that refuse, hang up mid-body, trickle past the time-out,
 * show a certificate nobody signed, redirect for ever or announce a 2 GiB body: every transfer ends
 * in a clean failure, memory stays flat, the launched game keeps drawing frames while the requests
 * are in flight, and the promotion caches written by an earlier good answer stay as they were.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "game/AppDelegate.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/TestStage.h"
#include "tests/reliability/FaultServers.h"
#include "tests/reliability/PromotionLists.h"

namespace {

namespace fs = std::filesystem;
namespace keys = settings_keys;
using reliability_test::advList;
using reliability_test::answeredSince;
using reliability_test::answers;
using reliability_test::askForEveryList;
using reliability_test::FaultServers;
using reliability_test::serveGoodLists;
using Clock = std::chrono::steady_clock;

/// The time-out the faulty transfers get, in seconds: the trickle outlasts it.
constexpr long kTimeoutSeconds = 3;
/// A frame that waited on a transfer would last about the whole time-out; a slow machine under the
/// sanitizers draws the heaviest frame of these pages well inside this, in seconds.
constexpr double kLongestFrameSeconds = 2.0;
/// How long a test waits for every answer before it calls the game stuck.
constexpr auto kPatience = std::chrono::seconds(20);
/// Peak memory may grow by this much while a 2 GiB body is announced: the cap holds, nothing is
/// reserved for the announced length.
constexpr long kMemoryGrowthKb = 64 * 1024;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// One line per fault on the test's output: how the frames went while the requests were out.
void report(const char* fault, int frames, double longestFrameSeconds) {
    const engine::LogLevel level = engine::logLevel();
    engine::setLogLevel(engine::LogLevel::Info);
    ENGINE_LOG_INFO("faults", "%s: %d frames while the requests were out, the longest %.0f ms", fault, frames,
                    longestFrameSeconds * 1000.0);
    engine::setLogLevel(level);
}

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Fault {
    const char* name;
    std::string base;        ///< where the lists are asked for
    const char* errorWords;  ///< a fragment of the reason the transfer reports
};

std::vector<Fault> transferFaults(const FaultServers& servers) {
    return {{"refused", FaultServers::refusedBase(), "onnect"},
            {"reset mid-body", servers.base("reset"), ""},
            {"trickle past the time-out", servers.base("trickle"), "imed out"},
            {"redirect loop", servers.base("loop"), "edirect"},
            {"2 GiB announced", servers.base("huge"), "larger than"}};
}

class NetworkFaultsTest : public moonfable::test::StageTest {
protected:
    static void SetUpTestSuite() { s_servers = new FaultServers(); }
    static void TearDownTestSuite() {
        delete s_servers;
        s_servers = nullptr;
    }

    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(s_servers->ok()) << "python3 or openssl missing";
        m_searchPaths = engine::FileUtils::sharedInstance().getSearchPaths();
        engine::FileUtils::sharedInstance().setSearchPaths({MOONFABLE_ASSETS_DIR});
        engine::FileUtils::sharedInstance().setWritablePath(m_folder.path());
        engine::KeyValueStore::sharedInstance().load(engine::KeyValueStore::defaultFilePath());
        manager().resetForTesting();
    }
    void TearDown() override {
        manager().setTestEndpoint({});
        manager().resetForTesting();
        stage().reset();
        engine::AudioEngine::sharedInstance().end();
        engine::FileUtils::sharedInstance().setWritablePath("");
        engine::FileUtils::sharedInstance().setSearchPaths(m_searchPaths);
    }

    static KORVA_AdvManager& manager() { return *KORVA_AdvManager::sharedInstance(); }

    static void pointAt(const std::string& base) {
        reliability_test::pointAt(*s_servers, base, kTimeoutSeconds);
    }

    struct Pumped {
        bool done = false;
        int frames = 0;
        double longestFrameSeconds = 0.0;
    };
    /// Steps frames in real time, timing each, until `done` holds or the patience runs out.
    Pumped pumpUntil(const std::function<bool()>& done) {
        Pumped pumped;
        const auto deadline = Clock::now() + kPatience;
        while (!(pumped.done = done()) && Clock::now() < deadline) {
            const auto start = Clock::now();
            stage().step(1);
            pumped.longestFrameSeconds = std::max(
                pumped.longestFrameSeconds, std::chrono::duration<double>(Clock::now() - start).count());
            ++pumped.frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pumped;
    }
    Pumped pumpUntilAnswered(const std::map<std::string, int>& before) {
        return pumpUntil([&before] { return answeredSince(before); });
    }

    /// Every file of the writable folder and its cache folder, by path, with its bytes, but the settings.
    std::map<std::string, std::string> cachedFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder.path())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.rfind(engine::KeyValueStore::kFileName, 0) != 0)
                files[entry.path().string()] = readFile(entry.path().string());
        }
        return files;
    }
    /// Steps frames until every picture asked for has come back or failed.
    Pumped pumpUntilPicturesDone() {
        return pumpUntil([] { return !manager().isFetchingPictures(); });
    }
    static std::vector<int32_t> cacheSettings() {
        return {keys::readSetting(keys::kDataCheckFileAdv),     keys::readSetting(keys::kDataCheckFileBanner),
                keys::readSetting(keys::kDataCheckFileStore),   keys::readSetting(keys::kTimeRemoteConfig),
                keys::readSetting(keys::kBannerDisabled),       keys::readSetting(keys::kAdvImagesDownloaded),
                keys::readSetting(keys::kStoreImagesDownloaded)};
    }

    /// Loads every list from the good server and waits for their pictures.
    void fillTheCaches() {
        serveGoodLists(*s_servers, 5);
        pointAt(s_servers->base("ok"));
        const std::map<std::string, int> before = answers();
        askForEveryList();
        ASSERT_TRUE(pumpUntilAnswered(before).done);
        manager().startUpdateBanner();
        ASSERT_TRUE(pumpUntilPicturesDone().done);
        ASSERT_TRUE(manager().checkAdvImagesAndSetUDEF());
        ASSERT_TRUE(manager().checkStoreImagesAndSetUDEF());
        ASSERT_EQ(manager().getListAdv().size(), 1u);
    }

    static FaultServers* s_servers;
    ScratchFolder m_folder;
    std::vector<std::string> m_searchPaths;
};
FaultServers* NetworkFaultsTest::s_servers = nullptr;

}  // namespace

TEST_F(NetworkFaultsTest, EveryTransferEndsInACleanFailure) {
    engine::Scheduler scheduler;
    engine::HttpClient::Settings settings;
    settings.caFile = s_servers->caFile();
    engine::HttpClient client(scheduler, settings);
    const long memoryBefore = peakMemoryKb();
    for (const Fault& fault : transferFaults(*s_servers)) {
        SCOPED_TRACE(fault.name);
        std::vector<engine::HttpResponse> answers;
        // A list as the lists are asked for, and a picture as the pictures are, with its own cap.
        engine::HttpRequest list;
        list.method = engine::HttpRequest::Method::Post;
        list.url = fault.base + "list.xml";
        list.timeoutSeconds = kTimeoutSeconds;
        engine::HttpRequest picture;
        picture.url = fault.base + "p.png";
        picture.timeoutSeconds = kTimeoutSeconds;
        picture.maxBodyBytes = KORVA_AdvManager::kMaxPictureBytes;
        for (const engine::HttpRequest& request : {list, picture}) {
            client.send(request, [&answers](engine::HttpClient&, const engine::HttpResponse& r) {
                answers.push_back(r);
            });
        }

        const auto deadline = Clock::now() + kPatience;
        while (answers.size() < 2 && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            scheduler.update(0.005f);
        }
        ASSERT_EQ(answers.size(), 2u) << "no answer";
        for (const engine::HttpResponse& answer : answers) {
            EXPECT_FALSE(answer.succeeded);
            EXPECT_NE(answer.errorText.find(fault.errorWords), std::string::npos) << answer.errorText;
            EXPECT_LE(answer.body.size(), settings.maxBodyBytes);
        }
    }
    EXPECT_LT(peakMemoryKb() - memoryBefore, kMemoryGrowthKb);
}

TEST_F(NetworkFaultsTest, TheGameKeepsDrawingAndTheCachesHoldWhileListsFail) {
    fillTheCaches();
    const std::map<std::string, std::string> files = cachedFiles();
    const std::vector<int32_t> settings = cacheSettings();
    std::vector<Fault> faults = transferFaults(*s_servers);
    faults.push_back({"certificate nobody signed", s_servers->strangerBase(), ""});
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        pointAt(fault.base);
        engine::AudioEngine::sharedInstance().setBackend(
            std::make_unique<moonfable::test::SilentAudioBackend>());
        const std::map<std::string, int> before = answers();
        AppDelegate app;  // the real launch: the splash, and the configuration and promotion requests
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        manager().loadKORVA_Banner();
        manager().loadKORVA_Store();
        const Pumped pumped = pumpUntilAnswered(before);
        ASSERT_TRUE(pumped.done) << "a request never came back";
        EXPECT_LT(pumped.longestFrameSeconds, kLongestFrameSeconds) << pumped.frames << " frames";
        report(fault.name, pumped.frames, pumped.longestFrameSeconds);

        ASSERT_TRUE(pumpUntilPicturesDone().done);
        EXPECT_EQ(cachedFiles(), files);
        EXPECT_EQ(cacheSettings(), settings);
        ASSERT_EQ(manager().getListAdv().size(), 1u);
        EXPECT_EQ(manager().getListAdv()[0].getName(), "vez.a");
        ASSERT_NE(manager().getCurrentBanner(), nullptr);
        EXPECT_FALSE(manager().getIsLoadingAdvData());
        EXPECT_FALSE(manager().getIsLoadingStoreData());
        engine::Sprite* picture = manager().loadCurrentAdvImage();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getContentSize().width, 4.0f) << "the cached picture, not the placeholder";
        stage().reset();
    }
}

TEST_F(NetworkFaultsTest, PicturesThatFailLeaveNothingHalfWritten) {
    fillTheCaches();
    std::vector<Fault> faults = transferFaults(*s_servers);
    faults.push_back({"certificate nobody signed", s_servers->strangerBase(), ""});
    int check = 6;
    for (const Fault& fault : faults) {
        // The picture worker has its own, longer time-out; the trickle is left to the transfer test.
        if (fault.base == s_servers->base("trickle")) continue;
        SCOPED_TRACE(fault.name);
        const std::string cachedPicture =
            KORVA_CacheFolder::file(KORVA_CacheFolder::pictureName(fault.base + "a.png"));
        s_servers->file("getAdv_xml.php", advList(check, fault.base + "a.png"));
        pointAt(s_servers->base("ok"));
        manager().loadKORVA_Adv();
        const Pumped pumped = pumpUntil([check] {
            return keys::readSetting(keys::kDataCheckFileAdv) == check && !manager().getIsLoadingAdvData();
        });
        ASSERT_TRUE(pumped.done) << "the list or its picture never came back";
        EXPECT_LT(pumped.longestFrameSeconds, kLongestFrameSeconds);
        report(fault.name, pumped.frames, pumped.longestFrameSeconds);
        // The newer list is kept; its picture is missing, so the placeholder stands in.
        EXPECT_FALSE(fs::exists(cachedPicture));
        for (const auto& entry : fs::recursive_directory_iterator(m_folder.path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " left behind";
        EXPECT_FALSE(manager().checkAdvImagesAndSetUDEF());
        engine::Sprite* picture = manager().loadCurrentAdvImage();
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->getContentSize().width, 4.0f);
        ++check;
    }
}
