/** @file LoopbackServers.h HTTPS test servers on 127.0.0.1: one python script of tests/fixtures run
 * as a child process, with a certificate authority and certificates made for it by openssl.
 *
 * How to use it:
 *
 *     LoopbackServers servers("net/https_server.py",
 *                             {LoopbackServers::Certificate::Trusted,
 * LoopbackServers::Certificate::Stranger}); ASSERT_TRUE(servers.ok()) << "python3 or openssl missing";
 *     client.settings.caFile = servers.caFile();           // trust the suite's own CA
 *     request.url = servers.url(0, "/echo/x");              // https://127.0.0.1:PORT/echo/x
 *
 * - The script is started in a scratch folder of its own (folder()) with one "CERT KEY" pair of
 *   arguments per certificate asked for, in order, then the extra arguments; it prints the port of
 *   each server it started, on its first line, and runs until it is stopped.
 * - Every script shares tests/fixtures/loopback_tls.py for its TLS set-up.
 * - The object owns the child process and the folder: the destructor stops one and removes the other.
 * Main thread only (start-up and shut-down); the accessors are plain values, safe from any thread.
 */
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/harness/ScratchFolder.h"

namespace moonfable::test {

class LoopbackServers final {
public:
    /// The certificates a server can present.
    enum class Certificate {
        Trusted,    ///< signed by the suite's CA for 127.0.0.1 and localhost
        Stranger,   ///< self-signed for 127.0.0.1: trusted by nobody
        WrongHost,  ///< signed by the suite's CA, but for another host name (wrong.example)
    };

    /// Makes the certificates and starts `script` (a path under tests/fixtures). Check ok() afterwards.
    LoopbackServers(const std::string& script, const std::vector<Certificate>& certificates,
                    const std::vector<std::string>& extraArguments = {});
    ~LoopbackServers();  ///< stops the script and removes its folder
    LoopbackServers(const LoopbackServers&) = delete;
    LoopbackServers& operator=(const LoopbackServers&) = delete;

    /// Every server asked for reported its port (false when python3 or openssl is missing).
    bool ok() const { return !m_ports.empty() && m_ports.size() == m_expectedPorts; }
    std::string caFile() const { return m_folder + "/ca.pem"; }  ///< the PEM of the suite's CA
    const std::string& folder() const { return m_folder; }       ///< the script's folder, no trailing "/"
    int port(size_t server) const { return server < m_ports.size() ? m_ports[server] : 0; }
    /// "https://127.0.0.1:PORT" + `path` of server number `server`, counted in the order asked for.
    std::string url(size_t server, const std::string& path = "/") const;

    /// A port the system just handed out and took back: nothing listens there, connections are refused.
    static int closedPort();

private:
    bool makeCertificates(const std::vector<Certificate>& certificates) const;
    bool run(const std::string& command) const;
    bool signedCertificate(const std::string& name, const std::string& altNames) const;
    void start(const std::string& script, const std::vector<Certificate>& certificates,
               const std::vector<std::string>& extraArguments);

    ScratchFolder m_scratch;  ///< removed after the script is stopped
    std::string m_folder;     ///< m_scratch without the trailing "/"
    pid_t m_pid = -1;
    size_t m_expectedPorts = 0;
    std::vector<int> m_ports;
};

}  // namespace moonfable::test
