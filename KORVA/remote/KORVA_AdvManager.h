/** @file KORVA_AdvManager.h The remote-content manager: the server's configuration switches and the
 * cached promoted-apps, banner and more-games lists with their pictures.
 *
 * A singleton (sharedInstance(), made on first use, never destroyed) because the application
 * delegate, every page build and the main menu reach the same lists and the same in-flight
 * requests. Main thread only: the lists' requests and their pictures go through the engine's HTTP
 * client, whose answers arrive on the main thread; a list's pictures are fetched one after the other
 * and its loading flag clears when the last one is done.
 *
 * Everything fetched lives in the cache folder (KORVA_CacheFolder), under names the game makes: the
 * lists under their fixed names, the pictures under names made from their addresses. A cached list
 * is replaced, atomically, only by an answer that parses and carries a higher check number than the
 * stored one; an answer that fails, does not parse or is larger than kMaxListBytes changes nothing.
 * A picture address that is not https:// is never asked for, and a picture is kept only when its
 * bytes are the type its name says and it decodes at a sensible size.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KORVA/remote/KORVA_Adv.h"
#include "KORVA/remote/KORVA_Banner.h"
#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class Sprite;
struct HttpResponse;
}  // namespace engine
namespace pugi {
class xml_document;
}  // namespace pugi

class KORVA_AdvManager : public engine::Ref {
public:
    /// Minutes after a successful configuration fetch before a return to the foreground fetches again.
    static constexpr int32_t kRemoteConfigRefreshMinutes = 1440;
    /// A list or configuration answer, or a cached list, longer than this is refused: real ones are a
    /// few kilobytes.
    static constexpr size_t kMaxListBytes = 1024u * 1024u;
    /// A promotion picture longer than this, or wider or higher than kMaxPictureSide, is refused.
    static constexpr size_t kMaxPictureBytes = 4u * 1024u * 1024u;
    static constexpr int kMaxPictureSide = 4096;
    /// Seconds a request or a picture download may take, connection included. A stalled picture
    /// holds its list's loading flag this long at most.
    static constexpr long kRequestTimeoutSeconds = 20;
    static constexpr long kPictureTimeoutSeconds = 30;

    static KORVA_AdvManager* sharedInstance();

    // Remote configuration
    /// Loads the cached online texts, then (online) asks the server for its switches. Returns at once.
    void loadKORVA_Config();
    void onHttpRequestConfigCompleted(engine::HttpClient& client, const engine::HttpResponse& response);
    virtual int32_t getConfigCode() const { return m_configCode; }    ///< 0 until an answer sets it
    virtual int32_t getConfigValue() const { return m_configValue; }  ///< 5 until an answer sets it
    /// Whether the configuration code selects the simplified parental gate.
    bool isSemplifiedKidsControlSelected() const;
    /// Whether a configuration fetched at "TIME_REMOTE_CONFIG" is old enough to fetch again at `now`
    /// (minute clock). A time never written counts as fetched now, so it is not due.
    static bool isRemoteConfigDue(int32_t now);
    /// The request body: language, app, platform, version number and days since install.
    std::string configRequestBody() const;
    /// "1.4" → 10400: two digits per part, at least three parts; 0 when it does not read as a number.
    static int32_t versionNumber(const std::string& version);
    /// Whole days between `installDate` and `now` (minutes); 0 for an install date below 1.
    static int32_t daysFromInstall(int32_t installDate, int32_t now);

    // Promoted apps
    void loadKORVA_Adv();
    void onHttpRequestAdvCompleted(engine::HttpClient& client, const engine::HttpResponse& response);
    void loadAdvList();
    bool checkAdvImagesAndSetUDEF();
    /// The next promoted app's picture (or "advplaceholder.png"), autoreleased; nullptr only when even
    /// the placeholder cannot be read.
    engine::Sprite* loadCurrentAdvImage();
    void loadAdvImagesAsync();

    // Banners
    void loadKORVA_Banner();
    void onHttpRequestBannerCompleted(engine::HttpClient& client, const engine::HttpResponse& response);
    void loadBannerList();
    void startUpdateBanner();
    void loadBannerImageAsync();

    // More games
    void loadKORVA_Store();
    void onHttpRequestStoreCompleted(engine::HttpClient& client, const engine::HttpResponse& response);
    bool checkStoreImagesAndSetUDEF();
    void loadStoreImagesAsync();
    std::string storeListFileName() const;  ///< "list_store_" + language code + ".xml"

    // Accessors
    virtual const std::vector<KORVA_Adv>& getListAdv() const { return m_listAdv; }
    virtual void setListAdv(const std::vector<KORVA_Adv>& list) { m_listAdv = list; }
    virtual const std::vector<KORVA_Banner>& getListBanner() const { return m_listBanner; }
    virtual void setListBanner(const std::vector<KORVA_Banner>& list) { m_listBanner = list; }
    /// The banner the promotion pop-up shows, or nullptr; stays valid until the next list with banners.
    virtual const KORVA_Banner* getCurrentBanner() const { return m_currentBanner.get(); }
    virtual void setCurrentBanner(const KORVA_Banner* banner);
    virtual const std::string& getStoreFilename() const { return m_storeFilePath; }
    /// The cache folder (KORVA_CacheFolder::path()), ending with "/"; "" when it cannot be made.
    virtual const std::string& getCachePath() const { return m_cachePath; }
    virtual bool getIsLoadingStoreData() const { return m_isLoadingStoreData; }
    virtual void setIsLoadingStoreData(bool loading) { m_isLoadingStoreData = loading; }
    virtual bool getIsLoadingAdvData() const { return m_isLoadingAdvData; }
    virtual void setIsLoadingAdvData(bool loading) { m_isLoadingAdvData = loading; }

    /// Test set-up only: where the requests go instead of the content server, the CA that signs that
    /// server, shorter time-outs, and whether to act as online (the desktop bridge is always offline).
    struct TestEndpoint {
        std::string baseUrl;  ///< "https://127.0.0.1:port/"; "" restores the content server
        std::string caFile;
        long timeoutSeconds = kRequestTimeoutSeconds;
        bool assumeOnline = false;
    };
    void setTestEndpoint(const TestEndpoint& endpoint);
    /// Test set-up only: forgets lists, values, flags and the pictures in flight (their answers are
    /// dropped), and finds the cache folder again in the writable folder.
    void resetForTesting();
    /// Whether a list's pictures are still being fetched (tests step frames until it is false).
    bool isFetchingPictures() const { return m_queuesInFlight > 0; }
    /// How many answers to requests tagged `tag` ("getConfig", "getAdv", "getBanner", "getStore")
    /// the completion handlers have taken, good or bad (tests wait on it).
    int getFinishedRequestCount(const std::string& tag) const;

private:
    KORVA_AdvManager();

    struct Picture {
        std::string url;
        std::string fileName;  ///< the cache folder's name for url; "" when it has none
    };
    struct PictureQueue;
    bool isOnline() const;
    /// Removes the lists earlier versions kept in the writable folder itself and forgets their check
    /// numbers, once, so that everything is fetched again into the cache folder.
    void retireWritableFolderCache();
    /// Parses the cached list `name`; false, with the reason in `error`, when it is missing, not a
    /// regular file, longer than kMaxListBytes or does not parse.
    bool readCachedList(const std::string& name, pugi::xml_document& doc, std::string& error) const;
    void reportError(const std::string& action, const std::string& label) const;
    void reportResponseError(const char* handler, const engine::HttpResponse& response) const;
    void sendListRequest(const std::string& path, const std::string& body, const std::string& tag,
                         void (KORVA_AdvManager::*handler)(engine::HttpClient&, const engine::HttpResponse&));
    std::string serverAddress(const std::string& path) const;
    bool acceptAnswer(const char* handler, const std::string& tag,
                      const engine::HttpResponse& response) const;
    /// Fetches `pictures` into the cache folder one after the other, then clears `*loadingFlag` (if any).
    void fetchPictures(std::vector<Picture> pictures, bool* loadingFlag);
    void fetchNext(const std::shared_ptr<PictureQueue>& queue);
    /// Writes the answer's bytes as `name` when they are a usable picture of that name's type.
    void keepPicture(const std::string& name, const engine::HttpResponse& answer) const;

    int32_t m_configCode = 0;
    int32_t m_configValue = 5;
    std::vector<KORVA_Adv> m_listAdv;
    std::vector<KORVA_Banner> m_listBanner;
    std::unique_ptr<KORVA_Banner> m_currentBanner;  // a copy: it outlives a list without banners
    std::string m_cachePath;
    std::string m_storeFilePath;
    bool m_isLoadingStoreData = false;
    bool m_isLoadingAdvData = false;
    uint64_t m_generation = 0;         ///< grows at each resetForTesting
    std::set<std::string> m_fetching;  ///< cache names of the pictures in flight
    int m_queuesInFlight = 0;
    TestEndpoint m_testEndpoint;
    std::map<std::string, int> m_finishedRequests;
};
