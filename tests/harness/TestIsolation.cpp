/** @file TestIsolation.cpp Gives every test process a home of its own before any test runs.
 *
 * Linked into every test executable (not through the harness library, whose unreferenced files the
 * linker would drop). Before main, the variables of tests/environment are set (headless drawing, no
 * sound card; one already set wins), and HOME and the XDG folders point into a fresh folder under /tmp, so
 * no test reads or writes the player's own settings, paintings or pictures, and no test sees what
 * an earlier process left. The folder goes when the process ends normally; a child that forks off
 * and exits leaves it to its parent.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "generated/TestEnvironment.h"

namespace {

class TestIsolation final {
public:
    TestIsolation() : m_owner(::getpid()) {
        for (const char* entry : kTestEnvironment) {
            const std::string line(entry);
            const size_t equals = line.find('=');
            ::setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 0);
        }
        char pattern[] = "/tmp/moonfable-home-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) {
            std::perror("moonfable tests: no private home folder");
            std::abort();  // running on would reach the player's own files
        }
        m_root = made;
        ::setenv("HOME", m_root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root + "/.local/share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root + "/.config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (m_root + "/.cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (m_root + "/.local/state").c_str(), 1);
    }
    TestIsolation(const TestIsolation&) = delete;
    TestIsolation& operator=(const TestIsolation&) = delete;
    ~TestIsolation() {
        if (::getpid() != m_owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    pid_t m_owner;
    std::string m_root;
};

// Constructed before main and before any test's statics that are built on first use.
const TestIsolation kIsolation;

}  // namespace
