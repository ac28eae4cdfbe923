/** @file KORVA_Bridge.cpp Neutral answers, the dispatch of the device's late answers, file checks and
 * the orientation swap.
 */
#include "KORVA/platform/KORVA_Bridge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_String.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/platform/KORVA_WebAddress.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "generated/BuildSettings.h"

namespace {

// The first %s takes the app's identifier and the second the source word. The path brings its own
// leading slash, which is why makerSiteAddress strips the slashes at the end of the site first.
constexpr const char* kMakerSitePath = "/?appid=%s&source=%s";
constexpr const char* kMakerSiteSource = "main";
constexpr const char* kTag = "bridge";
constexpr const char* kNeutralAppVersion = "1.0";
constexpr const char* kNeutralBundleIdentifier = "vez.evedivozid";
constexpr int kNeutralVideoStatus = -1;

// Device answer types and codes
constexpr int kTypeSocial = 3;
// Of the social codes, 300, 303 and 304 are passed on by adding an offset; 301 and 302 also change
// stored settings and have branches of their own in setResponse.
constexpr int kCodeSocialLogin = 300;
constexpr int kCodeSocialLogout = 301;
constexpr int kCodeSocialUser = 302;
constexpr int kCodeSocial303 = 303;
constexpr int kCodeSocial304 = 304;
constexpr int kTypeVideo = 5;
constexpr int kCodeVideoInterrupted = 500;
constexpr int kCodeVideoTouched = 501;
constexpr int kTypePhotoPermission = 6;
// Both ends belong to the range: setResponse passes on 600 to 603 and drops the rest.
constexpr int kCodePhotoPermissionFirst = 600;
constexpr int kCodePhotoPermissionLast = 603;
constexpr int kTypeOnDemand = 7;
constexpr int kStatusOnDemandReady = 0;
constexpr int kStatusOnDemandFailed = 1;
constexpr const char* kOnDemandLowSpace = "low_space";
constexpr int kTypeScreen = 8;
constexpr int kCodeImageOnMainViewClicked = 700;
constexpr int kCodeOrientationChanged = 701;

/// Device codes map onto response codes by a fixed offset (300 -> 3000, 600 -> 4000).
constexpr int kSocialResponseOffset = enNotifySocialLoginDone - kCodeSocialLogin;
// The photo codes need an offset of their own: 4000 - 600 = 3400 turns 603 into 4003, while the
// social offset of 2700 would give 3303.
constexpr int kPhotoResponseOffset = enNotifyPhotoPermissionGranted - kCodePhotoPermissionFirst;

// The white cover hiding the redraw while the window turns
constexpr int kOrientationCoverZOrder = 200;
constexpr float kOrientationCoverSeconds = 1.0f;

// `response` is a plain int because setResponse computes some values as code plus offset; the cast
// trusts the caller to have checked the code's range. Without an `object` the response carries
// nullptr.
void post(const char* name, int response, engine::Ref* object = nullptr) {
    engine::NotificationCenter::sharedInstance().postNotification(
        name, KORVA_NotifyResponse::create(static_cast<enNotifyResponse>(response), object));
}

/// Names come from server lists too: they may name a file below the writable folder, never one
/// outside it.
bool staysInsideFolder(const std::string& name) {
    // front() needs at least one character, so the caller must refuse an empty name first, as
    // existFile does.
    if (name.front() == '/') return false;
    size_t start = 0;
    // Walks the parts between slashes. "a/../b" gives "a" (0 to 1), then ".." (2 to 4) and is
    // refused; "a..b" is a single part and passes. `<=` lets a name ending in a slash finish on an
    // empty part, which compare still accepts at position size().
    while (start <= name.size()) {
        // With no slash left, find returns npos and min turns it into the end of the name; the
        // next start is then size() + 1, which ends the loop.
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

// A site stored as "site//" with identifier "a.b" gives "site/?appid=a.b&source=main"; a null
// identifier leaves the appid value empty.
std::string KORVA_Bridge::makerSiteAddress(const char* bundleIdentifier) {
    std::string site = build_settings::kMakerSite;
    while (!site.empty() && site.back() == '/') site.pop_back();
    char query[256];
    std::snprintf(query, sizeof(query), kMakerSitePath, bundleIdentifier != nullptr ? bundleIdentifier : "",
                  kMakerSiteSource);
    return site + query;
}

namespace {
// Holds the reference handed to installSharedBridge; nothing here releases it, since the bridge
// lives as long as the process.
KORVA_Bridge* g_installedBridge = nullptr;
// Turns true at the first sharedBridge() call and never back, so callers can't end up holding two
// different bridges.
bool g_bridgeHandedOut = false;
}  // namespace

#if !defined(MOONFABLE_ANDROID)
// The Android build defines sharedBridge() beside its variant (KORVA_BridgeANDROID.cpp), so the
// neutral bridge names no variant.
KORVA_Bridge* KORVA_Bridge::sharedBridge() {
    // The desktop executable installs its variant first; test binaries keep the neutral one.
    static KORVA_Bridge* const bridge = [] {
        // Runs once, on the first call, and closes the door to installSharedBridge before the
        // choice is made.
        g_bridgeHandedOut = true;
        return g_installedBridge != nullptr ? g_installedBridge : new KORVA_Bridge();
    }();  // lives until the process ends
    return bridge;
}
#endif

// Takes over the caller's reference in either case: kept on success, released on refusal, so the
// caller must not use `bridge` after a false. A second install is refused even before the first
// bridge has been handed out. Null as the first install is accepted and leaves the neutral bridge
// in place.
bool KORVA_Bridge::installSharedBridge(KORVA_Bridge* bridge) {
    if (g_bridgeHandedOut || g_installedBridge != nullptr) {
        if (bridge != nullptr) bridge->release();
        return false;
    }
    g_installedBridge = bridge;
    return true;
}

// ---- neutral answers

void KORVA_Bridge::openURL(const char* url) {
    ENGINE_LOG_INFO(kTag, "no device to open %s", url != nullptr ? url : "(none)");
    record(std::string("openURL|") + (url != nullptr ? url : ""));
}

// Goes through the virtual openURL, so a variant that overrides only openURL serves store requests
// too; here the request is recorded as "openURL|<appId>".
void KORVA_Bridge::openStore(const char* appId) {
    openURL(appId);
}

bool KORVA_Bridge::isAppInstalled(const char* /*appId*/) {
    return false;
}

void KORVA_Bridge::openSettings() {
    record("openSettings");
}

bool KORVA_Bridge::requestReview() {
    record("requestReview");
    return false;
}

void KORVA_Bridge::openReviewsPage() {
    ENGINE_LOG_INFO(kTag, "no device to open the store's review page");
    record("openReviewsPage");
}

// The app address is dropped, as no app can be reached without a device; the web address takes the
// usual openURL path.
void KORVA_Bridge::openFacebookUrlScheme(const char* /*appUrl*/, const char* webUrl) {
    openURL(webUrl);
}

void KORVA_Bridge::takeScreenshot(unsigned char* /*rgba*/, long /*byteLength*/, int /*width*/,
                                  int /*height*/) {}

// Calls the virtual takeScreenshot, so a variant that overrides only that one still gets the
// pixels. The result says they were handed over, whatever takeScreenshot did with them.
bool KORVA_Bridge::savePictureToGallery(unsigned char* rgba, long byteLength, int width, int height) {
    takeScreenshot(rgba, byteLength, width, height);
    return true;
}

// Null and a refused address end in the same warning, which leaves the address itself out of the
// log.
bool KORVA_Bridge::isOpenableLink(const char* url) {
    if (url != nullptr && KORVA_WebAddress::isOpenable(url)) return true;
    ENGINE_LOG_WARN(kTag, "not an http or https address; nothing opened");
    return false;
}

std::string KORVA_Bridge::paperToyPath(int number) {
    const std::string name = "PaperToys_" + std::to_string(number) + ".pdf";
    const std::string path = engine::FileUtils::sharedInstance().fullPathForFilename(name);
    if (path.empty()) ENGINE_LOG_WARN(kTag, "paper toy %s not found", name.c_str());
    return path;
}

std::vector<unsigned char> KORVA_Bridge::encodePicture(const unsigned char* rgba, long byteLength, int width,
                                                       int height) {
    // The sizes are checked before they are multiplied, and the cast makes the product a long like
    // byteLength. A 100 x 50 picture needs 20000 bytes; a longer buffer is accepted.
    if (rgba == nullptr || width <= 0 || height <= 0 || byteLength < static_cast<long>(width) * height * 4) {
        ENGINE_LOG_WARN(kTag, "takeScreenshot: %ld bytes do not hold %dx%d pixels", byteLength, width,
                        height);
        return {};
    }
    // The new image starts with one reference and the RefPtr adds a second; the release below
    // drops the first, so the image goes away on every return path.
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();  // the RefPtr holds the only reference
    if (!image->initWithRawData(rgba, width, height)) return {};
    return image->encodePng();
}

bool KORVA_Bridge::canPrintPicture() {
    return false;
}

void KORVA_Bridge::printPicture(const unsigned char* /*rgba*/, int /*width*/, int /*height*/,
                                const std::string& /*title*/, PrintDone done) {
    // `done` may be empty, and calling an empty std::function throws. It runs before printPicture
    // returns, so the caller must have its state ready beforehand. A default PrintOutcome means
    // Failed with no folder.
    if (done) done(PrintOutcome());
}

bool KORVA_Bridge::pickFamilyPicture() {
    return false;
}

int KORVA_Bridge::getVideoPlayerPlaybackStatus() {
    return kNeutralVideoStatus;
}

void KORVA_Bridge::playVideo() {}

int KORVA_Bridge::getConnectionStatus() {
    return m_connectionStatus;
}

const char* KORVA_Bridge::getAppVersion() {
    return kNeutralAppVersion;
}

const char* KORVA_Bridge::getBundleIdentifier() {
    return kNeutralBundleIdentifier;
}

bool KORVA_Bridge::isPhotoLibraryPermissionStatusDetermined(bool /*askUser*/) {
    return false;
}

bool KORVA_Bridge::hasPhotoLibraryPermission() {
    return false;
}

bool KORVA_Bridge::existFile(const char* name) {
    // Has to come before staysInsideFolder, which reads the first character.
    if (name == nullptr || name[0] == '\0') return false;
    if (!staysInsideFolder(name)) {
        ENGINE_LOG_WARN(kTag, "existFile: \"%s\" leaves the writable folder", name);
        return false;
    }
    // The name is appended with no separator, so this path must end in a slash.
    const std::string folder = engine::FileUtils::sharedInstance().getWritablePath();
    if (folder.empty()) return false;
    // Looked at, never opened: opening a pipe planted under the name would wait for ever.
    const std::string path = folder + name;
    struct stat info {};
    // stat must succeed before `info` means anything. A folder or pipe fails S_ISREG, and a file
    // this process may not read fails access.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

bool KORVA_Bridge::existCacheFile(const char* name) {
    return name != nullptr && KORVA_CacheFolder::exists(name);
}

bool KORVA_Bridge::existBundleFile(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    const engine::FileUtils& files = engine::FileUtils::sharedInstance();
    // Its size, not its bytes: this runs for every localized picture name at start.
    return files.getFileSize(name) > 0;
}

void KORVA_Bridge::trackScreen(const char* screen) {
    record(std::string("trackScreen|") + (screen != nullptr ? screen : ""));
}

void KORVA_Bridge::trackEvent(const char* category, const char* action, const char* label, int value) {
    // Building a std::string from a null pointer is undefined, so null becomes "". Category "a",
    // no action, label "b" and value 3 record "trackEvent|a||b|3": the empty field keeps its
    // place.
    const auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    record("trackEvent|" + text(category) + "|" + text(action) + "|" + text(label) + "|" +
           std::to_string(value));
}

void KORVA_Bridge::setFirebaseAutoTracking(bool /*enabled*/) {}

void KORVA_Bridge::getPaperToy(int number) {
    record("getPaperToy|" + std::to_string(number));
}

std::string KORVA_Bridge::getAppGroupPref(const char* /*key*/, const char* /*defaultValue*/) {
    // The caller's default isn't used either: the answer is "" whatever was passed.
    return std::string();
}

void KORVA_Bridge::setAppGroupPref(const char* /*key*/, const char* /*value*/) {}

void KORVA_Bridge::changeDeviceOrientation() {
    engine::Stage& stage = engine::Stage::sharedInstance();
    // Taken before the swap, because both calls at the end need the old width and height.
    const engine::Size frame = stage.getFrameSize();
    if (engine::Scene* scene = stage.getRunningScene()) {
        const engine::Rect shown = stage.getVisibleRect();
        // A square on the longer side covers the view both before and after the turn: 1024 x 768
        // gets a 1024 x 1024 cover, which also spans 768 x 1024. With no running scene the window
        // is swapped without a cover.
        const float side = std::max(shown.size.width, shown.size.height);
        engine::LayerColor* cover =
            engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), side, side);
        cover->setPosition(shown.origin);
        scene->addChild(cover, kOrientationCoverZOrder);
        // The cover removes itself when the delay ends, so nobody has to keep a pointer to it.
        cover->runAction(engine::Sequence::create(engine::DelayTime::create(kOrientationCoverSeconds),
                                                  engine::RemoveSelf::create()));
    }
    // Window and design resolution get the same swapped numbers: a 1280 x 720 frame becomes 720 x
    // 1280 in both.
    stage.setFrameSize(static_cast<int>(frame.height), static_cast<int>(frame.width));
    stage.setDesignResolutionSize(frame.height, frame.width);
}

void KORVA_Bridge::record(std::string request) {
    // Dropping the oldest before adding keeps the record at 256 entries at most: request 257
    // pushes out request 1.
    if (m_requestRecord.size() >= kRequestRecordSize) m_requestRecord.pop_front();
    m_requestRecord.push_back(std::move(request));
}

// ---- selectors

void KORVA_Bridge::Selector::call() const {
    // A slot that was never set or has been cleared does nothing, so setResponse can call it
    // unchecked.
    if (target != nullptr && method != nullptr) (target->*method)(nullptr);
}

// Each of these four setters fills one slot: a later call replaces the earlier target, and passing
// nulls clears it.
void KORVA_Bridge::setSelectorVideoInterrupted(engine::Ref* target, SEL_Sender method) {
    m_videoInterrupted = {target, method};
}

void KORVA_Bridge::setSelectorVideoTouched(engine::Ref* target, SEL_Sender method) {
    m_videoTouched = {target, method};
}

void KORVA_Bridge::setSelectorImageOnMainViewClicked(engine::Ref* target, SEL_Sender method) {
    m_imageOnMainViewClicked = {target, method};
}

void KORVA_Bridge::setSelectorOnOrientationChanged(engine::Ref* target, SEL_Sender method) {
    m_orientationChanged = {target, method};
}

// ---- late answers

void KORVA_Bridge::setResponse(int type, int code) {
    switch (type) {
        case kTypeSocial:
            if (code == kCodeSocialLogin || code == kCodeSocial303 || code == kCodeSocial304) {
                // With the offset of 2700, 303 goes out as 3003.
                postSocial(code + kSocialResponseOffset);
            } else if (code == kCodeSocialLogout) {
                // The user and nickname are blanked and flushed before the post, since listeners
                // run inside it and must already find the logged-out state in the settings.
                storeSocialUser("", "");
                settings_keys::writeSetting(settings_keys::kNickname, "");
                KORVA_UserDefault::sharedUserDefault()->flush();
                postSocial(enNotifySocialLogoutDone);
            } else if (code == kCodeSocialUser) {
                std::string userId;
                std::string userName;
                // When no user can be read, the stored one stays and nothing is posted. The base
                // readSocialUser answers false, so code 302 has an effect only on a variant that
                // overrides it.
                if (!readSocialUser(userId, userName)) return;
                storeSocialUser(userId, userName);
                KORVA_UserDefault::sharedUserDefault()->flush();
                postSocial(enNotifySocialUserStored);
            }
            break;
        case kTypeVideo:
            // Video and screen answers go to the one registered selector, unlike social and photo
            // answers, which are posted to whoever listens.
            if (code == kCodeVideoInterrupted) m_videoInterrupted.call();
            if (code == kCodeVideoTouched) m_videoTouched.call();
            break;
        case kTypePhotoPermission:
            if (code >= kCodePhotoPermissionFirst && code <= kCodePhotoPermissionLast) {
                post(notification_names::kResponseMessage, code + kPhotoResponseOffset);
            }
            break;
        case kTypeScreen:
            if (code == kCodeImageOnMainViewClicked) m_imageOnMainViewClicked.call();
            if (code == kCodeOrientationChanged) m_orientationChanged.call();
            break;
        default:
            break;
    }
}

void KORVA_Bridge::setResponseDataOnDemand(int type, int status, const char* text) {
    if (type != kTypeOnDemand) return;
    // Null text becomes "": a ready answer then carries an empty name, and a failed one counts as
    // an ordinary failure.
    const std::string name = text != nullptr ? text : "";
    if (status == kStatusOnDemandReady) {
        post(notification_names::kOnDemandResources, enNotifyOnDemandReady, KORVA_String::create(name));
    } else if (status == kStatusOnDemandFailed) {
        // Only the exact text "low_space" selects the low-space response. Neither failure carries
        // the text along, so listeners get no name here.
        post(notification_names::kOnDemandResources,
             name == kOnDemandLowSpace ? enNotifyOnDemandLowSpace : enNotifyOnDemandFailed);
    }
}

bool KORVA_Bridge::readSocialUser(std::string& /*userId*/, std::string& /*userName*/) {
    return false;
}

void KORVA_Bridge::postSocial(int response) {
    post(notification_names::kFacebook, response);
}

// Doesn't flush: both callers do so after their last write, which lets logout clear the nickname
// before the same flush.
void KORVA_Bridge::storeSocialUser(const std::string& userId, const std::string& userName) {
    settings_keys::writeSetting(settings_keys::kFillUserId, userId);
    settings_keys::writeSetting(settings_keys::kFillUserName, userName);
}
