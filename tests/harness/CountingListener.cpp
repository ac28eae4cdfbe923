/** @file CountingListener.cpp accept() in a poll loop with a wake-up pipe. */
#include "tests/harness/CountingListener.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace moonfable::test {

namespace {
/// Room for connections that arrive together before the thread takes them.
constexpr int kBacklog = 16;
}  // namespace

CountingListener::CountingListener() {
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_socket, kBacklog) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 || pipe(m_wake) != 0) {
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

CountingListener::~CountingListener() {
    if (m_thread.joinable()) {
        // A pipe of our own with room to spare: the one byte always fits.
        const char stop = 1;
        while (write(m_wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (const int fd : {m_socket, m_wake[0], m_wake[1]})
        if (fd >= 0) close(fd);
}

std::string CountingListener::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void CountingListener::run() {
    for (;;) {
        pollfd waits[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) continue;
        if (waits[1].revents != 0) return;
        if ((waits[0].revents & POLLIN) == 0) continue;
        const int connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        ++m_connections;
        close(connection);
    }
}

}  // namespace moonfable::test
