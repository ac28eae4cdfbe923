/** @file FaultServers.h Misbehaving HTTPS servers on 127.0.0.1 for one test suite: fault_server.py
 * (tests/fixtures/net) on the shared loopback servers, one signed by the suite's CA and one
 * self-signed that nobody trusts. The servers live as long as the object.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/harness/LoopbackServers.h"

namespace reliability_test {

class FaultServers {
public:
    using Certificate = moonfable::test::LoopbackServers::Certificate;

    /// Makes the certificates and starts the servers; check ok() afterwards.
    FaultServers()
        : m_servers("net/fault_server.py", {Certificate::Trusted, Certificate::Stranger}, {"files"}) {
        std::error_code ignored;
        if (!m_servers.folder().empty()) std::filesystem::create_directories(files(), ignored);
    }

    bool ok() const { return m_servers.ok(); }
    std::string caFile() const { return m_servers.caFile(); }
    /// "https://127.0.0.1:port/MODE/" on the trusted server; MODE as fault_server.py reads it.
    std::string base(const std::string& mode) const { return m_servers.url(0, "/" + mode + "/"); }
    /// The same files, whole, from a server whose certificate nobody signed.
    std::string strangerBase() const { return m_servers.url(1, "/ok/"); }
    /// A port where nothing listens: connections are refused.
    static std::string refusedBase() {
        return "https://127.0.0.1:" + std::to_string(moonfable::test::LoopbackServers::closedPort()) + "/ok/";
    }
    /// Serves `body` as /ok/NAME (and under every other mode's NAME).
    void file(const std::string& name, const std::string& body) const {
        std::ofstream(files() + "/" + name, std::ios::binary) << body;
    }

private:
    std::string files() const { return m_servers.folder() + "/files"; }

    moonfable::test::LoopbackServers m_servers;
};

}  // namespace reliability_test
