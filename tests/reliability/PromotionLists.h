/** @file PromotionLists.h Good answers for every promotion list and the configuration, served by
 * FaultServers' "ok" mode, and the steps that load them all into the remote-content manager.
 */
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "KORVA/remote/KORVA_AdvManager.h"
#include "engine/render/Image.h"
#include "tests/reliability/FaultServers.h"

namespace reliability_test {

inline std::string pngBytes(int width, int height) {
    engine::Image image;
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 180);
    image.initWithRawData(pixels.data(), width, height);
    const std::vector<uint8_t> png = image.encodePng();
    return std::string(png.begin(), png.end());
}

/// A promoted-apps list of one app, "vez.a", whose picture is at `picture`.
inline std::string advList(int check, const std::string& picture) {
    return "<?xml version=\"1.0\"?><listAdvRoot><check>" + std::to_string(check) +
           "</check><arrayAdv><advItem><id>1</id><name>vez.a</name><img>" + picture +
           "</img><link_Android>https://s/a</link_Android><link_iOS>null</link_iOS><link_Amazon>null"
           "</link_Amazon><displayTime>5</displayTime></advItem></arrayAdv></listAdvRoot>";
}

/// A good answer for every list under check number `check`, each with one picture the server also has
/// (the promoted app's is 4 points wide).
inline void serveGoodLists(const FaultServers& servers, int check) {
    const std::string pictures = servers.base("ok");
    servers.file("a.png", pngBytes(4, 3));
    servers.file("l.png", pngBytes(6, 2));
    servers.file("s.png", pngBytes(3, 3));
    servers.file("getConfig_xml.php",
                 "<listConfigRoot><configRange>181</configRange><configCode>77</configCode>"
                 "<configValue>6</configValue></listConfigRoot>");
    servers.file("getAdv_xml.php", advList(check, pictures + "a.png"));
    servers.file("getBanner_xml.php",
                 "<listBannerRoot><check>" + std::to_string(check) +
                     "</check><arrayBanner><bannerItem><id>1</id><name>vez.promo</name><imgLandscape>" +
                     pictures + "l.png</imgLandscape><imgPortrait>" + pictures +
                     "l.png</imgPortrait><link_Android>https://s/b</link_Android><repeatTime>24</repeatTime>"
                     "<exclusive>0</exclusive><discount>1</discount></bannerItem></arrayBanner>"
                     "</listBannerRoot>");
    const std::string storeItem = "<storeItem><name>vez.s</name><title>T</title><img>" + pictures +
                                  "s.png</img><link_Android>https://s/x</link_Android></storeItem>";
    servers.file("getDataStore_xml.php",
                 "<listStoreDataRoot><check>" + std::to_string(check) + "</check><arrayStore>" + storeItem +
                     "</arrayStore><arrayCategory><category><title>C</title><arrayStore>" + storeItem +
                     "</arrayStore></category></arrayCategory></listStoreDataRoot>");
}

/// Points the remote-content manager at `base` ("" for the content server, offline) with `timeoutSeconds`.
inline void pointAt(const FaultServers& servers, const std::string& base, long timeoutSeconds) {
    KORVA_AdvManager::TestEndpoint endpoint;
    if (!base.empty()) {
        endpoint.baseUrl = base;
        endpoint.caFile = servers.caFile();
        endpoint.timeoutSeconds = timeoutSeconds;
        endpoint.assumeOnline = true;
    }
    KORVA_AdvManager::sharedInstance()->setTestEndpoint(endpoint);
}

/// Every list asked for once, as a launch, a configuration answer and the menu between them do.
inline void askForEveryList() {
    KORVA_AdvManager& manager = *KORVA_AdvManager::sharedInstance();
    manager.loadKORVA_Config();
    manager.loadKORVA_Adv();
    manager.loadKORVA_Banner();
    manager.loadKORVA_Store();
}

/// How many answers each list has had so far.
inline std::map<std::string, int> answers() {
    std::map<std::string, int> counts;
    for (const char* tag : {"getConfig", "getAdv", "getBanner", "getStore"})
        counts[tag] = KORVA_AdvManager::sharedInstance()->getFinishedRequestCount(tag);
    return counts;
}

/// Whether every list has had an answer since `before`.
inline bool answeredSince(const std::map<std::string, int>& before) {
    const std::map<std::string, int> now = answers();
    for (const auto& [tag, count] : before)
        if (now.at(tag) <= count) return false;
    return true;
}

}  // namespace reliability_test
