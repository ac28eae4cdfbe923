/** @file KORVA_AdvManager.cpp Remote configuration, promotion lists, their cache and their pictures. */
#include "KORVA/remote/KORVA_AdvManager.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/remote/KORVA_MoreGamesList.h"
#include "KORVA/remote/KORVA_Network.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/text/KORVA_LocalizedStringOnline.h"
#include "KORVA/text/KORVA_OdsReader.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "generated/BuildSettings.h"

namespace keys = settings_keys;

namespace {
// Keeps the remote configuration and three promotion lists (apps, banners, more games) in step
// with the content server. A configuration answer stores the switches, then asks for the store
// list and, when banners are on, the banner list; promoted apps are asked for separately. Each
// list answer carries a check number, and only one above the stored number replaces the cached
// file. Pictures follow through one-at-a-time queues that share m_fetching, so two queues do not
// fetch the same name at once. The check methods set a stored number back to 0 to have a list
// accepted again.
constexpr const char* kTag = "remote";
constexpr const char* kPlatform = "android";
constexpr const char* kOnlineTextsFile = "Localized_String_Online.ods";
constexpr const char* kAdvListFile = "list_adv.xml";
constexpr const char* kBannerListFile = "list_banner.xml";
// storeListFileName builds names from this prefix and the extension below, and
// retireWritableFolderCache recognises old store lists by the same two, so a change here alters
// both.
constexpr const char* kStoreListPrefix = "list_store_";
constexpr const char* kListExtension = ".xml";
constexpr const char* kAdvPlaceholder = "advplaceholder.png";
/// The configuration value that switches promotion banners on; any other leaves them off.
constexpr int kBannersOnRange = 181;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kPercent = 100;

std::string languageCode() {
    return KORVA_LocalizedString("codicelingua", "");
}

// Callers write a group of related settings first and flush once at the end.
void flushSettings() {
    KORVA_UserDefault::sharedUserDefault()->flush();
}

/// The text of one child element of `root`, or nothing when it is missing or empty.
bool readElementInt(const pugi::xml_node& root, const char* name, int32_t& value) {
    const pugi::xml_node node = root.child(name);
    if (!node || std::string(node.child_value()).empty()) return false;
    value = node.text().as_int();
    return true;
}

/// Saves with one tab per level, atomically: a crash leaves the old file or the new one.
bool saveDocument(const pugi::xml_document& doc, const std::string& fullPath) {
    std::ostringstream out;
    doc.save(out, "\t");
    // The result must reach the caller: the list handlers store a new check number only on true,
    // so a failed save is tried again with the next answer.
    return engine::FileUtils::writeStringToFile(out.str(), fullPath);
}

// Declared here because the configuration handler calls it ahead of its definition, which sits
// further down with its helpers; the unnamed namespaces of one file are the same namespace.
void readConfigValues(const pugi::xml_node& root, int32_t& configCode, int32_t& configValue);

// KORVA_Adv stores a null text as the word "null", so that word counts as no link just as the
// empty text does.
bool isUsableLink(const std::string& link) {
    return !link.empty() && link != "null";
}

/// Whether `bytes` are a picture of sensible size that the engine decodes, of the type `name` says.
bool isUsablePicture(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The tests go from cheap to costly: byte count and type, then the claimed size, and a full
    // decode last. A side of exactly kMaxPictureSide still passes.
    if (bytes.size() > KORVA_AdvManager::kMaxPictureBytes || !KORVA_CacheFolder::matchesType(name, bytes))
        return false;
    int width = 0;
    int height = 0;
    // A small file can claim an enormous picture: refuse before anything is decoded.
    if (!engine::Image::readSize(bytes.data(), bytes.size(), width, height) ||
        width > KORVA_AdvManager::kMaxPictureSide || height > KORVA_AdvManager::kMaxPictureSide) {
        return false;
    }
    // The decode is only a trial: its result is dropped, and keepPicture saves the bytes as they
    // were received.
    engine::Image image;
    return image.initWithImageData(bytes.data(), bytes.size());
}
}  // namespace

// ---- pictures

/// One list's pictures, fetched one after the other: a long list never opens many connections at
/// once, and the list's loading flag clears when the last one is done.
struct KORVA_AdvManager::PictureQueue {
    // Must not change once the first request is out, since answers find their picture by index.
    std::vector<Picture> pictures;
    // Stays on the picture being fetched until its answer has been dealt with, and reaches
    // pictures.size() when the queue is finished.
    size_t next = 0;
    // Points at a member of the manager that fetchNext sets to false at the end; null when nothing
    // waits for the queue, as with the banner.
    bool* loadingFlag = nullptr;
    uint64_t generation = 0;  ///< resetForTesting forgets queues of an earlier one
};

// The queue is shared with each request's callback, which keeps it alive until the last answer.
// The caller raises the flag beforehand; a list that is empty or has no fetchable name lowers it
// again before this method returns.
void KORVA_AdvManager::fetchPictures(std::vector<Picture> pictures, bool* loadingFlag) {
    auto queue = std::make_shared<PictureQueue>();
    queue->pictures = std::move(pictures);
    queue->loadingFlag = loadingFlag;
    queue->generation = m_generation;
    ++m_queuesInFlight;
    fetchNext(queue);
}

// One call either sends a single request or ends the queue. The answer's callback moves `next` on
// and calls this method again, so pictures go out strictly in turn, and a failed one is passed
// over without a retry.
void KORVA_AdvManager::fetchNext(const std::shared_ptr<PictureQueue>& queue) {
    // An address the cache has no name for is never asked for (plain http, no picture type), nor
    // one another queue is fetching right now.
    while (queue->next < queue->pictures.size() &&
           (queue->pictures[queue->next].fileName.empty() ||
            m_fetching.count(queue->pictures[queue->next].fileName) != 0)) {
        ++queue->next;
    }
    // The one place where a queue finishes, whether its last answer came in or the remaining names
    // were skipped, so the flag and the counter are settled together.
    if (queue->next >= queue->pictures.size()) {
        if (queue->loadingFlag != nullptr) *queue->loadingFlag = false;
        --m_queuesInFlight;
        return;
    }
    const Picture& picture = queue->pictures[queue->next];
    // Entered before the request is sent and taken out in its callback; a name left behind would
    // be skipped by later queues.
    m_fetching.insert(picture.fileName);
    engine::HttpRequest request;
    request.url = picture.url;
    request.timeoutSeconds = kPictureTimeoutSeconds;
    request.maxBodyBytes = kMaxPictureBytes;
    engine::HttpClient::sharedInstance().send(
        std::move(request), [this, queue](engine::HttpClient&, const engine::HttpResponse& answer) {
            // Checked before shared state is touched: resetForTesting has already emptied
            // m_fetching and zeroed the queue counter, so an old answer must neither erase a newer
            // entry nor carry its queue further.
            if (queue->generation != m_generation) return;
            const Picture& fetched = queue->pictures[queue->next];
            m_fetching.erase(fetched.fileName);
            keepPicture(fetched.fileName, answer);
            ++queue->next;
            fetchNext(queue);
        });
}

// A refused picture leaves the cache as it is. If no file has that name, the check methods for
// apps and the store find the gap and set the list's check number to 0.
void KORVA_AdvManager::keepPicture(const std::string& name, const engine::HttpResponse& answer) const {
    if (!answer.succeeded) {
        ENGINE_LOG_WARN(kTag, "picture %s not downloaded: %s", name.c_str(), answer.errorText.c_str());
        return;
    }
    const std::vector<uint8_t> bytes(answer.body.begin(), answer.body.end());
    if (!isUsablePicture(name, bytes)) {
        ENGINE_LOG_WARN(kTag, "picture %s is not a usable image", name.c_str());
        return;
    }
    const std::string path = KORVA_CacheFolder::file(name);
    // An empty path means the cache folder gave no place for this name; the picture is then
    // dropped without a log line.
    if (!path.empty()) engine::FileUtils::writeDataToFile(bytes, path);
}

// ---- set-up

KORVA_AdvManager* KORVA_AdvManager::sharedInstance() {
    // Created on first use and not deleted, so request callbacks that captured `this` can still
    // use it however late an answer comes.
    static KORVA_AdvManager* instance = new KORVA_AdvManager();
    return instance;
}

// The old lists are retired during construction, before a load method can compare check numbers
// that belong to them.
KORVA_AdvManager::KORVA_AdvManager() : m_cachePath(KORVA_CacheFolder::path()) {
    retireWritableFolderCache();
}

// Does its work once and then records that in kRemoteCacheInOwnFolder; later calls return at the
// first line.
void KORVA_AdvManager::retireWritableFolderCache() {
    if (keys::readSetting(keys::kRemoteCacheInOwnFolder)) return;
    // Earlier versions kept the lists beside the child's files, and pictures under names the server
    // chose. The lists go; the pictures cannot be told apart from the child's own files and stay
    // where they are. Every list is asked for again, and its pictures fetched into the cache folder.
    const std::string folder = engine::FileUtils::sharedInstance().getWritablePath();
    // Returns without setting the marker, so the clean-up is tried again the next time the manager
    // is set up.
    if (folder.empty()) return;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::string name = entry.path().filename().string();
        // Store lists have the language in their name, so they are matched by beginning and
        // extension: list_store_it.xml goes, list_store_it.txt stays.
        const bool oldList =
            name == kAdvListFile || name == kBannerListFile ||
            (name.rfind(kStoreListPrefix, 0) == 0 && entry.path().extension() == kListExtension);
        if (oldList) ::unlink(entry.path().c_str());
    }
    // With the numbers at 0, a server list whose check is 1 or more counts as new and is saved
    // into the cache folder.
    keys::writeSetting(keys::kDataCheckFileAdv, 0);
    keys::writeSetting(keys::kAdvImagesDownloaded, false);
    keys::writeSetting(keys::kDataCheckFileBanner, 0);
    keys::writeSetting(keys::kDataCheckFileStore, 0);
    keys::writeSetting(keys::kStoreImagesDownloaded, false);
    // Written after the resets, so that the flush below covers the marker and the resets together.
    keys::writeSetting(keys::kRemoteCacheInOwnFolder, true);
    flushSettings();
}

void KORVA_AdvManager::setTestEndpoint(const TestEndpoint& endpoint) {
    m_testEndpoint = endpoint;
    // Works on a copy of the current settings so that only caFile changes. The client is shared,
    // so the change reaches requests sent through it by other code too.
    engine::HttpClient::Settings settings = engine::HttpClient::sharedInstance().getSettings();
    settings.caFile = endpoint.caFile;
    engine::HttpClient::sharedInstance().setSettings(settings);
}

// The finished-request counts and the test endpoint are kept, so a test has to compare counts from
// before and after instead of expecting them to start at 0.
void KORVA_AdvManager::resetForTesting() {
    ++m_generation;  // answers to pictures asked for until now are dropped
    m_fetching.clear();
    m_queuesInFlight = 0;
    m_configCode = 0;
    m_configValue = 5;
    m_listAdv.clear();
    m_listBanner.clear();
    m_currentBanner.reset();
    m_cachePath = KORVA_CacheFolder::path();
    m_storeFilePath.clear();
    m_isLoadingAdvData = false;
    m_isLoadingStoreData = false;
    retireWritableFolderCache();
}

int KORVA_AdvManager::getFinishedRequestCount(const std::string& tag) const {
    const auto found = m_finishedRequests.find(tag);
    return found == m_finishedRequests.end() ? 0 : found->second;
}

// Keeps its own copy, because loadBannerList clears m_listBanner and a pointer into that list
// would then dangle. Null means there is no current banner.
void KORVA_AdvManager::setCurrentBanner(const KORVA_Banner* banner) {
    m_currentBanner = banner != nullptr ? std::make_unique<KORVA_Banner>(*banner) : nullptr;
}

// ---- bridge and server

bool KORVA_AdvManager::isOnline() const {
    // With assumeOnline set, the real connection is not looked at.
    return m_testEndpoint.assumeOnline || KORVA_Network::checkConnection();
}

bool KORVA_AdvManager::readCachedList(const std::string& name, pugi::xml_document& doc,
                                      std::string& error) const {
    const std::string path = KORVA_CacheFolder::file(name);
    const std::vector<uint8_t> bytes =
        path.empty() ? std::vector<uint8_t>()
                     : engine::FileUtils::sharedInstance().getDataFromFile(path, kMaxListBytes);
    // The read is capped at kMaxListBytes, and an unreadable, an empty and an oversized file all
    // end up as no bytes, which is why one message names the three causes.
    if (bytes.empty()) {
        error = "unreadable, empty or larger than " + std::to_string(kMaxListBytes) + " bytes";
        return false;
    }
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    // On success the text is empty; otherwise it holds the parser's description, which the callers
    // put into their report.
    error = parsed ? "" : parsed.description();
    return static_cast<bool>(parsed);
}

void KORVA_AdvManager::reportError(const std::string& action, const std::string& label) const {
    ENGINE_LOG_WARN(kTag, "%s: %s", action.c_str(), label.c_str());
    KORVA_Bridge::sharedBridge()->trackEvent("Error", action.c_str(), label.c_str(), 0);
}

void KORVA_AdvManager::reportResponseError(const char* handler, const engine::HttpResponse& response) const {
    reportError(std::string("AdvManager::") + handler + " response",
                "Code: " + std::to_string(response.responseCode) + " Error: " + response.errorText);
}

std::string KORVA_AdvManager::serverAddress(const std::string& path) const {
    if (!m_testEndpoint.baseUrl.empty()) return m_testEndpoint.baseUrl + path;
    std::string server = build_settings::kContentServer;
    if (server.find("://") == std::string::npos) server = "https://" + server;
    if (server.empty() || server.back() != '/') server += "/";
    return server + path;
}

void KORVA_AdvManager::sendListRequest(const std::string& path, const std::string& body,
                                       const std::string& tag,
                                       void (KORVA_AdvManager::*handler)(engine::HttpClient&,
                                                                         const engine::HttpResponse&)) {
    // The list requests share this one sender and differ only in path, body, tag and handler. The
    // timeout is taken from the test endpoint's settings even when no test address is set.
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = serverAddress(path);
    request.body = body;
    request.tag = tag;
    request.timeoutSeconds = m_testEndpoint.timeoutSeconds;
    engine::HttpClient::sharedInstance().send(
        std::move(request),
        [this, handler, tag](engine::HttpClient& client, const engine::HttpResponse& response) {
            (this->*handler)(client, response);
            // Counted after the handler has returned, whether or not it accepted the answer, so a
            // test that sees the number rise knows the handler's own work is done; pictures it
            // queued may still be on their way.
            ++m_finishedRequests[tag];
        });
}

/// The checks every handler makes before parsing: a successful answer of the right tag and size.
bool KORVA_AdvManager::acceptAnswer(const char* handler, const std::string& tag,
                                    const engine::HttpResponse& response) const {
    if (!response.succeeded) {
        reportResponseError(handler, response);
        return false;
    }
    // An answer with another tag is dropped without a report. On false, a caller that raised a
    // loading flag must lower it itself.
    if (response.tag != tag) return false;
    if (response.body.size() > kMaxListBytes) {
        reportError(std::string("AdvManager::") + handler + " response",
                    "Code: " + std::to_string(response.responseCode) + " Error: answer too large");
        return false;
    }
    return true;
}

// ---- remote configuration

void KORVA_AdvManager::loadKORVA_Config() {
    // The online texts come from a local file and are loaded before the connection is looked at,
    // so they are there offline too. A file without tables is passed over.
    if (KORVA_Bridge::sharedBridge()->existFile(kOnlineTextsFile)) {
        KORVA_OdsReader reader(kOnlineTextsFile);
        if (!reader.GetTablesList().empty()) {
            createLocalizedStringOnline(&reader, {"App Descriptions", "FAQ Descriptions"});
        }
    }
    // The answer goes on in onHttpRequestConfigCompleted, which starts the store and banner
    // requests; offline, neither is started from here.
    if (!isOnline()) return;
    sendListRequest("getConfig_xml.php", configRequestBody(), "getConfig",
                    &KORVA_AdvManager::onHttpRequestConfigCompleted);
}

std::string KORVA_AdvManager::configRequestBody() const {
    const int32_t now = engine::Clock::minuteClock();
    const char* version = KORVA_Bridge::sharedBridge()->getAppVersion();
    // A null version is replaced by "" because a std::string must not be built from null;
    // versionNumber turns "" into 0.
    return "lang=" + languageCode() + "&appId=" + build_settings::kAppPackage + "&platform=" + kPlatform +
           "&version=" + std::to_string(versionNumber(version != nullptr ? version : "")) +
           "&daysFromInstall=" + std::to_string(daysFromInstall(keys::readSetting(keys::kInstallDate), now));
}

// One-digit parts are padded to two, and a version with fewer than three parts gets one "00"
// added. "1.2.3" becomes "010203" and so 10203; "1.2" becomes "010200" and so 10200; "10.4.12"
// gives 100412.
int32_t KORVA_AdvManager::versionNumber(const std::string& version) {
    std::vector<std::string> parts;
    std::istringstream in(version);
    for (std::string part; std::getline(in, part, '.');)
        parts.push_back(part.size() == 1 ? "0" + part : part);
    if (parts.size() < 3) parts.push_back("00");
    std::string joined;
    for (const std::string& part : parts) joined += part;
    // A single character that is not a digit, as in "1.2b.3", makes the whole version 0.
    if (joined.find_first_not_of("0123456789") != std::string::npos) return 0;
    const long long number = std::strtoll(joined.c_str(), nullptr, 10);
    // strtoll clamps a number too long for it to its own maximum, which also lies above INT32_MAX,
    // so an overlong version gives 0 either way.
    return number > INT32_MAX ? 0 : static_cast<int32_t>(number);
}

// Both times are in minutes. Installed at 1000 and now at 5000: 4000 / 60 / 24 is about 2.8, cut
// to 2 full days. An install date below 1 counts as not set and gives 0; subtracting as double
// cannot overflow.
int32_t KORVA_AdvManager::daysFromInstall(int32_t installDate, int32_t now) {
    if (installDate < 1) return 0;
    const double minutes = static_cast<double>(now) - static_cast<double>(installDate);
    return static_cast<int32_t>((minutes / kMinutesPerHour) / kHoursPerDay);
}

bool KORVA_AdvManager::isRemoteConfigDue(int32_t now) {
    // Wide arithmetic: a damaged stored time must not wrap around into "due".
    const int64_t fetched = keys::readSetting(keys::kTimeRemoteConfig);
    // A time exactly kRemoteConfigRefreshMinutes old is already due. The configuration handler
    // moves the stored time only after an answer has been parsed, so failed attempts leave it due.
    return fetched + kRemoteConfigRefreshMinutes <= now;
}

bool KORVA_AdvManager::isSemplifiedKidsControlSelected() const {
    // m_configCode is held in memory and not stored with the other switches, so the result follows
    // the last configuration answer that carried a code.
    return m_configCode == std::atoi(build_settings::kKidsGateCode);
}

void KORVA_AdvManager::onHttpRequestConfigCompleted(engine::HttpClient&,
                                                    const engine::HttpResponse& response) {
    if (!acceptAnswer("onHttpRequestConfigCompleted", "getConfig", response)) return;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(response.body.data(), response.body.size());
    if (!parsed) {
        reportError("AdvManager::onHttpRequestConfigCompleted Parse Xml",
                    std::string("Error: ") + parsed.description());
        return;
    }
    // When the root element is missing, pugixml hands back an empty node and the reads below find
    // nothing: earlier values stay, but banners are switched off and the fetch time is still
    // renewed.
    const pugi::xml_node root = doc.child("listConfigRoot");
    readConfigValues(root, m_configCode, m_configValue);

    int32_t range = 0;
    // Off first, then on only for the one matching range, so a missing or different configRange
    // leaves banners off.
    keys::writeSetting(keys::kBannerDisabled, true);
    if (readElementInt(root, "configRange", range) && range == kBannersOnRange) {
        keys::writeSetting(keys::kBannerDisabled, false);
    }
    keys::writeSetting(keys::kTimeRemoteConfig, engine::Clock::minuteClock());
    flushSettings();

    // Comes after the settings are stored, since the banner request depends on the switch just
    // written. The store list is asked for in either case.
    loadKORVA_Store();
    if (!keys::readSetting(keys::kBannerDisabled)) loadKORVA_Banner();
}

namespace {
/// A percentage of devices that report to a tracking service: draw again only when it changes, so
/// that a device keeps its side of the line from one answer to the next.
void storeTrackVolume(const pugi::xml_node& root, const char* element, const keys::IntKey& volumeKey,
                      const keys::BoolKey& enabledKey) {
    int32_t percent = 0;
    if (!readElementInt(root, element, percent)) return;
    // An unchanged percentage alone is not enough: before the first draw the setting's default may
    // equal the server's number, so the enabled key must exist as well.
    if (keys::readSetting(volumeKey) == percent &&
        engine::KeyValueStore::sharedInstance().hasKey(enabledKey.name)) {
        return;
    }
    keys::writeSetting(volumeKey, percent);
    // The draw lies between 0 and 99. With 30, the draws 0 to 29 switch reporting on; 0 or less
    // switches it off for the device, and 100 or more switches it on.
    keys::writeSetting(enabledKey, std::rand() % kPercent < percent);
}

/// A new reset number from the server starts a fresh tracking identity; the old one is kept aside.
void storeResetAmplitudeId(const pugi::xml_node& root) {
    int32_t reset = 0;
    if (!readElementInt(root, "configResetAmplitudeID", reset)) return;
    if (keys::readSetting(keys::kResetAmplitudeId) == reset) return;
    // The order matters: the current identity is copied aside before it is emptied. The reset
    // number is stored as well, so the same number in the next answer changes nothing. The caller
    // does the flush.
    keys::writeSetting(keys::kPreviousAmplitudeId, keys::readSetting(keys::kUserIdAmplitude));
    keys::writeSetting(keys::kUserIdAmplitude, "");
    keys::writeSetting(keys::kResetAmplitudeId, reset);
}

// A missing or empty element leaves its value or setting alone, so an answer may carry just a part
// of the configuration.
void readConfigValues(const pugi::xml_node& root, int32_t& configCode, int32_t& configValue) {
    readElementInt(root, "configCode", configCode);
    readElementInt(root, "configValue", configValue);
    const struct {
        const char* element;
        keys::BoolKey key;
    } switches[] = {{"enableCustomAmplitudeId", keys::kEnableCustomAmplitudeId},
                    {"trackOnlyPaidUsers", keys::kTrackOnlyPaid},
                    {"trackOnlyCampaignUsers", keys::kTrackOnlyCampaign}};
    // A number other than 0 switches the setting on; 0 switches it off.
    for (const auto& entry : switches) {
        int32_t value = 0;
        if (readElementInt(root, entry.element, value)) keys::writeSetting(entry.key, value != 0);
    }
    storeTrackVolume(root, "configTrackVolumeAmplitude", keys::kTrackVolumeAmplitude,
                     keys::kTrackVolumeAmplitudeEnabled);
    storeTrackVolume(root, "configTrackVolumeFirebase", keys::kTrackVolumeFirebase,
                     keys::kTrackVolumeFirebaseEnabled);
    storeResetAmplitudeId(root);
    const pugi::xml_node script = root.child("domainScript");
    // An empty script does not wipe the stored one.
    if (script && !std::string(script.child_value()).empty())
        keys::writeSetting(keys::kDomainScript, script.child_value());
}
}  // namespace

// ---- promoted apps

void KORVA_AdvManager::loadKORVA_Adv() {
    // The cached list is read first, so apps can be shown offline or while the request is under
    // way.
    loadAdvList();
    if (!isOnline() || m_isLoadingAdvData) return;
    // From here each way out of the answer's handler must lower the flag or pass it to a picture
    // queue; left raised, it would block later requests and keep checkAdvImagesAndSetUDEF at
    // false.
    m_isLoadingAdvData = true;
    sendListRequest("getAdv_xml.php", "lang=" + languageCode() + "&platform=" + kPlatform, "getAdv",
                    &KORVA_AdvManager::onHttpRequestAdvCompleted);
}

void KORVA_AdvManager::onHttpRequestAdvCompleted(engine::HttpClient&, const engine::HttpResponse& response) {
    if (!acceptAnswer("onHttpRequestAdvCompleted", "getAdv", response)) {
        m_isLoadingAdvData = false;
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(response.body.data(), response.body.size());
    if (!parsed) {
        reportError("AdvManager::onHttpRequestAdvCompleted Parse Xml",
                    std::string("Error: ") + parsed.description());
        m_isLoadingAdvData = false;
        return;
    }
    // A missing check reads as 0. With 7 stored, an answer with 8 replaces the list and one with 7
    // leaves it, as does one without a number while the stored one is 0 or more.
    const int32_t check = doc.child("listAdvRoot").child("check").text().as_int();
    if (keys::readSetting(keys::kDataCheckFileAdv) < check) {
        // The file is saved before its number is stored. The other way round, a failed save would
        // leave the number claiming a list that is not in the cache.
        if (saveDocument(doc, KORVA_CacheFolder::file(kAdvListFile))) {
            keys::writeSetting(keys::kAdvImagesDownloaded, false);
            keys::writeSetting(keys::kDataCheckFileAdv, check);
            // The rotation starts again at the first app, since the old position belonged to
            // another list.
            keys::writeSetting(keys::kPosNextAdv, 0);
            flushSettings();
            loadAdvList();
        }
    }
    // Asked even when the list is unchanged, so pictures missed in an earlier run are fetched now.
    if (!keys::readSetting(keys::kAdvImagesDownloaded)) {
        loadAdvImagesAsync();
    } else {
        m_isLoadingAdvData = false;
    }
}

void KORVA_AdvManager::loadAdvList() {
    m_listAdv.clear();
    // No file yet is an ordinary state and is not reported, unlike a file that cannot be read. In
    // both cases the list stays empty.
    if (!KORVA_CacheFolder::exists(kAdvListFile)) return;
    pugi::xml_document doc;
    std::string error;
    if (!readCachedList(kAdvListFile, doc, error)) {
        reportError("AdvManager::loadAdvList Parse Xml", "Error: " + error);
        return;
    }
    for (const pugi::xml_node& item : doc.child("listAdvRoot").child("arrayAdv").children("advItem")) {
        KORVA_Adv adv(item.child("id").text().as_int(), item.child_value("name"), item.child_value("img"),
                      item.child_value("link_Android"), item.child_value("link_iOS"),
                      item.child_value("link_Amazon"), item.child("displayTime").text().as_int());
        // An app without a cache name for its picture or without an Android link could be neither
        // shown nor opened.
        if (adv.getFileName().empty() || !isUsableLink(adv.getLinkAndroid())) continue;
        // The running app does not promote itself.
        if (adv.getName() == build_settings::kAppPackage) continue;
        m_listAdv.push_back(adv);
    }
}

void KORVA_AdvManager::loadAdvImagesAsync() {
    std::vector<Picture> pictures;
    for (const KORVA_Adv& adv : m_listAdv) pictures.push_back({adv.getLinkImage(), adv.getFileName()});
    m_isLoadingAdvData = true;
    // The flag now belongs to the queue, which lowers it at the end, or at once when m_listAdv is
    // empty.
    fetchPictures(pictures, &m_isLoadingAdvData);
}

// True means that m_listAdv is not empty and its pictures are marked as downloaded;
// loadCurrentAdvImage relies on the first part when it divides by the list's size.
bool KORVA_AdvManager::checkAdvImagesAndSetUDEF() {
    if (m_isLoadingAdvData) return false;
    if (m_listAdv.empty()) {
        // Forgetting the number makes the next server list count as new, which is how an empty
        // list recovers.
        keys::writeSetting(keys::kDataCheckFileAdv, 0);
        flushSettings();
        return false;
    }
    if (keys::readSetting(keys::kAdvImagesDownloaded)) return true;
    // With the number at 0 the list is already due for renewal, so the pictures are not looked at.
    if (keys::readSetting(keys::kDataCheckFileAdv) == 0) return false;
    for (const KORVA_Adv& adv : m_listAdv) {
        if (!KORVA_Bridge::sharedBridge()->existCacheFile(adv.getFileName().c_str())) {
            // One missing picture is enough to have the whole list saved and its pictures fetched
            // again.
            keys::writeSetting(keys::kDataCheckFileAdv, 0);
            flushSettings();
            return false;
        }
    }
    // Remembered so that later calls need not look for each file again.
    keys::writeSetting(keys::kAdvImagesDownloaded, true);
    flushSettings();
    return true;
}

engine::Sprite* KORVA_AdvManager::loadCurrentAdvImage() {
    std::string path = kAdvPlaceholder;
    if (checkAdvImagesAndSetUDEF()) {
        const int32_t count = static_cast<int32_t>(m_listAdv.size());
        // The stored position is one past the app last shown and wraps here: with 3 apps, a stored
        // 3 gives 0, and 1 is stored next. A negative value leaves a negative remainder, which the
        // next line turns into 0.
        int32_t index = keys::readSetting(keys::kPosNextAdv) % count;
        if (index < 0 || index >= count) index = 0;
        path = KORVA_CacheFolder::file(m_listAdv[static_cast<size_t>(index)].getFileName());
        keys::writeSetting(keys::kPosNextAdv, index + 1);
        flushSettings();
    }
    engine::Image* image = engine::Image::createWithImageFile(path);
    // A picture marked as downloaded may have been removed or damaged since. The placeholder then
    // takes its place, and the number at 0 has the list renewed.
    if (image == nullptr || !image->isValid()) {
        image = engine::Image::createWithImageFile(kAdvPlaceholder);
        keys::writeSetting(keys::kDataCheckFileAdv, 0);
        flushSettings();
    }
    // Null is returned when even the placeholder cannot be loaded, so callers must check.
    if (image == nullptr || !image->isValid()) return nullptr;
    return engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(image));
}

// ---- banners

void KORVA_AdvManager::loadKORVA_Banner() {
    // Offline, the cached list is used directly; online, it is read after the answer has been
    // handled.
    if (!isOnline()) {
        loadBannerList();
        return;
    }
    sendListRequest(
        "getBanner_xml.php",
        "lang=" + languageCode() + "&appId=" + build_settings::kAppPackage + "&platform=" + kPlatform,
        "getBanner", &KORVA_AdvManager::onHttpRequestBannerCompleted);
}

void KORVA_AdvManager::onHttpRequestBannerCompleted(engine::HttpClient&,
                                                    const engine::HttpResponse& response) {
    if (!acceptAnswer("onHttpRequestBannerCompleted", "getBanner", response)) return;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(response.body.data(), response.body.size());
    if (!parsed) {
        reportError("AdvManager::onHttpRequestBannerCompleted Parse Xml",
                    std::string("Error: ") + parsed.description());
        return;
    }
    const int32_t check = doc.child("listBannerRoot").child("check").text().as_int();
    if (keys::readSetting(keys::kDataCheckFileBanner) < check &&
        saveDocument(doc, KORVA_CacheFolder::file(kBannerListFile))) {
        keys::writeSetting(keys::kDataCheckFileBanner, check);
        // Clicked and shown belong to one list, so they start afresh only when a new one has been
        // saved.
        keys::writeSetting(keys::kBannerClicked, false);
        keys::writeSetting(keys::kBannerShowed, false);
        flushSettings();
    }
    // Read in both cases: an unchanged answer still has to fill m_listBanner from the cached file.
    loadBannerList();
}

void KORVA_AdvManager::loadBannerList() {
    m_listBanner.clear();
    pugi::xml_document doc;
    // A missing file only leaves the list empty; an error is reported just for a file that exists
    // but cannot be read.
    bool readable = KORVA_CacheFolder::exists(kBannerListFile);
    std::string error;
    if (readable && !readCachedList(kBannerListFile, doc, error)) {
        reportError("AdvManager::loadBannerList Parse Xml", "Error: " + error);
        readable = false;
    }
    if (readable) {
        for (const pugi::xml_node& item :
             doc.child("listBannerRoot").child("arrayBanner").children("bannerItem")) {
            KORVA_Banner banner(item.child("id").text().as_int(), item.child_value("name"),
                                item.child_value("imgLandscape"), item.child_value("imgPortrait"),
                                item.child_value("link_Android"), item.child_value("link_iOS"),
                                item.child_value("link_Amazon"), item.child("repeatTime").text().as_int(),
                                item.child("exclusive").text().as_int(),
                                item.child("discount").text().as_int());
            if (!isUsableLink(banner.getLinkAndroid())) continue;
            const bool own = banner.getName() == build_settings::kAppPackage;
            // Another app's exclusive banner is reserved for that app; our own is shown only as a
            // plain exclusive offer, never as a discount.
            if (!own && banner.getExclusive()) continue;
            // An own banner passes only with exclusive set and discount not set; another app's
            // banner passes only without exclusive, whatever its discount.
            if (own && (banner.getDiscount() || !banner.getExclusive())) continue;
            m_listBanner.push_back(banner);
        }
    }
    // The order in the file decides: the first banner that passed becomes the current one. With
    // none, the current banner stays as it was.
    if (!m_listBanner.empty()) setCurrentBanner(&m_listBanner.front());
}

void KORVA_AdvManager::startUpdateBanner() {
    if (!m_currentBanner || !isOnline()) return;
    // Unlike the apps and the store list, a banner has no stored picture flag; the cached file
    // itself tells whether a fetch is needed.
    if (KORVA_Bridge::sharedBridge()->existCacheFile(m_currentBanner->getFileName().c_str())) return;
    loadBannerImageAsync();
}

void KORVA_AdvManager::loadBannerImageAsync() {
    if (!m_currentBanner) return;
    const std::vector<Picture> pictures = {
        {m_currentBanner->linkImageForWindow(), m_currentBanner->getFileName()}};
    // No flag is passed, since nothing waits for this queue of one picture.
    fetchPictures(pictures, nullptr);
}

// ---- more games

std::string KORVA_AdvManager::storeListFileName() const {
    // The language code comes from our own text tables; kept to what a language code is made of all the
    // same, so the name stays one plain file name whatever a table says.
    std::string code = languageCode();
    // For example "pt-BR" becomes "ptBR" and the file list_store_ptBR.xml. The cast is needed
    // because isalnum is undefined for negative char values.
    code.erase(std::remove_if(code.begin(), code.end(),
                              [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
               code.end());
    return kStoreListPrefix + code + kListExtension;
}

void KORVA_AdvManager::loadKORVA_Store() {
    if (!isOnline() || m_isLoadingStoreData) return;
    // Raised before sending, so a second call during the request or the picture downloads returns
    // at once.
    m_isLoadingStoreData = true;
    sendListRequest(
        "getDataStore_xml.php",
        "lang=" + languageCode() + "&appId=" + build_settings::kAppPackage + "&platform=" + kPlatform,
        "getStore", &KORVA_AdvManager::onHttpRequestStoreCompleted);
}

void KORVA_AdvManager::onHttpRequestStoreCompleted(engine::HttpClient&,
                                                   const engine::HttpResponse& response) {
    if (!acceptAnswer("onHttpRequestStoreCompleted", "getStore", response)) {
        m_isLoadingStoreData = false;
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(response.body.data(), response.body.size());
    if (!parsed) {
        reportError("AdvManager::onHttpRequestStoreCompleted Parse Xml",
                    std::string("Error: ") + parsed.description());
        m_isLoadingStoreData = false;
        return;
    }
    const int32_t check = doc.child("listStoreDataRoot").child("check").text().as_int();
    if (keys::readSetting(keys::kDataCheckFileStore) < check &&
        saveDocument(doc, KORVA_CacheFolder::file(storeListFileName()))) {
        keys::writeSetting(keys::kDataCheckFileStore, check);
        flushSettings();
        // The queue takes over the loading flag and lowers it when the last picture is done.
        loadStoreImagesAsync();
    } else {
        // An unchanged list fetches no pictures here. Gaps are found by
        // checkStoreImagesAndSetUDEF, whose reset of the number makes the next answer count as
        // new.
        m_isLoadingStoreData = false;
    }
}

void KORVA_AdvManager::loadStoreImagesAsync() {
    keys::writeSetting(keys::kStoreImagesDownloaded, false);
    flushSettings();
    m_storeFilePath = KORVA_CacheFolder::file(storeListFileName());
    m_isLoadingStoreData = true;
    std::vector<Picture> pictures;
    KORVA_MoreGamesList list;
    // If the file cannot be read, the queue starts empty and lowers the flag at once.
    if (list.readFile(m_storeFilePath)) {
        for (const KORVA_MoreGamesEntry& entry : list.allEntries())
            pictures.push_back({entry.linkImage, entry.fileName});
    }
    fetchPictures(pictures, &m_isLoadingStoreData);
}

bool KORVA_AdvManager::checkStoreImagesAndSetUDEF() {
    if (m_isLoadingStoreData || keys::readSetting(keys::kDataCheckFileStore) == 0) return false;
    // Sets the check number to 0 so that the next server list is saved again, and returns false so
    // that each failed test below can end with it.
    const auto forget = []() {
        keys::writeSetting(keys::kDataCheckFileStore, 0);
        flushSettings();
        return false;
    };
    // The file name depends on the language but the check number does not: after a change of
    // language the new file may be missing although a number is stored, and the list is asked for
    // anew.
    if (!KORVA_CacheFolder::exists(storeListFileName())) return forget();
    if (keys::readSetting(keys::kStoreImagesDownloaded)) return true;
    KORVA_MoreGamesList list;
    // A complete list needs entries of its own and, as tested below, at least one inside a
    // category.
    if (!list.readFile(KORVA_CacheFolder::file(storeListFileName())) || list.getEntries().empty())
        return forget();
    size_t categoryEntries = 0;
    for (const KORVA_MoreGamesCategory& category : list.getCategories())
        categoryEntries += category.entries.size();
    if (categoryEntries == 0) return forget();
    for (const KORVA_MoreGamesEntry& entry : list.allEntries()) {
        if (!KORVA_Bridge::sharedBridge()->existCacheFile(entry.fileName.c_str())) return forget();
    }
    // Set only after each picture was found, so later calls stop at the stored flag without
    // reading the list.
    keys::writeSetting(keys::kStoreImagesDownloaded, true);
    flushSettings();
    return true;
}
