/** @file KORVA_WebAddress.h An http or https address taken apart: whether it may leave the app, and
 * the host and port a connection to it reaches.
 *
 * Every bridge asks it before a link goes to a browser, so a hostile or broken address (`javascript:`,
 * `file:`, `data:`, a host with shell or markup characters, a port out of range, a space, a control
 * byte or a backslash anywhere) opens nothing on any device. Any thread; no state.
 */
#pragma once

#include <string>

class KORVA_WebAddress final {
public:
    /// The host and port of `url` (80 for http, 443 for https unless it names one). An invalid
    /// result, with an empty host, for any other scheme, a missing or malformed host, or a port
    /// outside 1 to 65535. The scheme may be in any case; user information before '@' is skipped.
    static KORVA_WebAddress parse(const std::string& url);
    /// Whether `url` may be handed to a browser: parse() accepts it and it holds no space, control
    /// byte, DEL or backslash.
    static bool isOpenable(const std::string& url);
    /// A letter, a digit, '.', '-' or '_': what a host name is made of.
    static bool isHostCharacter(char c);

    bool isValid() const { return !m_host.empty(); }
    const std::string& getHost() const { return m_host; }  ///< without brackets for IPv6; "" when invalid
    int getPort() const { return m_port; }                 ///< 0 when invalid

private:
    std::string m_host;
    int m_port = 0;
};
