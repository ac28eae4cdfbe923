/** @file FamilyPictureIntake.h How a family picture comes in: a file dropped on the window (behind
 * the parental gate) or one a parent chose behind it (the browser's picker), made ready beside the
 * main thread, kept, and told on the page on screen.
 *
 * Whatever page is showing, a dropped file first opens the gate there; only the right answer adds
 * it. The result is told in a message box (added, or why not), and FamilyPictureIntake::kChanged
 * is posted so the menu lays its cards out again. One intake at a time: a second file offered while
 * one is being asked about or made ready is let go. The intake is a node of the page it asks on and
 * goes with it. Main thread only.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

class FamilyPictureIntake final : public engine::Node {
public:
    /// Posted (object: nullptr) after a picture was added or removed.
    static constexpr const char* kChanged = "NOTIFY_FamilyPicturesChanged";
    static constexpr float kMessageSeconds = 4.0f;  ///< the result's box closes by itself
    static constexpr int kMessageTag = 8417;

    /// A file dropped on the window: the gate, then the picture is added. False when nothing can
    /// ask (no page on screen, or an intake already under way).
    static bool offerFile(const std::string& path);
    /// Bytes a parent chose behind the gate: added at once. False as offerFile.
    static bool addChosen(std::vector<uint8_t> bytes);
    /// The file at `path` a parent chose behind the gate: read and added at once; a file that
    /// cannot be read is told as such. False as offerFile.
    static bool addChosenFile(const std::string& path);
    /// Tells the page on screen `text` for kMessageSeconds.
    static void tell(const std::string& text);
    /// Whether an intake is under way (being asked about or made ready).
    static bool isBusy();

private:
    FamilyPictureIntake() = default;
    static FamilyPictureIntake* startOnCurrentPage();
    void unlocked(engine::Ref* gate);
    void gateClosed(engine::Ref* gate);
    void add(std::vector<uint8_t> bytes);
    void done();  ///< kept or refused: finishes once the gate, if any, has left
    void finish();

    std::string m_path;
    bool m_unlocked = false;
    bool m_gateOpen = false;  ///< the gate calls back as it leaves: the intake waits for it
    bool m_done = false;      ///< the picture was kept or refused
};
