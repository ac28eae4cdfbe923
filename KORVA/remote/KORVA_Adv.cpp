/** @file KORVA_Adv.cpp A promoted app and the cache name of its picture. */
#include "KORVA/remote/KORVA_Adv.h"

#include "KORVA/platform/KORVA_CacheFolder.h"

namespace {
// Turns one list entry's raw texts into a value object and derives the picture's cache name from
// its address.
std::string textOrNull(const char* text) {
    return text != nullptr ? std::string(text) : std::string("null");
}
}  // namespace

KORVA_Adv::KORVA_Adv(int idObj, const char* name, const char* linkImage, const char* linkAndroid,
                     const char* linkIos, const char* linkAmazon, int displayTime)
    : m_idObj(idObj),
      m_name(textOrNull(name)),
      m_linkImage(textOrNull(linkImage)),
      m_linkAndroid(textOrNull(linkAndroid)),
      m_linkIos(textOrNull(linkIos)),
      m_linkAmazon(textOrNull(linkAmazon)),
      m_displayTime(displayTime) {
    // Needs m_linkImage, so it runs after the initialisers; setLinkImage does not renew the name.
    m_fileName = KORVA_CacheFolder::pictureName(m_linkImage);
}
