/** @file ContentPacks.h Content that may reach the device after the game has started.
 *
 * A desktop or a phone's app carries all of its content; the browser build fetches it in packs
 * (named groups of files): the splash's before the first frame, the rest when a page first needs
 * it, and whatever is left in the background so the game then plays offline. A page asks whether
 * the packs it needs are here, asks for those that are not, and polls their progress each frame;
 * nothing here waits. With no source installed (the desktop, the tests) every pack is Ready.
 *
 * A process-wide singleton because the host installs its source once and every page asks the same
 * one. Main thread only; a source reports through its status, never by calling back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ContentPacks final {
public:
    enum class State {
        Ready,    ///< every file of the pack can be read now
        Missing,  ///< not on the device and not asked for
        Loading,  ///< on its way; progress says how far
        Failed,   ///< the last fetch failed (offline, a server error, a damaged answer); ask again
    };
    struct Status {
        State state = State::Ready;
        float progress = 1.0f;  ///< 0 to 1; 1 when Ready
        /// Every byte is on the device (Ready, kept from an earlier visit, or arrived and being
        /// unpacked): what remains needs no network, so a page may start leaving for it at once.
        bool onDevice = true;
    };
    /// Where packs come from: the host's. A pack the source does not know is Ready (nothing to wait for).
    class Source {
    public:
        virtual ~Source() = default;
        virtual Status status(const std::string& pack) = 0;
        virtual void request(const std::string& pack) = 0;  ///< fetch (or fetch again after a failure)
        virtual void fetchRest() = 0;                       ///< everything else, when the network is idle
    };

    static ContentPacks& sharedInstance();

    /// Installs the host's source (nullptr: every pack Ready again). Main thread, before pages ask.
    void setSource(std::unique_ptr<Source> source);

    Status status(const std::string& pack) const;
    /// One status for several packs: Failed when one failed, else Loading or Missing when one is
    /// not here (progress the mean of all), else Ready; on the device when each one is.
    Status status(const std::vector<std::string>& packs) const;
    bool isReady(const std::vector<std::string>& packs) const;
    /// Asks for each of `packs` that is Missing or Failed; the others are left alone.
    void request(const std::vector<std::string>& packs);
    /// Once the first page is showing: the source fetches every other pack in the background.
    void fetchRestInBackground();

private:
    ContentPacks() = default;
    std::unique_ptr<Source> m_source;
};

}  // namespace engine
