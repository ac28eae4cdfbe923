/** @file ScratchFolder.h A fresh folder under /tmp for one test, removed with everything in it. */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchFolder final {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/moonfable-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_path = made != nullptr ? std::string(made) + "/" : std::string();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }  ///< ends with "/"
    std::string file(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};
