/** @file KORVA_RemoteTestServer.h A mock HTTPS server on 127.0.0.1 for the remote-content and
 * newsletter tests, on the shared loopback servers (a CA made for the suite).
 *
 * The server (a python script under tests/fixtures/) answers each path with a body file the test
 * writes, optionally with a mode (status, truncate, huge, slow, redirect), and logs every request.
 * One per test suite: it lives as long as the object.
 */
#pragma once

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/LoopbackServers.h"

namespace remote_test {

class RemoteTestServer {
public:
    struct LoggedRequest {
        std::string method;
        std::string path;
        std::string body;
        std::vector<std::string> headers;  ///< "Name: value" lines, when the script records them
    };

    /// `script` is a file of tests/fixtures/remote/ (or a path from there). Check ok() afterwards.
    explicit RemoteTestServer(const std::string& script)
        : m_servers("remote/" + script, {moonfable::test::LoopbackServers::Certificate::Trusted}, {"."}) {
        std::error_code ignored;
        if (!m_servers.folder().empty()) std::filesystem::create_directories(routes(), ignored);
    }

    bool ok() const { return m_servers.ok(); }
    std::string caFile() const { return m_servers.caFile(); }
    std::string baseUrl() const { return m_servers.url(0, "/"); }
    /// The same server under the other name its certificate carries: a different host to a client.
    std::string otherHostUrl() const {
        return "https://localhost:" + std::to_string(m_servers.port(0)) + "/";
    }
    std::string folder() const { return m_servers.folder(); }

    /// Answers `name` (a path without its leading "/") with `body`; `mode` as the script reads it.
    void route(const std::string& name, const std::string& body, const std::string& mode = "") const {
        const std::filesystem::path file = routes() + "/" + name;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::ofstream(file, std::ios::binary) << body;
        const std::filesystem::path modeFile = file.string() + ".mode";
        if (mode.empty()) {
            std::filesystem::remove(modeFile, ignored);
        } else {
            std::ofstream(modeFile) << mode;
        }
    }
    /// Forgets every route and the log of requests.
    void clear() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(routes(), ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        std::filesystem::remove(m_servers.folder() + "/log", ignored);
    }

    std::vector<LoggedRequest> requests() const {
        std::vector<LoggedRequest> out;
        std::ifstream in(m_servers.folder() + "/log");
        for (std::string line; std::getline(in, line);) {
            Json::Value value;
            std::istringstream text(line);
            if (!Json::parseFromStream(Json::CharReaderBuilder(), text, &value, nullptr)) continue;
            LoggedRequest request{
                value["method"].asString(), value["path"].asString(), value["body"].asString(), {}};
            for (const Json::Value& header : value["headers"]) request.headers.push_back(header.asString());
            out.push_back(request);
        }
        return out;
    }

private:
    std::string routes() const { return m_servers.folder() + "/routes"; }

    moonfable::test::LoopbackServers m_servers;
};

}  // namespace remote_test
