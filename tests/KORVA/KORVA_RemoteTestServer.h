/** @file KORVA_RemoteTestServer.h A mock HTTPS server on 127.0.0.1 for the remote-content and
 * newsletter tests, with a CA made for it by openssl.
 *
 * The server (a python script under tests/fixtures/remote/) answers each path with a body file
 * the test writes, optionally with a mode (status, truncate, huge, slow), and logs every request.
 * One per test suite: it lives as long as the object.
 */
#pragma once

#include <json/json.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/ScratchFolder.h"

namespace remote_test {

class RemoteTestServer {
public:
    struct LoggedRequest {
        std::string method;
        std::string path;
        std::string body;
        std::vector<std::string> headers;  ///< "Name: value" lines, when the script records them
    };

    /// `script` is a file of tests/fixtures/remote/. Check ok() afterwards.
    explicit RemoteTestServer(const std::string& script) {
        if (!m_scratch.path().empty()) m_dir = m_scratch.path().substr(0, m_scratch.path().size() - 1);
        if (m_dir.empty() || !makeCertificates()) return;
        std::system(("mkdir -p '" + m_dir + "/routes'").c_str());
        start(std::string(MOONFABLE_TEST_FIXTURES) + "/remote/" + script);
    }
    ~RemoteTestServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool ok() const { return m_port > 0; }
    std::string caFile() const { return m_dir + "/ca.pem"; }
    std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }
    std::string folder() const { return m_dir; }

    /// Answers `name` (a path without its leading "/") with `body`; `mode` as the script reads it.
    void route(const std::string& name, const std::string& body, const std::string& mode = "") const {
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) {
            std::system(("mkdir -p '" + m_dir + "/routes/" + name.substr(0, slash) + "'").c_str());
        }
        std::ofstream(m_dir + "/routes/" + name, std::ios::binary) << body;
        const std::string modeFile = m_dir + "/routes/" + name + ".mode";
        if (mode.empty()) {
            std::remove(modeFile.c_str());
        } else {
            std::ofstream(modeFile) << mode;
        }
    }
    void clear() const { std::system(("rm -rf '" + m_dir + "/routes/'* '" + m_dir + "/log'").c_str()); }

    std::vector<LoggedRequest> requests() const {
        std::vector<LoggedRequest> out;
        std::ifstream in(m_dir + "/log");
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
    bool run(const std::string& command) const {
        return std::system(("cd '" + m_dir + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
    }

    bool makeCertificates() const {
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::ofstream(m_dir + "/server.ext") << "subjectAltName=IP:127.0.0.1\n";
        return run("openssl req -x509 " + key +
                   " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Moonfable Remote CA'") &&
               run("openssl req " + key + " -keyout server.key -out server.csr -subj /CN=server") &&
               run("openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                   "-out server.pem -extfile server.ext");
    }

    void start(const std::string& script) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (chdir(m_dir.c_str()) != 0) _exit(127);
            execlp("python3", "python3", script.c_str(), "server.pem", "server.key", m_dir.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[64] = {};
        if (out && std::fgets(line, sizeof line, out)) m_port = std::atoi(line);
        if (out) std::fclose(out);
    }

    ScratchFolder m_scratch;  ///< removed after the server is stopped
    std::string m_dir;        ///< m_scratch without the trailing "/"
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace remote_test
