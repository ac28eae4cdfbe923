/** @file FaultServers.h Misbehaving HTTPS servers on 127.0.0.1 for one test suite: fault_server.py
 * beside this file, run as a child process with a CA made for the suite, one server that CA signed
 * and one self-signed that nobody trusts. The servers live as long as the object.
 */
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/ScratchFolder.h"

namespace reliability_test {

class FaultServers {
public:
    /// Makes the certificates and starts the servers; check ok() afterwards.
    FaultServers() {
        if (!m_scratch.path().empty()) m_dir = m_scratch.path().substr(0, m_scratch.path().size() - 1);
        if (m_dir.empty() || !makeCertificates()) return;
        std::system(("mkdir -p '" + m_dir + "/files'").c_str());
        start();
    }
    ~FaultServers() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    FaultServers(const FaultServers&) = delete;
    FaultServers& operator=(const FaultServers&) = delete;

    bool ok() const { return m_trustedPort > 0 && m_strangerPort > 0; }
    std::string caFile() const { return m_dir + "/ca.pem"; }
    /// "https://127.0.0.1:port/MODE/" on the trusted server; MODE as fault_server.py reads it.
    std::string base(const std::string& mode) const { return url(m_trustedPort) + mode + "/"; }
    /// The same files, whole, from a server whose certificate nobody signed.
    std::string strangerBase() const { return url(m_strangerPort) + "ok/"; }
    /// A port where nothing listens: connections are refused.
    static std::string refusedBase() { return url(closedPort()) + "ok/"; }
    /// Serves `body` as /ok/NAME (and under every other mode's NAME).
    void file(const std::string& name, const std::string& body) const {
        std::ofstream(m_dir + "/files/" + name, std::ios::binary) << body;
    }

private:
    static std::string url(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

    /// A port the kernel just handed out and took back: nothing listens there now.
    static int closedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        if (fd >= 0) close(fd);
        return port;
    }

    bool run(const std::string& command) const {
        return std::system(("cd '" + m_dir + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
    }

    bool makeCertificates() const {
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::ofstream(m_dir + "/server.ext") << "subjectAltName=IP:127.0.0.1\n";
        return run("openssl req -x509 " + key +
                   " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Moonfable Fault CA'") &&
               run("openssl req " + key + " -keyout server.key -out server.csr -subj /CN=server") &&
               run("openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                   "-out server.pem -extfile server.ext") &&
               run("openssl req -x509 " + key +
                   " -keyout stranger.key -out stranger.pem -days 2 -subj /CN=127.0.0.1"
                   " -addext subjectAltName=IP:127.0.0.1");
    }

    void start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string script = std::string(MOONFABLE_TEST_FIXTURES) + "/../reliability/fault_server.py";
        const std::string files = m_dir + "/files";
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            if (chdir(m_dir.c_str()) != 0) _exit(127);
            execlp("python3", "python3", script.c_str(), "server.pem", "server.key", "stranger.pem",
                   "stranger.key", files.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[128] = {};
        if (out && std::fgets(line, sizeof line, out))
            std::istringstream(line) >> m_trustedPort >> m_strangerPort;
        if (out) std::fclose(out);
    }

    ScratchFolder m_scratch;  ///< removed after the server is stopped
    std::string m_dir;        ///< m_scratch without the trailing "/"
    pid_t m_pid = -1;
    int m_trustedPort = 0;
    int m_strangerPort = 0;
};

}  // namespace reliability_test
