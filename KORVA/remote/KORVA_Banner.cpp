/** @file KORVA_Banner.cpp A promotion banner and the cache name of its picture. */
#include "KORVA/remote/KORVA_Banner.h"

#include "KORVA/platform/KORVA_CacheFolder.h"
#include "engine/stage/Stage.h"

namespace {
// Turns a banner's nullable C strings into owned text and picks its picture address by window
// shape. The constructor derives the cache name from that address once; later link setters leave
// the name as it is.
std::string textOrNull(const char* text) {
    return text != nullptr ? std::string(text) : std::string("null");
}

// The comparison is strict, so a square window, say 800 by 800, counts as portrait.
bool windowIsLandscape() {
    const engine::Size& size = engine::Stage::sharedInstance().getWinSize();
    return size.width > size.height;
}
}  // namespace

KORVA_Banner::KORVA_Banner(int idObj, const char* name, const char* linkImageLandscape,
                           const char* linkImagePortrait, const char* linkAndroid, const char* linkIos,
                           const char* linkAmazon, int repeatTime, int exclusive, int discount)
    : m_idObj(idObj),
      m_name(textOrNull(name)),
      m_linkImageLandscape(textOrNull(linkImageLandscape)),
      m_linkImagePortrait(textOrNull(linkImagePortrait)),
      m_linkAndroid(textOrNull(linkAndroid)),
      m_linkIos(textOrNull(linkIos)),
      m_linkAmazon(textOrNull(linkAmazon)),
      m_repeatTime(repeatTime),
      m_exclusive(exclusive != 0),
      m_discount(discount != 0) {
    // Set in the body, not the initialiser list: m_fileName is declared before the link members,
    // which linkImageForWindow() needs already built.
    m_fileName = KORVA_CacheFolder::pictureName(linkImageForWindow());
}

std::string KORVA_Banner::linkImageForWindow() const {
    return windowIsLandscape() ? m_linkImageLandscape : m_linkImagePortrait;
}
