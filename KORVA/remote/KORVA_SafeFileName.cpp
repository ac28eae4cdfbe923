/** @file KORVA_SafeFileName.cpp Reduction of outside file names to safe base names. */
#include "KORVA/remote/KORVA_SafeFileName.h"

namespace {
/// The longest name common file systems accept for one path component.
constexpr size_t kMaxNameBytes = 255;
}  // namespace

std::string KORVA_SafeFileName(const std::string& name) {
    std::string base = name.substr(0, name.find('\0'));
    const size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base.erase(0, slash + 1);
    // ".." inside a base name cannot climb, but a name that asks for it is not one we trust.
    if (base.empty() || base == "." || base.find("..") != std::string::npos) return "";
    if (base.size() > kMaxNameBytes) return "";
    return base;
}
