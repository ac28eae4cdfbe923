/** @file KORVA_BridgeWEB.cpp */
#include "KORVA/platform/web/KORVA_BridgeWEB.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "KORVA/platform/KORVA_WebAddress.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "generated/BuildSettings.h"
#include "platform/web/BrowserServices.h"

namespace {
// Carries out the game's platform requests in a browser by handing them to
// platform::BrowserServices. Links, store pages and the reviews page all pass through openURL and
// its address check, while pictures are first encoded as PNG and then offered as a file or shown
// in a print view. The object adds no state of its own, and calls that lack usable input stop
// before they reach the browser.
constexpr const char* kTag = "bridge";
constexpr const char* kPictureStem = "Moonfable_";

/// A package name such as "vez.pelloryapp.moonfable": letters, digits, dots and underscores.
bool isAppId(const std::string& id) {
    if (id.empty() || id.front() == '.') return false;
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_';
    });
}

// UTC, not local time. The text is 19 characters plus the terminator, well within the buffer, and
// has no colons, which some file systems refuse in names.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d_%H-%M-%S", &parts);
    return text;
}
}  // namespace

bool KORVA_BridgeWEB::installAsSharedBridge() {
    return installSharedBridge(new KORVA_BridgeWEB());
}

void KORVA_BridgeWEB::openURL(const char* url) {
    if (isOpenableLink(url)) platform::BrowserServices::openInNewTab(url);
}

void KORVA_BridgeWEB::openStore(const char* appId) {
    // A null id becomes the empty string, which isAppId refuses, so it ends in the warning below.
    const std::string id = appId != nullptr ? appId : "";
    // Full addresses are tried first: they contain ':' and '/', which isAppId would reject.
    if (KORVA_WebAddress::isOpenable(id)) {
        openURL(id.c_str());
        return;
    }
    if (!isAppId(id)) {
        ENGINE_LOG_WARN(kTag, "openStore: neither a web address nor an app id; nothing opened");
        return;
    }
    openURL(KORVA_Bridge::makerSiteAddress(id.c_str()).c_str());
}

void KORVA_BridgeWEB::trackScreen(const char* screen) {
    // The base class handles the call first; the page is then told the same name, with null turned
    // into an empty string.
    KORVA_Bridge::trackScreen(screen);
    platform::BrowserServices::screenShown(screen != nullptr ? screen : "");
}

void KORVA_BridgeWEB::openReviewsPage() {
    // No store to rate in: the maker's page for this game is the place, as on the desktop.
    openURL(KORVA_Bridge::makerSiteAddress(build_settings::kAppPackage).c_str());
}

void KORVA_BridgeWEB::takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) {
    const std::vector<unsigned char> png = encodePicture(rgba, byteLength, width, height);
    // An empty result means the pixels could not be encoded, and no file is offered.
    if (png.empty()) return;
    platform::BrowserServices::offerFile(kPictureStem + timeStamp() + ".png", "image/png", png);
}

int KORVA_BridgeWEB::getConnectionStatus() {
    return platform::BrowserServices::isOnline() ? 1 : 0;
}

const char* KORVA_BridgeWEB::getAppVersion() {
    return build_settings::kAppVersion;
}

bool KORVA_BridgeWEB::isPhotoLibraryPermissionStatusDetermined(bool /*askUser*/) {
    return true;
}

bool KORVA_BridgeWEB::hasPhotoLibraryPermission() {
    return true;
}

void KORVA_BridgeWEB::getPaperToy(int number) {
    const std::string path = paperToyPath(number);
    if (path.empty()) return;
    platform::BrowserServices::openContentInNewTab(path, "application/pdf");
}

bool KORVA_BridgeWEB::canPrintPicture() {
    return true;
}

// Calls `done`, when there is one, exactly once and before returning, on the failing paths too;
// those pass on the outcome as it was constructed.
void KORVA_BridgeWEB::printPicture(const unsigned char* rgba, int width, int height, const std::string& title,
                                   PrintDone done) {
    PrintOutcome outcome;
    if (rgba == nullptr || width <= 0 || height <= 0) {
        ENGINE_LOG_WARN(kTag, "printPicture: no picture");
        if (done) done(outcome);
        return;
    }
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();  // the RefPtr holds the only reference
    // A refused initWithRawData also yields an empty vector, so the one check below covers both
    // failures.
    const std::vector<unsigned char> png =
        image->initWithRawData(rgba, width, height) ? image->encodePng() : std::vector<unsigned char>();
    if (png.empty()) {
        ENGINE_LOG_WARN(kTag, "printPicture: the picture could not be encoded");
        if (done) done(outcome);
        return;
    }
    // The last argument is true only for a picture wider than tall; a square one counts as
    // portrait, as in KORVA_PdfPage.
    platform::BrowserServices::openPrintView(png, title, width > height);
    // Says that the print view was asked for, not that anything was printed.
    outcome.result = PrintOutcome::Result::Opened;
    if (done) done(outcome);
}

// Returns at once with true, without waiting for a picture to be chosen.
bool KORVA_BridgeWEB::pickFamilyPicture() {
    platform::BrowserServices::pickPicture();
    return true;
}
