/** @file KORVA_AdvManager_test.cpp The remote configuration and the promotion lists against a mock
 * content server on 127.0.0.1 (HTTPS, a CA made for the test), with a real cache folder and store. */
#include "KORVA/remote/KORVA_AdvManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <thread>

#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/remote/KORVA_MoreGamesList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "generated/BuildSettings.h"
#include "tests/KORVA/KORVA_RemoteTestServer.h"
#include "tests/harness/CountingListener.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/TestStage.h"

namespace {

namespace fs = std::filesystem;
namespace keys = settings_keys;
using remote_test::RemoteTestServer;

// Each channel byte is 200, so a fetched picture is told apart by its size alone. That is why the
// tests choose small, distinct sizes and check the width of the sprite.
std::string pngBytes(int width, int height) {
    engine::Image image;
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 200);
    image.initWithRawData(pixels.data(), width, height);
    const std::vector<uint8_t> png = image.encodePng();
    return std::string(png.begin(), png.end());
}

// Only link_Android carries `link`; the two other stores get the text "null", which the list
// treats as no link. The arguments go into the XML unescaped, so a name or address with "<" or "&"
// would make the answer malformed.
std::string advItem(const std::string& name, const std::string& img, const std::string& link) {
    return "<advItem><id>1</id><name>" + name + "</name><img>" + img + "</img><link_Android>" + link +
           "</link_Android><link_iOS>null</link_iOS><link_Amazon>null</link_Amazon><displayTime>5</"
           "displayTime></advItem>";
}

// `check` is the list's own number. An answer replaces the cached list only when its number is
// higher than the stored one, so 5 over a stored 5 is ignored and 6 would be taken.
std::string advList(int check, const std::string& items) {
    return "<?xml version=\"1.0\"?><listAdvRoot><check>" + std::to_string(check) + "</check><arrayAdv>" +
           items + "</arrayAdv></listAdvRoot>";
}

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file.
// Tests that later compare against a kept copy therefore first assert that the copy is not empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the one shared manager against a local server, with the writable folder and the settings
// store moved into a scratch folder. The manager, the file utilities and the store outlive a test,
// so SetUp and TearDown must put all three into a known state; a test that changes another shared
// object has to restore it too.
class AdvManagerTest : public moonfable::test::StageTest {
protected:
    // The server is started once and shared by the suite. SetUp clears it before each test, so a
    // test must set its own routes and cannot count on those of an earlier one.
    static void SetUpTestSuite() { s_server = new RemoteTestServer("content_server.py"); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }

    // The order matters. The writable folder and the settings store must point into the scratch
    // folder before resetForTesting, because the reset reads settings and removes old list files
    // from the writable folder.
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(s_server->ok()) << "python3 or openssl missing";
        s_server->clear();
        ASSERT_FALSE(m_scratch.path().empty());
        // The scratch path ends with "/", and one character is cut off. An empty path would make
        // size() - 1 wrap around, so the assertion above has to come first.
        m_root = m_scratch.path().substr(0, m_scratch.path().size() - 1);
        // The writable folder sits two levels down, so a climbing name would land in m_root.
        m_data = m_root + "/a/data/";
        fs::create_directories(m_data);
        // Kept so that TearDown can put the real writable folder back; the setting is shared by
        // the whole process.
        m_savedWritable = engine::FileUtils::sharedInstance().getWritablePath();
        engine::FileUtils::sharedInstance().setWritablePath(m_data);
        engine::FileUtils::sharedInstance().addSearchPath(MOONFABLE_ASSETS_DIR);
        // The file does not exist yet in a fresh scratch folder, so a test starts with no stored
        // settings. Tests that use hasKey to prove that nothing was written depend on this.
        engine::KeyValueStore::sharedInstance().load(m_data + "settings.kvs");
        manager().resetForTesting();
        setEndpoint(KORVA_AdvManager::kRequestTimeoutSeconds);
    }
    // The manager is reset while the writable folder and the store still belong to the scratch
    // folder, so whatever the reset deletes or writes stays in there. Only then are the real
    // folder and the default store put back.
    void TearDown() override {
        manager().setTestEndpoint({});
        manager().resetForTesting();
        engine::FileUtils::sharedInstance().setWritablePath(m_savedWritable);
        engine::KeyValueStore::sharedInstance().load(engine::KeyValueStore::defaultFilePath());
    }

    static KORVA_AdvManager& manager() { return *KORVA_AdvManager::sharedInstance(); }

    // May be called again in the middle of a test. Tests lower the time-out to one second just
    // before the bad answers, so that a "slow 3" answer runs past it without holding the test up
    // for long.
    void setEndpoint(long timeoutSeconds) {
        KORVA_AdvManager::TestEndpoint endpoint;
        endpoint.baseUrl = s_server->baseUrl();
        endpoint.caFile = s_server->caFile();
        endpoint.timeoutSeconds = timeoutSeconds;
        endpoint.assumeOnline = true;
        manager().setTestEndpoint(endpoint);
    }

    /// Steps frames (the scheduler delivers answers) until `done` holds or 15 s passed.
    bool pumpUntil(const std::function<bool()>& done) {
        // Measured on the steady clock of the machine, not on the stage clock, which tests move
        // forward by hours or days.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // The condition is tested before the first frame, so a state already reached returns true
        // without stepping the stage.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            stage().step(1);
            // Network answers need real time. Without the pause the loop would spin through frames
            // as fast as it could while the server is still working.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Call it right after starting a request and before any frame is stepped. The target is the
    // present count plus one: with one finished "getAdv" the wait ends at two. An answer already
    // delivered would be part of the present count, and the wait would then run into the 15 s
    // limit. Failed requests count as finished too, which lets the bad-answer tests use the same
    // wait.
    bool waitForAnswer(const std::string& tag) {
        const int target = manager().getFinishedRequestCount(tag) + 1;
        return pumpUntil([&tag, target]() { return manager().getFinishedRequestCount(tag) >= target; });
    }
    /// Steps frames until every picture asked for has come back (or failed).
    void waitForPictures() {
        // Returns at once when no picture is being fetched, so it must follow waitForAnswer: the
        // list has to arrive before its pictures can be asked for. A failed ASSERT leaves only
        // this helper, and the calling test goes on with the failure recorded.
        ASSERT_TRUE(pumpUntil([] { return !manager().isFetchingPictures(); }));
    }
    /// loadKORVA_Adv and wait for its answer and its pictures.
    void loadAdv() {
        manager().loadKORVA_Adv();
        ASSERT_TRUE(waitForAnswer("getAdv"));
        waitForPictures();
    }
    /// Where `name` is kept in the cache folder.
    std::string cached(const std::string& name) const { return m_data + "cache/" + name; }
    /// Where the picture of `address` is kept.
    std::string cachedPicture(const std::string& address) const {
        // The file name is made from the address alone, not from the name of the app. Items with
        // the same address share one file, and a new address means a new file.
        return cached(KORVA_CacheFolder::pictureName(address));
    }
    // Walks subfolders as well, so a search from m_data also covers the cache folder. Names are
    // relative to `folder`, which keeps the scratch path itself out of the text that tests search
    // for ".tmp".
    std::vector<std::string> filesUnder(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
        }
        return names;
    }

    // Owned by SetUpTestSuite and TearDownTestSuite. It is static because both of them are, and
    // because the fixture object is made anew for every test.
    static RemoteTestServer* s_server;
    ScratchFolder m_scratch;
    std::string m_root;  ///< m_scratch without the trailing "/"
    // The writable folder during a test. It ends with "/", so file names are appended directly.
    std::string m_data;
    std::string m_savedWritable;
};
RemoteTestServer* AdvManagerTest::s_server = nullptr;

// ---- remote configuration

TEST(AdvManagerValues, VersionNumberAndDaysFromInstall) {
    // Each part weighs a hundred times the next one, and a version of one or two parts gets one
    // more pair of zeros. "1.4" gives 1 * 10000 + 4 * 100 = 10400, "3" gives 3 * 100 = 300, and
    // "2.10.3" gives 20000 + 1000 + 3 = 21003. Numbers of versions with a different count of parts
    // are therefore not always comparable: "3" ranks below "1.0".
    EXPECT_EQ(KORVA_AdvManager::versionNumber("1.4"), 10400);
    EXPECT_EQ(KORVA_AdvManager::versionNumber("3"), 300);
    EXPECT_EQ(KORVA_AdvManager::versionNumber("1.0"), 10000);
    EXPECT_EQ(KORVA_AdvManager::versionNumber("2.10.3"), 21003);
    EXPECT_EQ(KORVA_AdvManager::versionNumber("1.2.3.4"), 1020304);
    // One part that is not a plain number makes the whole result 0, not just that part.
    EXPECT_EQ(KORVA_AdvManager::versionNumber("1.0-beta"), 0);
    EXPECT_EQ(KORVA_AdvManager::versionNumber("99999.99999.9"), 0);  // beyond 32 bits
    // An install time of 0 stands for "not known" and gives 0 days, although 5000000 minutes would
    // be more than 3400 days.
    EXPECT_EQ(KORVA_AdvManager::daysFromInstall(0, 5000000), 0);
    // Both arguments are minutes, and only whole days of 1440 minutes count, so 1439 minutes are
    // still day 0.
    EXPECT_EQ(KORVA_AdvManager::daysFromInstall(1000000, 1000000 + 1439), 0);
    EXPECT_EQ(KORVA_AdvManager::daysFromInstall(1000000, 1000000 + 1440), 1);
}

TEST_F(AdvManagerTest, ConfigurationRequestCarriesTheFixedParameters) {
    const int32_t now = engine::Clock::minuteClock();
    // Three times 1440 minutes back, which must come out as daysFromInstall=3 in the body below.
    keys::writeSetting(keys::kInstallDate, now - 1440 * 3);
    // An empty root is enough here, because the test looks at the request and not at what the
    // answer sets.
    s_server->route("getConfig_xml.php", "<listConfigRoot/>");
    manager().loadKORVA_Config();
    ASSERT_TRUE(waitForAnswer("getConfig"));
    const auto requests = s_server->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/getConfig_xml.php");
    // The body is compared as a whole, so the order of the parameters is fixed as well as their
    // values. 10000 is what versionNumber gives for "1.0".
    EXPECT_EQ(requests[0].body, std::string("lang=en&appId=") + build_settings::kAppPackage +
                                    "&platform=android&version=10000&daysFromInstall=3");
}

TEST_F(AdvManagerTest, ConfigurationAnswerSetsSwitchesAndTheFetchTime) {
    struct Case {
        const char* answer;
        bool bannerDisabled;
        int32_t code;
        int32_t value;
    };
    // The cases run one after another on the same manager, and the order matters. Only the first
    // sets the code and the value; the empty configValue of the second and the missing fields of
    // the third must leave 1234 and 8 in force. Range 181 keeps banners on and 180 turns them off,
    // and so does an answer without any range, as the third case shows.
    const Case cases[] = {
        {"<listConfigRoot><configRange>181</configRange><configCode>1234</configCode><configValue>8</"
         "configValue>"
         "</listConfigRoot>",
         false, 1234, 8},
        {"<listConfigRoot><configRange>180</configRange><configValue></configValue></listConfigRoot>", true,
         1234, 8},
        {"<listConfigRoot><trackOnlyPaidUsers>1</trackOnlyPaidUsers></listConfigRoot>", true, 1234, 8},
    };
    for (const Case& c : cases) {
        // Preset to the opposite of the expected value, so the check below passes only if the
        // answer really wrote the setting.
        keys::writeSetting(keys::kBannerDisabled, !c.bannerDisabled);
        s_server->route("getConfig_xml.php", c.answer);
        manager().loadKORVA_Config();
        ASSERT_TRUE(waitForAnswer("getConfig"));
        EXPECT_EQ(keys::readSetting(keys::kBannerDisabled), c.bannerDisabled) << c.answer;
        EXPECT_EQ(manager().getConfigCode(), c.code);
        EXPECT_EQ(manager().getConfigValue(), c.value);
        // Read by its literal name, so a change of the stored key, which would lose the value on
        // devices already in use, fails here. The default of -1 cannot be mistaken for a clock
        // value.
        EXPECT_EQ(engine::KeyValueStore::sharedInstance().getIntegerForKey("TIME_REMOTE_CONFIG", -1),
                  engine::Clock::minuteClock());
    }
    // Checked once, after all three answers. The tracking switch comes from the third, the only
    // one with trackOnlyPaidUsers.
    EXPECT_TRUE(manager().isSemplifiedKidsControlSelected());
    EXPECT_TRUE(keys::readSetting(keys::kTrackOnlyPaid));
}

TEST_F(AdvManagerTest, BadConfigurationAnswersChangeNothing) {
    // One second, so that the "slow 3" case below is cut off by the time-out.
    setEndpoint(1);
    const std::string good = "<listConfigRoot><configRange>181</configRange></listConfigRoot>";
    struct Case {
        std::string body;
        std::string mode;
    };
    // One case for each way an answer can fail: an error status, XML that ends early, no body, a
    // transfer cut short, 2 MiB of data, and a reply later than the time-out. The bodies in the
    // first and last cases are valid, so only the transport can be the reason for refusing them.
    const Case cases[] = {{good, "status 500"},
                          {"<listConfigRoot><configRange>181", ""},
                          {"", ""},
                          {good + good, "truncate"},
                          {"", "huge 2097152"},
                          {good, "slow 3"}};
    for (const Case& c : cases) {
        s_server->route("getConfig_xml.php", c.body, c.mode);
        manager().loadKORVA_Config();
        ASSERT_TRUE(waitForAnswer("getConfig")) << c.mode;
        // hasKey is asked instead of comparing values, because a default written by mistake would
        // look the same as an untouched setting. The keys start out absent, so one wrong write in
        // an early case also fails the later ones.
        EXPECT_FALSE(engine::KeyValueStore::sharedInstance().hasKey("TIME_REMOTE_CONFIG"))
            << c.body << c.mode;
        EXPECT_FALSE(engine::KeyValueStore::sharedInstance().hasKey("BANNER_DISABLED")) << c.body << c.mode;
    }
}

TEST_F(AdvManagerTest, RefetchIsDueOnlyAFullDayAfterTheLastFetch) {
    moonfable::test::TestStage& s = stage();
    const int32_t start = engine::Clock::minuteClock();
    EXPECT_FALSE(KORVA_AdvManager::isRemoteConfigDue(start));  // never fetched: no reload
    keys::writeSetting(keys::kTimeRemoteConfig, start);
    // One minute short of a day is not due; the next minute makes exactly 1440, which is. The
    // limit itself counts as due.
    s.clock().advanceMinutes(1439);
    EXPECT_FALSE(KORVA_AdvManager::isRemoteConfigDue(engine::Clock::minuteClock()));
    s.clock().advanceMinutes(1);
    EXPECT_TRUE(KORVA_AdvManager::isRemoteConfigDue(engine::Clock::minuteClock()));
}

TEST_F(AdvManagerTest, DailyRefetchFollowsTheTimeOfTheLastGoodAnswer) {
    moonfable::test::TestStage& s = stage();
    const auto configRequests = [] {
        int count = 0;
        // The comparison yields 0 or 1, so the sum is the number of configuration requests;
        // requests for other paths add nothing.
        for (const auto& request : s_server->requests()) count += request.path == "/getConfig_xml.php";
        return count;
    };
    // What a return to the foreground does with the clock at `now`.
    const auto foreground = [this] {
        if (!KORVA_AdvManager::isRemoteConfigDue(engine::Clock::minuteClock())) return false;
        manager().loadKORVA_Config();
        EXPECT_TRUE(waitForAnswer("getConfig"));
        return true;
    };
    s_server->route("getConfig_xml.php", "<listConfigRoot><configRange>181</configRange></listConfigRoot>");
    manager().loadKORVA_Config();  // the launch
    ASSERT_TRUE(waitForAnswer("getConfig"));
    const int32_t fetched = engine::Clock::minuteClock();
    ASSERT_EQ(keys::readSetting(keys::kTimeRemoteConfig), fetched);

    // With the launch at minute T, T + 1439 sends nothing and T + 1440 sends the second request.
    // Its good answer moves the stored time to T + 1440, from which the next day is counted.
    s.clock().advanceMinutes(1439);
    EXPECT_FALSE(foreground());
    s.clock().advanceMinutes(1);
    EXPECT_TRUE(foreground());
    EXPECT_EQ(configRequests(), 2);
    EXPECT_EQ(keys::readSetting(keys::kTimeRemoteConfig), fetched + 1440);

    // A failed refetch keeps the old time, so the next return tries again.
    s_server->route("getConfig_xml.php", "", "status 500");
    // Now T + 2880, a full day after the stored T + 1440, so a request goes out and fails. One
    // minute later 1441 minutes have passed since the stored time, so it is due again. With the
    // launch and the first refetch that makes four requests.
    s.clock().advanceMinutes(1440);
    EXPECT_TRUE(foreground());
    EXPECT_EQ(keys::readSetting(keys::kTimeRemoteConfig), fetched + 1440);
    s.clock().advanceMinutes(1);
    EXPECT_TRUE(foreground());
    EXPECT_EQ(configRequests(), 4);
}

// ---- promoted apps

TEST_F(AdvManagerTest, NewerListIsCachedWithPicturesAndRotatesInOrder) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        s_server->route(std::string("pic/") + name, pngBytes(4, 3));
    const std::string base = s_server->baseUrl() + "pic/";
    // Five items, of which three stay. The one with this app's own package name is dropped, since
    // an app does not promote itself, and so is the one whose link is "null". Both sit between
    // kept items, so the test also shows that the order of the others is unchanged.
    s_server->route("getAdv_xml.php",
                    advList(5, advItem("vez.a", base + "a.png", "https://s/a") +
                                   advItem("vez.b", base + "b.png", "https://s/b") +
                                   advItem(build_settings::kAppPackage, base + "a.png", "https://s/own") +
                                   advItem("vez.n", base + "a.png", "null") +
                                   advItem("vez.c", base + "c.png", "https://s/c")));
    loadAdv();
    ASSERT_EQ(manager().getListAdv().size(), 3u);
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileAdv), 5);
    EXPECT_TRUE(fs::exists(cached("list_adv.xml")));
    for (const char* name : {"a.png", "b.png", "c.png"})
        EXPECT_TRUE(fs::exists(cachedPicture(base + name))) << name;
    EXPECT_FALSE(manager().getIsLoadingAdvData());
    // The check looks for the pictures of the whole list and also stores its result, which the
    // next line reads back.
    EXPECT_TRUE(manager().checkAdvImagesAndSetUDEF());
    EXPECT_TRUE(keys::readSetting(keys::kAdvImagesDownloaded));

    std::vector<int32_t> shown;
    for (int i = 0; i < 5; ++i) {
        // The position must be read before loadCurrentAdvImage, which moves it on to the next app.
        // The remainder by 3, the length of the list, gives the same index whether the stored
        // position wraps or keeps counting.
        shown.push_back(keys::readSetting(keys::kPosNextAdv) % 3);
        engine::Sprite* sprite = manager().loadCurrentAdvImage();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize().width, 4.0f);  // the cached picture, not the placeholder
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 0, 1}));
}

TEST_F(AdvManagerTest, MissingPictureShowsThePlaceholderAndForgetsTheCheck) {
    s_server->route("pic/a.png", pngBytes(4, 3));
    s_server->route("getAdv_xml.php",
                    advList(2, advItem("vez.a", s_server->baseUrl() + "pic/a.png", "https://s/a")));
    loadAdv();
    ASSERT_TRUE(manager().checkAdvImagesAndSetUDEF());
    // Removed after the check has passed, so the stored "downloaded" setting is now out of date
    // and the manager has to notice the loss when it loads the picture.
    fs::remove(cachedPicture(s_server->baseUrl() + "pic/a.png"));
    engine::Sprite* sprite = manager().loadCurrentAdvImage();
    ASSERT_NE(sprite, nullptr);
    // The served picture is 4 wide, so any other width means the placeholder was used.
    EXPECT_NE(sprite->getContentSize().width, 4.0f);
    // Back from 2 to 0. With the 2 kept, the server's unchanged list would not count as newer and
    // the lost picture would not be fetched again.
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileAdv), 0);
}

TEST_F(AdvManagerTest, BadOrOlderAnswersNeverReplaceAGoodCache) {
    s_server->route("pic/a.png", pngBytes(2, 2));
    const std::string good = advList(5, advItem("vez.a", s_server->baseUrl() + "pic/a.png", "https://s/a"));
    s_server->route("getAdv_xml.php", good);
    loadAdv();
    const std::string kept = readFile(cached("list_adv.xml"));
    ASSERT_FALSE(kept.empty());
    setEndpoint(1);
    // Has the same check number as the good list but another app, so a wrong replacement would
    // show both in the file and in the name.
    const std::string other = advList(5, advItem("vez.z", "https://x/z.png", "https://s/z"));
    struct Case {
        std::string body;
        std::string mode;
    };
    // Most cases carry check number 9, higher than the stored 5, so they must be refused for being
    // broken and not for being old. The last two are whole, valid answers that lose on the number
    // alone.
    const Case cases[] = {{advList(9, "<advItem><name>vez.q"), ""},  // malformed
                          {advList(9, advItem("vez.q", "q.png", "l")), "truncate"},
                          {"", ""},
                          {"", "huge 2097152"},
                          {advList(9, advItem("vez.q", "q.png", "l")), "slow 3"},
                          {advList(9, advItem("vez.q", "q.png", "l")), "status 503"},
                          {advList(4, advItem("vez.q", "q.png", "l")), ""},  // lower check number
                          {other, ""}};                                      // equal check number
    // No case restores the cache, so the good list has to survive all of them in a row.
    for (const Case& c : cases) {
        s_server->route("getAdv_xml.php", c.body, c.mode);
        loadAdv();
        EXPECT_EQ(readFile(cached("list_adv.xml")), kept) << c.body << " " << c.mode;
        EXPECT_EQ(keys::readSetting(keys::kDataCheckFileAdv), 5);
        ASSERT_EQ(manager().getListAdv().size(), 1u);
        EXPECT_EQ(manager().getListAdv()[0].getName(), "vez.a");
        // A refused answer must end the loading state as well; otherwise the manager would go on
        // reporting a load that is over.
        EXPECT_FALSE(manager().getIsLoadingAdvData());
    }
    for (const std::string& name : filesUnder(m_data))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(AdvManagerTest, CorruptCacheEmptiesTheListAndForcesTheNextAnswer) {
    // The advItem is never closed, so the file does not parse.
    std::ofstream(cached("list_adv.xml")) << advList(5, "<advItem><name>vez.a</name>");
    // The stored number claims that list 5 is in place. It has to drop to 0, or the server's list
    // 5 would be ignored and the corrupt file would stay.
    keys::writeSetting(keys::kDataCheckFileAdv, 5);
    manager().loadAdvList();
    EXPECT_TRUE(manager().getListAdv().empty());
    EXPECT_FALSE(manager().checkAdvImagesAndSetUDEF());
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileAdv), 0);
}

// `landscape` is the picture the tests serve, since the stage window is landscape; the portrait
// address is fixed and never served. `exclusive` and `discount` help decide whether this app keeps
// the banner.
std::string bannerItem(const std::string& name, const std::string& landscape, int exclusive, int discount,
                       const std::string& link = "https://s/b") {
    return "<bannerItem><id>1</id><name>" + name + "</name><imgLandscape>" + landscape +
           "</imgLandscape><imgPortrait>https://c/p.jpg</imgPortrait><link_Android>" + link +
           "</link_Android><repeatTime>24</repeatTime><exclusive>" + std::to_string(exclusive) +
           "</exclusive><discount>" + std::to_string(discount) + "</discount></bannerItem>";
}

// ---- the cache folder

TEST_F(AdvManagerTest, ListsKeptBesideTheChildsFilesByEarlierVersionsAreFetchedAgain) {
    // A device updated from a version that kept the lists in the writable folder itself.
    keys::writeSetting(keys::kRemoteCacheInOwnFolder, false);
    // All five settings get values that the move must clear, so a forgotten one shows up below.
    // With a check number of 5 left in place, the list with number 1 at the end of the test would
    // be refused.
    keys::writeSetting(keys::kDataCheckFileAdv, 5);
    keys::writeSetting(keys::kAdvImagesDownloaded, true);
    keys::writeSetting(keys::kDataCheckFileBanner, 5);
    keys::writeSetting(keys::kDataCheckFileStore, 5);
    keys::writeSetting(keys::kStoreImagesDownloaded, true);
    // Each file holds its own name as text, so comparing content with name later proves that a
    // file was not rewritten. None of them is a real list, so the lists are removed by name and
    // not by content. The two store lists show that removal is not limited to the current
    // language.
    for (const char* name : {"list_adv.xml", "list_banner.xml", "list_store_en.xml", "list_store_de.xml",
                             "vez.a.png", "Painting_2.png"})
        std::ofstream(m_data + name) << name;
    manager().resetForTesting();  // what the first start of this version does
    for (const char* name : {"list_adv.xml", "list_banner.xml", "list_store_en.xml", "list_store_de.xml"})
        EXPECT_FALSE(fs::exists(m_data + name)) << name;
    // Old pictures cannot be told from the child's own files: both stay.
    EXPECT_EQ(readFile(m_data + "vez.a.png"), "vez.a.png");
    EXPECT_EQ(readFile(m_data + "Painting_2.png"), "Painting_2.png");
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileAdv), 0);
    EXPECT_FALSE(keys::readSetting(keys::kAdvImagesDownloaded));
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileBanner), 0);
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileStore), 0);
    EXPECT_FALSE(keys::readSetting(keys::kStoreImagesDownloaded));
    EXPECT_TRUE(keys::readSetting(keys::kRemoteCacheInOwnFolder));

    // The first answer is taken, whatever its check number, and kept in the cache folder.
    s_server->route("pic/a.png", pngBytes(4, 3));
    s_server->route("getAdv_xml.php",
                    advList(1, advItem("vez.a", s_server->baseUrl() + "pic/a.png", "https://s/a")));
    loadAdv();
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileAdv), 1);
    EXPECT_TRUE(fs::exists(cached("list_adv.xml")));
    EXPECT_TRUE(manager().checkAdvImagesAndSetUDEF());
}

/// Every regular file under `root`, by path, with its bytes, leaving out `skipped` (a folder) and the
/// settings store, which the game itself writes.
std::map<std::string, std::string> filesOutside(const std::string& root, const std::string& skipped) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        // Compared as a prefix, so the folder's own entry and everything below it are left out.
        // The settings store is skipped by file name wherever it lies in the tree.
        if (path.rfind(skipped, 0) == 0 || entry.path().filename() == engine::KeyValueStore::kFileName)
            continue;
        // The full path is the key and the bytes are the value, so comparing two snapshots finds
        // added, removed and changed files in one step.
        if (entry.is_regular_file()) files[path] = readFile(path);
    }
    return files;
}

TEST_F(AdvManagerTest, AHostileServerCannotTouchAnythingOutsideTheCacheFolder) {
    // Counts the connections made over plain HTTP. It serves no pictures; one connection is enough
    // to fail the test. A port of 0 means it did not start, and the count of 0 expected below
    // would then prove nothing.
    moonfable::test::CountingListener plain;
    ASSERT_NE(plain.port(), 0);
    // The child's paintings and the game's own files, and files where climbing names would land.
    for (const char* name : {"Painting_2.png", "Painting_3.png", "DrawingTexture.png", "list_adv.xml"})
        std::ofstream(m_data + name) << "the child's " << name;
    std::ofstream(m_root + "/x.png") << "outside";
    // Has no extension, because it is used as an app name below. If names were still turned into
    // files by adding ".png", this one would overwrite the planted file.
    const std::string absolute = m_root + "/abs";
    std::ofstream(absolute + ".png") << "outside";
    // Puts a settings store on disk before the lists are loaded. One app below bears its file
    // name, and the end of the test decodes the file again.
    keys::writeSetting(keys::kFirstRun, false);
    KORVA_UserDefault::sharedUserDefault()->flush();
    // Taken after the last planted file and before the first request, so any difference found
    // later comes from loading the lists.
    const std::map<std::string, std::string> before = filesOutside(m_root, m_data + "cache");

    const std::string base = s_server->baseUrl() + "pic/";
    s_server->route("pic/Painting_3.png", pngBytes(5, 5));
    s_server->route("pic/ok.png", pngBytes(5, 5));
    s_server->route("pic/to-http.png", "", "redirect " + plain.url("/pic/ok.png"));
    s_server->route("pic/to-file.png", "", "redirect file://" + m_data + "Painting_2.png");
    s_server->route("pic/to-other-host.png", "", "redirect " + s_server->otherHostUrl() + "pic/ok.png");
    const std::string link = "https://s/a";
    s_server->route("getAdv_xml.php",
                    advList(7, advItem("Painting_2", base + "Painting_3.png", link) +
                                   advItem("settings.kvs", base + "to-http.png", link) +
                                   advItem("../x", base + "to-file.png", link) +
                                   advItem(absolute, base + "to-other-host.png", link) +
                                   advItem("DrawingTexture", plain.url("/pic/ok.png"), link)));
    s_server->route("getBanner_xml.php", "<listBannerRoot><check>7</check><arrayBanner>" +
                                             bannerItem("Painting_2", base + "Painting_3.png", 0, 1) +
                                             "</arrayBanner></listBannerRoot>");
    const auto storeItem = [](const std::string& name, const std::string& img) {
        return "<storeItem><name>" + name + "</name><img>" + img +
               "</img><link_Android>https://s/x</link_Android></storeItem>";
    };
    s_server->route("getDataStore_xml.php", "<listStoreDataRoot><check>7</check><arrayStore>" +
                                                storeItem("vez.s", base + "../../Painting_2.png") +
                                                storeItem("vez.t", base + "to-http.png") +
                                                storeItem("vez.u", plain.url("/settings.kvs")) +
                                                "</arrayStore></listStoreDataRoot>");
    s_server->route("Painting_2.png", pngBytes(5, 5));  // where the climbing address lands once resolved

    loadAdv();
    manager().loadKORVA_Banner();
    ASSERT_TRUE(waitForAnswer("getBanner"));
    // The banner's picture is asked for by this call, so the banner list has to be in first. The
    // wait after the store list then covers the pictures of the banner and of the store.
    manager().startUpdateBanner();
    manager().loadKORVA_Store();
    ASSERT_TRUE(waitForAnswer("getStore"));
    waitForPictures();

    EXPECT_EQ(filesOutside(m_root, m_data + "cache"), before) << "a file outside the cache folder changed";
    EXPECT_EQ(plain.connections(), 0) << "a plain-HTTP request was made";
    // filesOutside leaves the settings store out, so it is checked separately. A second store
    // object decodes the bytes, and the shared one is not touched.
    engine::KeyValueStore settings("");
    EXPECT_EQ(settings.decode(engine::FileUtils::sharedInstance().getDataFromFile(m_data + "settings.kvs")),
              engine::KeyValueStore::DecodeResult::Ok);
    // Inside it, only the game's own names: the lists', and names made from picture addresses.
    const std::regex ours("list_(adv|banner|store_en)\\.xml|[0-9a-f]{16}\\.(png|jpg)");
    for (const auto& entry : fs::directory_iterator(m_data + "cache"))
        EXPECT_TRUE(std::regex_match(entry.path().filename().string(), ours)) << entry.path();
    EXPECT_TRUE(fs::exists(cachedPicture(base + "Painting_3.png")));
    // Looked up by the address as the list gives it, with its "..", and not by the resolved one.
    // Redirected pictures below are likewise filed under the address before the redirect.
    EXPECT_TRUE(fs::exists(cachedPicture(base + "../../Painting_2.png")));
    // Another HTTPS host, its certificate verified, may serve a picture; HTTP and files may not.
    EXPECT_TRUE(fs::exists(cachedPicture(base + "to-other-host.png")));
    EXPECT_FALSE(fs::exists(cachedPicture(base + "to-http.png")));
    EXPECT_FALSE(fs::exists(cachedPicture(base + "to-file.png")));
    // An app whose picture address is plain HTTP is not listed at all.
    EXPECT_EQ(manager().getListAdv().size(), 4u);
}

TEST_F(AdvManagerTest, ACachedListThatIsNoFileOrTooLongReadsAsNoList) {
    // Each entry puts something at the list's path that exists but must not be read as a list.
    // Opening a pipe for reading normally blocks until someone writes to it, so code that did not
    // check for a regular file would hang the test.
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
    } cases[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"too long",
         [](const std::string& path) {
             // The text starts with a valid list, and spaces after the root are still valid XML.
             // Only the length, which passes kMaxListBytes by the size of the list itself, can be
             // the reason for refusing it.
             std::ofstream(path) << advList(5, "") << std::string(KORVA_AdvManager::kMaxListBytes, ' ');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"list_adv.xml", "list_banner.xml", "list_store_en.xml"}) {
            // Clears what the case before left behind. remove_all is needed since that may be a
            // folder, and mkfifo fails when the path already exists.
            fs::remove_all(cached(name));
            c.plant(cached(name));
        }
        // Set again in every round, because the round before has already brought both numbers down
        // to 0.
        keys::writeSetting(keys::kDataCheckFileAdv, 5);
        keys::writeSetting(keys::kDataCheckFileStore, 5);
        manager().loadAdvList();
        manager().loadBannerList();
        EXPECT_TRUE(manager().getListAdv().empty());
        EXPECT_TRUE(manager().getListBanner().empty());
        EXPECT_FALSE(manager().checkAdvImagesAndSetUDEF());
        EXPECT_FALSE(manager().checkStoreImagesAndSetUDEF());
        EXPECT_EQ(keys::readSetting(keys::kDataCheckFileAdv), 0) << "the next answer replaces it";
        EXPECT_EQ(keys::readSetting(keys::kDataCheckFileStore), 0);
    }
}

// ---- banners and more games

TEST_F(AdvManagerTest, BannerListKeepsOnlyBannersMeantForThisAppAndFetchesThePicture) {
    const std::string own = build_settings::kAppPackage;
    const std::string pic = s_server->baseUrl() + "pic/l.png";
    s_server->route("pic/l.png", pngBytes(6, 2));
    // Only vez.promo and the last item stay. Another app's banner is kept unless it is exclusive
    // or has no link; this app's own is kept only if it is exclusive and has no discount. The two
    // refused banners of this app stand before vez.promo, so finding this app at index 1 shows
    // that it is the last item, with values 1 and 0.
    s_server->route("getBanner_xml.php",
                    "<listBannerRoot><check>4</check><arrayBanner>" + bannerItem("vez.excl", pic, 1, 0) +
                        bannerItem(own, pic, 1, 1) + bannerItem(own, pic, 0, 0) +
                        bannerItem("vez.null", pic, 0, 0, "null") + bannerItem("vez.promo", pic, 0, 1) +
                        bannerItem(own, pic, 1, 0) + "</arrayBanner></listBannerRoot>");
    // Set as if an earlier banner had been shown and clicked. A new list must clear both for its
    // own banner.
    keys::writeSetting(keys::kBannerShowed, true);
    keys::writeSetting(keys::kBannerClicked, true);
    manager().loadKORVA_Banner();
    ASSERT_TRUE(waitForAnswer("getBanner"));
    ASSERT_EQ(manager().getListBanner().size(), 2u);
    EXPECT_EQ(manager().getListBanner()[0].getName(), "vez.promo");
    EXPECT_EQ(manager().getListBanner()[1].getName(), own);
    // The first banner that is kept becomes the current one.
    ASSERT_NE(manager().getCurrentBanner(), nullptr);
    EXPECT_EQ(manager().getCurrentBanner()->getName(), "vez.promo");
    EXPECT_FALSE(keys::readSetting(keys::kBannerShowed));
    EXPECT_FALSE(keys::readSetting(keys::kBannerClicked));
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileBanner), 4);

    manager().startUpdateBanner();  // the stage window is landscape
    waitForPictures();
    EXPECT_TRUE(fs::exists(cachedPicture(pic)));

    // A later list with no usable banner keeps the current one.
    s_server->route("getBanner_xml.php", "<listBannerRoot><check>5</check><arrayBanner>" +
                                             bannerItem(own, pic, 0, 0) + "</arrayBanner></listBannerRoot>");
    manager().loadKORVA_Banner();
    ASSERT_TRUE(waitForAnswer("getBanner"));
    EXPECT_TRUE(manager().getListBanner().empty());
    ASSERT_NE(manager().getCurrentBanner(), nullptr);
    EXPECT_EQ(manager().getCurrentBanner()->getName(), "vez.promo");
}

TEST_F(AdvManagerTest, MoreGamesPicturesAreCachedAndChecked) {
    const std::string pic = s_server->baseUrl() + "pic/";
    s_server->route("pic/s1.png", pngBytes(3, 3));
    s_server->route("pic/s2.png", pngBytes(3, 3));
    s_server->route("pic/bad.png", "not a picture");
    const auto item = [&](const std::string& name, const std::string& img) {
        return "<storeItem><name>" + name + "</name><title>T</title><img>" + pic + img +
               "</img><link_Android>https://s/x</link_Android></storeItem>";
    };
    // One entry stands at the top level and one inside a category, so the test fails if the
    // pictures of either place are not fetched.
    s_server->route("getDataStore_xml.php",
                    "<listStoreDataRoot><check>3</check><arrayStore>" + item("vez.1", "s1.png") +
                        "</arrayStore><arrayCategory><category><title>C</title><arrayStore>" +
                        item("vez.2", "s2.png") +
                        "</arrayStore></category></arrayCategory></listStoreDataRoot>");
    manager().loadKORVA_Store();
    ASSERT_TRUE(waitForAnswer("getStore"));
    waitForPictures();
    // The name of the store list carries the language, so each language has its own file.
    EXPECT_EQ(manager().getStoreFilename(), cached("list_store_en.xml"));
    EXPECT_TRUE(fs::exists(cachedPicture(pic + "s1.png")));
    EXPECT_TRUE(fs::exists(cachedPicture(pic + "s2.png")));
    EXPECT_TRUE(manager().checkStoreImagesAndSetUDEF());
    EXPECT_TRUE(keys::readSetting(keys::kStoreImagesDownloaded));

    // A newer list whose picture does not decode: nothing is saved for it and the check fails.
    s_server->route("getDataStore_xml.php",
                    "<listStoreDataRoot><check>4</check><arrayStore>" + item("vez.1", "s1.png") +
                        "</arrayStore><arrayCategory><category><arrayStore>" + item("vez.3", "bad.png") +
                        "</arrayStore></category></arrayCategory></listStoreDataRoot>");
    manager().loadKORVA_Store();
    ASSERT_TRUE(waitForAnswer("getStore"));
    waitForPictures();
    EXPECT_FALSE(fs::exists(cachedPicture(pic + "bad.png")));
    // s1.png is still cached, and one missing picture is enough to fail the check for the whole
    // list. The number goes from 4 back to 0, so the same list will be taken and its pictures
    // tried again.
    EXPECT_FALSE(manager().checkStoreImagesAndSetUDEF());
    EXPECT_EQ(keys::readSetting(keys::kDataCheckFileStore), 0);
}

// ---- bad answers to the banner and more-games requests

std::string bannerList(int check, const std::string& items) {
    return "<listBannerRoot><check>" + std::to_string(check) + "</check><arrayBanner>" + items +
           "</arrayBanner></listBannerRoot>";
}

// The picture address points to a port that the test server does not use, so the fetch fails. That
// does no harm: waitForPictures counts failures as done, and this list is judged by the name of
// its entry only.
std::string storeList(int check, const std::string& name) {
    return "<listStoreDataRoot><check>" + std::to_string(check) + "</check><arrayStore><storeItem><name>" +
           name +
           "</name><img>https://127.0.0.1:1/none.png</img><link_Android>https://s/x</link_Android></"
           "storeItem>"
           "</arrayStore></listStoreDataRoot>";
}

/// One list request with its cache file, check key and what tells its list apart.
struct ListRequest {
    const char* route;
    // The name under which the manager counts finished requests, as passed to waitForAnswer.
    const char* tag;
    std::string cacheFile;
    // Where the check number of the last accepted list is stored.
    keys::IntKey checkKey;
    std::function<void()> load;
    // Builds a complete, valid answer with one entry called `name`, so the tests can tell a good
    // list from a bad one by that name.
    std::function<std::string(int check, const std::string& name)> answer;
    std::function<std::string()> currentName;  ///< the list in force, as the game reads it
};

TEST_F(AdvManagerTest, BadOrOlderBannerAndMoreGamesAnswersNeverReplaceAGoodCache) {
    const std::string pic = s_server->baseUrl() + "pic/b.png";
    const ListRequest requests[] = {
        {"getBanner_xml.php", "getBanner", "list_banner.xml", keys::kDataCheckFileBanner,
         [] { manager().loadKORVA_Banner(); },
         [pic](int check, const std::string& name) { return bannerList(check, bannerItem(name, pic, 0, 0)); },
         [] {
             // The banner is asked of the manager's memory, while the store entry below is read
             // back from the cache file by a fresh list object. "(none)" differs from both names
             // used in the test, so a lost list cannot pass for a kept one.
             const KORVA_Banner* banner = manager().getCurrentBanner();
             return banner != nullptr ? banner->getName() : std::string("(none)");
         }},
        {"getDataStore_xml.php", "getStore", "list_store_en.xml", keys::kDataCheckFileStore,
         [] { manager().loadKORVA_Store(); }, storeList,
         [this] {
             KORVA_MoreGamesList list;
             if (!list.readFile(cached("list_store_en.xml")) || list.allEntries().empty())
                 return std::string("(none)");
             return list.allEntries()[0].name;
         }},
    };
    struct Case {
        std::string body;
        std::string mode;
    };
    for (const ListRequest& request : requests) {
        SCOPED_TRACE(request.route);
        // The round before ended with a time-out of one second; the good answer and its pictures
        // get the normal one.
        setEndpoint(KORVA_AdvManager::kRequestTimeoutSeconds);
        s_server->route(request.route, request.answer(5, "vez.good"));
        request.load();
        ASSERT_TRUE(waitForAnswer(request.tag));
        waitForPictures();
        const std::string kept = readFile(cached(request.cacheFile));
        ASSERT_FALSE(kept.empty());
        ASSERT_EQ(request.currentName(), "vez.good");

        setEndpoint(1);
        const std::string newer = request.answer(9, "vez.bad");
        // Twelve characters cut the closing tag of the root in either list: "</listBannerRoot>"
        // shrinks to "</lis" and "</listStoreDataRoot>" to "</listSt". All entries are still
        // complete, so a reader that took what it had seen so far would wrongly accept vez.bad.
        const Case cases[] = {{newer.substr(0, newer.size() - 12), ""},  // malformed: the end is missing
                              {newer, "truncate"},
                              {"", ""},
                              {"", "huge 2097152"},
                              {newer, "slow 3"},  // past the one-second time-out
                              {newer, "status 503"},
                              {request.answer(4, "vez.bad"), ""},   // lower check number
                              {request.answer(5, "vez.bad"), ""}};  // equal check number
        for (const Case& c : cases) {
            s_server->route(request.route, c.body, c.mode);
            request.load();
            ASSERT_TRUE(waitForAnswer(request.tag)) << c.mode;
            waitForPictures();
            EXPECT_EQ(readFile(cached(request.cacheFile)), kept) << c.body << " " << c.mode;
            // Stays at 5 even after the answers with number 9. Had a refused answer stored its
            // number, later good lists up to 9 would be ignored.
            EXPECT_EQ(keys::readSetting(request.checkKey), 5) << c.body << " " << c.mode;
            EXPECT_EQ(request.currentName(), "vez.good") << c.body << " " << c.mode;
        }
        EXPECT_FALSE(manager().getIsLoadingStoreData()) << "a bad answer ends the load";
    }
    for (const std::string& name : filesUnder(m_data))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left half-written";
}

TEST_F(AdvManagerTest, CutOrOversizedPictureLeavesNoFileBehind) {
    const std::string pic = s_server->baseUrl() + "pic/b.png";
    // Only the list is served at first. The picture gets its route in the loop below, where each
    // round asks for it again.
    s_server->route("getBanner_xml.php", bannerList(2, bannerItem("vez.cut", pic, 0, 0)));
    manager().loadKORVA_Banner();
    ASSERT_TRUE(waitForAnswer("getBanner"));
    ASSERT_NE(manager().getCurrentBanner(), nullptr);
    // The name comes from the banner itself, so this also ties getFileName to the place where the
    // picture is stored.
    const std::string file = cached(manager().getCurrentBanner()->getFileName());
    for (const std::string mode : {"truncate", "huge 8388608", "status 404"}) {
        // The picture is a valid PNG in every round, so only the way it is sent can be wrong.
        s_server->route("pic/b.png", pngBytes(64, 64), mode);
        manager().startUpdateBanner();
        waitForPictures();
        EXPECT_FALSE(fs::exists(file)) << mode;
    }
    for (const std::string& name : filesUnder(m_data))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left half-written";
    // The same address without a fault. After three failures the picture must still be fetched,
    // which shows that a failed attempt does not block later ones and that the missing files above
    // were not due to a wrong path.
    s_server->route("pic/b.png", pngBytes(64, 64));
    manager().startUpdateBanner();
    waitForPictures();
    EXPECT_TRUE(fs::exists(file)) << "a whole picture is kept";
}

}  // namespace
