/** @file LoopbackServers.cpp Certificates by openssl, the script as a child, its ports from a pipe. */
#include "tests/harness/LoopbackServers.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace moonfable::test {

namespace {
/// Small and quick to make: a suite makes a few of these each run.
const char* const kKeyOptions = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
/// Long enough for a run, short enough that a stray CA is soon worth nothing.
const char* const kDays = "-days 2";
/// The longest first line a script prints: a few ports.
constexpr int kPortLineBytes = 256;

// The stem names the .pem and .key files both when they are made and when start() passes them to
// the script, so the two sides must agree on it.
const char* fileStem(LoopbackServers::Certificate certificate) {
    switch (certificate) {
        case LoopbackServers::Certificate::Trusted:
            return "server";
        case LoopbackServers::Certificate::Stranger:
            return "stranger";
        case LoopbackServers::Certificate::WrongHost:
            return "wronghost";
    }
    return "server";
}
}  // namespace

// Each step runs only if the one before it worked. An early return leaves the port list empty, and
// that is how ok() reports a failure.
LoopbackServers::LoopbackServers(const std::string& script, const std::vector<Certificate>& certificates,
                                 const std::vector<std::string>& extraArguments)
    : m_expectedPorts(certificates.size()) {
    if (m_scratch.path().empty()) return;
    m_folder = m_scratch.path().substr(0, m_scratch.path().size() - 1);
    if (!makeCertificates(certificates)) return;
    start(std::string(MOONFABLE_TEST_FIXTURES) + "/" + script, certificates, extraArguments);
}

LoopbackServers::~LoopbackServers() {
    // The test also keeps -1, the value before or after a failed fork, away from kill(), where it
    // would address every process we may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Waiting reaps the child and holds back the removal of the scratch folder, a member
        // destroyed after this body, until the script has ended.
        waitpid(m_pid, nullptr, 0);
    }
}

std::string LoopbackServers::url(size_t server, const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port(server)) + path;
}

// The zeroed port field asks the system to choose, and getsockname() reads the choice back. The
// socket is closed without ever listening. The result is 0 when any step fails.
int LoopbackServers::closedPort() {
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

// True only if both the change of folder and the command exit with 0. The command goes through a
// shell, so it may carry quotes of its own.
bool LoopbackServers::run(const std::string& command) const {
    return std::system(("cd '" + m_folder + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

bool LoopbackServers::signedCertificate(const std::string& name, const std::string& altNames) const {
    // The stream is a temporary that closes at the end of this statement, so the extension file is
    // complete before openssl reads it.
    std::ofstream(m_folder + "/" + name + ".ext") << "subjectAltName=" << altNames << "\n";
    return run(std::string("openssl req ") + kKeyOptions + " -keyout " + name + ".key -out " + name +
               ".csr -subj /CN=" + name) &&
           run("openssl x509 -req -in " + name + ".csr -CA ca.pem -CAkey ca.key -CAcreateserial " + kDays +
               " -out " + name + ".pem -extfile " + name + ".ext");
}

// The authority comes first because signedCertificate() needs ca.pem and ca.key in the folder.
// Asking for the same kind twice rewrites the same files, and both servers then present the later
// pair.
bool LoopbackServers::makeCertificates(const std::vector<Certificate>& certificates) const {
    if (!run(std::string("openssl req -x509 ") + kKeyOptions + " -keyout ca.key -out ca.pem " + kDays +
             " -subj '/CN=Moonfable Test CA'"))
        return false;
    for (const Certificate certificate : certificates) {
        bool made = true;
        switch (certificate) {
            case Certificate::Trusted:
                made = signedCertificate(fileStem(certificate), "IP:127.0.0.1,DNS:localhost");
                break;
            case Certificate::WrongHost:
                made = signedCertificate(fileStem(certificate), "DNS:wrong.example");
                break;
            case Certificate::Stranger:
                made =
                    run(std::string("openssl req -x509 ") + kKeyOptions + " -keyout stranger.key -out " +
                        "stranger.pem " + kDays + " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
                break;
        }
        if (!made) return false;
    }
    return true;
}

void LoopbackServers::start(const std::string& script, const std::vector<Certificate>& certificates,
                            const std::vector<std::string>& extraArguments) {
    std::vector<std::string> arguments = {"python3", script};
    for (const Certificate certificate : certificates) {
        arguments.push_back(std::string(fileStem(certificate)) + ".pem");
        arguments.push_back(std::string(fileStem(certificate)) + ".key");
    }
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of `arguments`, which must not change or grow until
    // execvp() has used them.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (m_pid == 0) {
        // Standard output becomes a second handle on the pipe's write end, so both original
        // descriptors can be closed.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (chdir(m_folder.c_str()) != 0) _exit(127);
        execvp(argv[0], argv.data());
        // _exit() leaves without running the parent's exit handlers or flushing its copied stream
        // buffers a second time.
        _exit(127);
    }
    // While the parent held a write end, a child that died without printing would leave fgets()
    // waiting for ever instead of seeing the end of the pipe.
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[kPortLineBytes] = {};
    // Blocks until the script prints a line or ends. A line "40001 40002" gives two ports, and
    // reading stops at the first thing that is not a number.
    if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
        std::istringstream ports(line);
        for (int port = 0; ports >> port;) m_ports.push_back(port);
    }
    if (out != nullptr) {
        // Closing the stream also closes fds[0]. The pipe has no reader from here on, so a script
        // must print nothing more to standard output after its port line.
        std::fclose(out);
    } else {
        close(fds[0]);
    }
}

}  // namespace moonfable::test
