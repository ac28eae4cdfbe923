/** @file TestHttpsServers.h HTTPS servers on 127.0.0.1 for one test suite, with certificates made
 * for it: a CA of our own, a server it signed for 127.0.0.1, a self-signed one nobody trusts and a
 * CA-signed one for another host name. The servers are tests/fixtures/net/https_server.py, run
 * as a child process that lives as long as the suite. */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/ScratchFolder.h"

namespace net_test {

class TestHttpsServers {
public:
    /// Makes the certificates and starts the servers; check ok() afterwards.
    TestHttpsServers() {
        if (!m_scratch.path().empty()) m_dir = m_scratch.path().substr(0, m_scratch.path().size() - 1);
        if (m_dir.empty() || !makeCertificates()) return;
        start();
    }
    ~TestHttpsServers() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool ok() const { return m_trustedPort > 0 && m_untrustedPort > 0 && m_wrongHostPort > 0; }
    std::string caFile() const { return m_dir + "/ca.pem"; }
    std::string trusted(const std::string& path) const { return url(m_trustedPort, path); }
    std::string untrusted(const std::string& path) const { return url(m_untrustedPort, path); }
    std::string wrongHost(const std::string& path) const { return url(m_wrongHostPort, path); }

private:
    static std::string url(int port, const std::string& path) {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }

    bool run(const std::string& command) const {
        return std::system(("cd '" + m_dir + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
    }

    bool makeCertificates() const {
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        return run("openssl req -x509 " + key +
                   " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Moonfable Test CA'") &&
               signedBy("server", "IP:127.0.0.1,DNS:localhost", key) &&
               signedBy("wronghost", "DNS:wrong.example", key) &&
               run("openssl req -x509 " + key +
                   " -keyout stranger.key -out stranger.pem -days 2 -subj /CN=127.0.0.1"
                   " -addext subjectAltName=IP:127.0.0.1");
    }

    bool signedBy(const std::string& name, const std::string& altNames, const std::string& key) const {
        std::ofstream(m_dir + "/" + name + ".ext") << "subjectAltName=" << altNames << "\n";
        return run("openssl req " + key + " -keyout " + name + ".key -out " + name +
                   ".csr -subj /CN=" + name) &&
               run("openssl x509 -req -in " + name +
                   ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -out " + name + ".pem -extfile " +
                   name + ".ext");
    }

    void start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string script = std::string(MOONFABLE_TEST_FIXTURES) + "/net/https_server.py";
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (chdir(m_dir.c_str()) != 0) _exit(127);
            execlp("python3", "python3", script.c_str(), "server.pem", "server.key", "stranger.pem",
                   "stranger.key", "wronghost.pem", "wronghost.key", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[128] = {};
        if (out && std::fgets(line, sizeof line, out)) {
            std::istringstream(line) >> m_trustedPort >> m_untrustedPort >> m_wrongHostPort;
        }
        if (out) std::fclose(out);
    }

    ScratchFolder m_scratch;  ///< removed after the server is stopped
    std::string m_dir;        ///< m_scratch without the trailing "/"
    pid_t m_pid = -1;
    int m_trustedPort = 0;
    int m_untrustedPort = 0;
    int m_wrongHostPort = 0;
};

}  // namespace net_test
