/** @file CountingListener.h A plain TCP listener on 127.0.0.1 that counts every connection reaching
 * it and answers none: the place a test points plain-HTTP addresses at, to prove nothing goes there.
 *
 *     CountingListener trap;
 *     server.redirect("/pic.png", trap.url("/pic.png"));   // http://127.0.0.1:PORT/pic.png
 *     ...
 *     EXPECT_EQ(trap.connections(), 0);
 *
 * A thread of its own accepts and closes each connection at once; the destructor stops it. Any
 * thread may read the count.
 */
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace moonfable::test {

class CountingListener final {
public:
    CountingListener();  ///< listening on return; port() is 0 when no socket could be made
    ~CountingListener();
    CountingListener(const CountingListener&) = delete;
    CountingListener& operator=(const CountingListener&) = delete;

    int port() const { return m_port; }
    /// "http://127.0.0.1:PORT" + `path`.
    std::string url(const std::string& path = "/") const;
    int connections() const { return m_connections.load(); }  ///< accepted so far

private:
    void run();

    int m_socket = -1;
    int m_wake[2] = {-1, -1};  ///< written by the destructor to end the thread's wait
    int m_port = 0;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

}  // namespace moonfable::test
