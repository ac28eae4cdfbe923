/** @file KORVA_AdvManager.h The remote-content manager: the server's configuration switches and the
 * cached promoted-apps, banner and more-games lists with their pictures.
 *
 * A singleton (sharedInstance(), made on first use, never destroyed) because the application
 * delegate, every page build and the main menu reach the same lists and the same in-flight
 * requests. Main thread only, except the picture workers: plain background threads that only
 * download, write files into the cache folder and clear their list's loading flag at the end.
 *
 * Every cached document lives in the writable folder and is replaced, atomically, only by an
 * answer that parses and carries a higher check number than the stored one; an answer that fails,
 * does not parse or is larger than kMaxListBytes changes nothing. Every file name that comes from
 * a server answer is reduced to a safe base name (KORVA_SafeFileName) before a path is built.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KORVA/remote/KORVA_Adv.h"
#include "KORVA/remote/KORVA_Banner.h"
#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class Sprite;
struct HttpResponse;
}  // namespace engine

class KORVA_AdvManager : public engine::Ref {
public:
    /// Minutes after a successful configuration fetch before a return to the foreground fetches again.
    static constexpr int32_t kRemoteConfigRefreshMinutes = 1440;
    /// A list or configuration answer longer than this is refused: real ones are a few kilobytes.
    static constexpr size_t kMaxListBytes = 1024u * 1024u;
    /// A promotion picture longer than this, or wider or higher than kMaxPictureSide, is refused.
    static constexpr size_t kMaxPictureBytes = 4u * 1024u * 1024u;
    static constexpr int kMaxPictureSide = 4096;
    /// Seconds a request or a picture download may take, connection included.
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
    virtual const std::string& getCachePath() const { return m_cachePath; }  ///< ends with "/"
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
    /// Test set-up only: waits for every picture worker, then forgets lists, values and flags, and
    /// reads the cache path again from the writable folder.
    void resetForTesting();
    void waitForWorkers();  ///< blocks until every picture worker has ended (tests, shutdown)
    /// How many answers to requests tagged `tag` ("getConfig", "getAdv", "getBanner", "getStore")
    /// the completion handlers have taken, good or bad (tests wait on it).
    int getFinishedRequestCount(const std::string& tag) const;

private:
    KORVA_AdvManager();

    struct Worker;
    struct Picture {
        std::string url;
        std::string fileName;
    };
    bool isOnline() const;
    /// `name` in the cache folder; "" when there is no writable folder, so nothing lands elsewhere.
    std::string cacheFile(const std::string& name) const;
    bool existFile(const std::string& name) const;
    void reportError(const std::string& action, const std::string& label) const;
    void reportResponseError(const char* handler, const engine::HttpResponse& response) const;
    void sendListRequest(const std::string& path, const std::string& body, const std::string& tag,
                         void (KORVA_AdvManager::*handler)(engine::HttpClient&, const engine::HttpResponse&));
    std::string serverAddress(const std::string& path) const;
    bool acceptAnswer(const char* handler, const std::string& tag,
                      const engine::HttpResponse& response) const;
    /// Starts a worker that downloads what `collect` lists (called on the worker) into the cache.
    void startWorker(std::function<std::vector<Picture>()> collect, std::atomic<bool>* loadingFlag);
    void reapWorkers();

    int32_t m_configCode = 0;
    int32_t m_configValue = 5;
    std::vector<KORVA_Adv> m_listAdv;
    std::vector<KORVA_Banner> m_listBanner;
    std::unique_ptr<KORVA_Banner> m_currentBanner;  // a copy: it outlives a list without banners
    std::string m_cachePath;
    std::string m_storeFilePath;
    std::atomic<bool> m_isLoadingStoreData{false};
    std::atomic<bool> m_isLoadingAdvData{false};
    std::vector<std::unique_ptr<Worker>> m_workers;
    TestEndpoint m_testEndpoint;
    std::map<std::string, int> m_finishedRequests;
};
