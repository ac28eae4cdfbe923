/** @file LazyLibrary.cpp dlopen once, dlsym per function. */
#include "engine/base/LazyLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr const char* kTag = "loader";
}

LazyLibrary::LazyLibrary(std::string name, std::vector<std::string> sonames)
    : m_name(std::move(name)), m_sonames(std::move(sonames)) {}

void LazyLibrary::open() {
    for (const std::string& soname : m_sonames) {
        // Local: its symbols stay out of the global scope, where ours of the same names are.
        m_handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle != nullptr) {
            ENGINE_LOG_DEBUG(kTag, "%s opened on first use (%s)", m_name.c_str(), soname.c_str());
            return;
        }
    }
    const char* error = dlerror();
    ENGINE_LOG_ERROR(kTag, "%s cannot be opened: %s", m_name.c_str(), error != nullptr ? error : "not found");
}

void* LazyLibrary::find(const char* symbol) {
    std::call_once(m_once, [this] { open(); });
    if (m_handle == nullptr) return nullptr;
    void* address = dlsym(m_handle, symbol);
    if (address == nullptr) ENGINE_LOG_ERROR(kTag, "%s has no %s", m_name.c_str(), symbol);
    return address;
}

bool LazyLibrary::isOpen() const {
    return m_handle != nullptr;
}

}  // namespace engine
