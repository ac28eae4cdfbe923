/** @file KORVA_Adv.cpp A promoted app and the cache name of its picture. */
#include "KORVA/remote/KORVA_Adv.h"

#include "KORVA/remote/KORVA_SafeFileName.h"

namespace {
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
    m_fileName = cacheFileName(m_name, "", m_linkImage);
}

std::string KORVA_Adv::extensionOf(const std::string& address) {
    const size_t dot = address.rfind('.');
    return dot == std::string::npos ? std::string() : address.substr(dot);
}

std::string KORVA_Adv::cacheFileName(const std::string& name, const std::string& suffix,
                                     const std::string& address) {
    const std::string extension = extensionOf(address);
    // A "." before the last "/" belongs to the host or a folder, not to the picture's name.
    if (extension.empty() || extension.find_first_of("/\\") != std::string::npos) return "";
    // The name comes from the server too: only its base name may reach a path.
    const std::string base = KORVA_SafeFileName(name);
    if (base.empty()) return "";
    return KORVA_SafeFileName(base + suffix + extension);
}
