/** @file remote_fuzz.cpp The content server's answers: the remote configuration, the promoted-apps,
 * banner and more-games lists, each input handed to every handler as its own answer, then the
 * cached lists read back as the game reads them at the next start.
 *
 * Each input starts from no cached list and no stored check number, so a list is always taken and
 * what ends up in the cache is this input's. Picture downloads named by a list are refused by the
 * proxy FuzzSupport sets; the manager forgets them at the end of each input, so their late answers
 * are dropped.
 */
#include <cstdio>
#include <string>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/remote/KORVA_MoreGamesList.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
namespace keys = settings_keys;

using Handler = void (KORVA_AdvManager::*)(engine::HttpClient&, const engine::HttpResponse&);

void forgetCache(KORVA_AdvManager& manager) {
    engine::KeyValueStore& store = engine::KeyValueStore::sharedInstance();
    for (const char* key :
         {keys::kDataCheckFileAdv.name, keys::kDataCheckFileBanner.name, keys::kDataCheckFileStore.name,
          keys::kAdvImagesDownloaded.name, keys::kStoreImagesDownloaded.name}) {
        store.removeKey(key);
    }
    for (const std::string& name :
         {std::string("list_adv.xml"), std::string("list_banner.xml"), manager.storeListFileName()}) {
        std::remove((manager.getCachePath() + name).c_str());
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    KORVA_AdvManager& manager = *KORVA_AdvManager::sharedInstance();
    forgetCache(manager);

    const std::string body(reinterpret_cast<const char*>(bytes), size);
    const struct {
        const char* tag;
        Handler handler;
    } answers[] = {{"getConfig", &KORVA_AdvManager::onHttpRequestConfigCompleted},
                   {"getAdv", &KORVA_AdvManager::onHttpRequestAdvCompleted},
                   {"getBanner", &KORVA_AdvManager::onHttpRequestBannerCompleted},
                   {"getStore", &KORVA_AdvManager::onHttpRequestStoreCompleted}};
    for (const auto& answer : answers) {
        engine::HttpResponse response;
        response.tag = answer.tag;
        response.responseCode = 200;
        response.succeeded = true;
        response.body = body;
        (manager.*answer.handler)(engine::HttpClient::sharedInstance(), response);
    }

    // The next start: the lists come from the cache alone.
    manager.loadAdvList();
    manager.loadBannerList();
    (void)manager.checkAdvImagesAndSetUDEF();
    (void)manager.checkStoreImagesAndSetUDEF();
    manager.resetForTesting();

    KORVA_MoreGamesList list;
    if (list.readBuffer(body.data(), body.size())) (void)list.allEntries();
    moonfable::fuzz::endFrame();
    return 0;
}
