/** @file DemoDriver.cpp */
#include "app/desktop/DemoDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/stage/Stage.h"
#include "game/puzzlePageLayer.h"
#include "platform/desktop/DesktopHost.h"

namespace app {
namespace {
// Plays the game from a script by turning calls into touch and key events with fixed frames
// between them. Whatever lets time pass ends in step(), which asks the host for a frame, counts it
// and records it when due. Its false travels up through waits and gestures, so a demo can stop at
// once. Screenshots and recorded frames share one path builder and one writer, and node lookups
// walk the running scene afresh on each call.
constexpr const char* kTag = "demo";
/// Rounds of drags per piece before solvePuzzle gives up: a dropped piece may land under another.
constexpr size_t kTriesPerPiece = 4;
}  // namespace

// Trailing slashes are trimmed, but a lone one stays, because an empty folder means that nothing
// is saved.
DemoDriver::DemoDriver(platform::DesktopHost& host, std::string screenshotDir, int recordEvery)
    : m_host(host), m_screenshotDir(std::move(screenshotDir)) {
    while (m_screenshotDir.size() > 1 && m_screenshotDir.back() == '/') m_screenshotDir.pop_back();
    // m_recordEvery stays 0, which turns recording off, unless the interval is positive, a folder
    // was given and the frames folder could be made.
    if (recordEvery > 0 && !m_screenshotDir.empty()) {
        if (engine::FileUtils::createDirectories(m_screenshotDir + "/" + kFramesFolder)) {
            m_recordEvery = recordEvery;
        } else {
            ENGINE_LOG_ERROR(kTag, "the frames folder in %s could not be made; recording nothing",
                             m_screenshotDir.c_str());
        }
    }
}

bool DemoDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // A frame is counted only once the host has stepped it, so a refused one adds nothing to
        // elapsedSeconds().
        if (!m_host.stepFixedFrame()) return false;
        ++m_frames;
        // The file number counts pictures, not frames: with an interval of 3, frames 3, 6 and 9
        // become frame-00001, frame-00002 and frame-00003.
        if (m_recordEvery > 0 && m_frames % m_recordEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "%s/frame-%05d", kFramesFolder, ++m_recorded);
            if (!writeScreen(screenshotPath(name)))
                m_recordEvery = 0;  // logged; a full disk will not get better
        }
    }
    return true;
}

bool DemoDriver::waitSeconds(float seconds) {
    const double interval = engine::Stage::sharedInstance().getAnimationInterval();
    // Rounded to the nearest whole frame, with one as the least: at 1/60 s a frame, 2.5 s is 150
    // frames and 0 s still draws one.
    return step(std::max(1, static_cast<int>(std::lround(seconds / interval))));
}

// The condition is asked before each frame and once more after the last, so one that already holds
// costs no frame and one met by the final frame still counts. False can also mean that step()
// failed; only the timeout logs the warning here.
bool DemoDriver::waitUntil(const std::function<bool()>& done, float timeoutSeconds) {
    const double interval = engine::Stage::sharedInstance().getAnimationInterval();
    const int limit = std::max(1, static_cast<int>(std::lround(timeoutSeconds / interval)));
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (!step()) return false;
    }
    if (done()) return true;
    ENGINE_LOG_WARN(kTag, "gave up waiting after %.1f s", static_cast<double>(timeoutSeconds));
    return false;
}

void DemoDriver::touch(int id, const engine::Vec2& point, engine::TouchPhase phase) {
    engine::TouchPoint finger;
    finger.id = id;
    finger.location = point;
    engine::Stage::sharedInstance().getEventDispatcher().handleTouches(phase, {finger});
}

bool DemoDriver::answerParentalGate(float timeoutSeconds) {
    KORVA_KidsControlPopUp* gate = nullptr;
    // The gate takes keys only once it has sprung in; a tap before that would be lost.
    constexpr float kGateArrivalSeconds = 1.2f;
    if (!waitUntil([&] { return (gate = find<KORVA_KidsControlPopUp>()) != nullptr; }, timeoutSeconds)) {
        ENGINE_LOG_WARN("demo", "no parental gate came up");
        return false;
    }
    if (!waitSeconds(kGateArrivalSeconds)) return false;
    // Looked up again because frames have passed since the first lookup, and the gate may have
    // left the scene meanwhile.
    gate = find<KORVA_KidsControlPopUp>();
    if (gate == nullptr) return false;
    // Keys are tapped in the order of the answer, and a number without a key ends the attempt.
    for (const int number : gate->getAnswer()) {
        KORVA_Button* key = gate->getKey(number);
        if (key == nullptr || !tap(centreOf(key))) return false;
    }
    constexpr float kGateLeavingSeconds = 0.6f;
    return waitSeconds(kGateLeavingSeconds);
}

// Each try drags once, for the first piece not yet locked, then scans the list from the start
// again, since the drag may have locked a different piece. With 6 pieces it gives up after 24
// tries.
bool DemoDriver::solvePuzzle(puzzlePageLayer& page) {
    for (size_t tries = 0; !page.isCompleted() && tries < kTriesPerPiece * page.getPieces().size(); ++tries) {
        for (KORVA_TouchObjectShadow* piece : page.getPieces()) {
            if (piece->getLocked()) continue;
            // A piece lying over this one may be the one lifted: the finger carries that one home.
            const engine::Vec2 from = piece->getPosition();
            touch(0, from, engine::TouchPhase::Began);
            // Read after the touch went in, because the page decides which piece the finger picked
            // up.
            const KORVA_TouchObjectShadow* lifted = page.getDraggedPiece();
            // The finger moves by the distance the lifted piece still has to go, which keeps its
            // grip off the piece's centre. With the finger at (110, 90), the piece at (120, 80)
            // and its home at (300, 200), it goes to (290, 210). When nothing was lifted it stays
            // put.
            const engine::Vec2 to =
                lifted ? from + (lifted->getFinalPosition() - lifted->getPosition()) : from;
            touch(0, to, engine::TouchPhase::Moved);
            touch(0, to, engine::TouchPhase::Ended);
            if (!step()) return false;
            break;
        }
    }
    if (!page.isCompleted()) ENGINE_LOG_WARN(kTag, "the puzzle was not completed");
    return page.isCompleted();
}

// The frame between down and up lets the game run once with the finger held. If that frame fails,
// the up is not sent.
bool DemoDriver::tap(const engine::Vec2& point, int id) {
    touch(id, point, engine::TouchPhase::Began);
    if (!step()) return false;
    touch(id, point, engine::TouchPhase::Ended);
    return step();
}

bool DemoDriver::drag(const engine::Vec2& from, const engine::Vec2& to, float seconds, int id) {
    touch(id, from, engine::TouchPhase::Began);
    if (!step()) return false;
    // 0.5 s makes 30 moves, and a duration of zero still makes one, straight to the end.
    const int moves = std::max(1, static_cast<int>(std::lround(seconds * kDragMovesPerSecond)));
    for (int i = 1; i <= moves; ++i) {
        // Runs from 1/moves up to 1, so the finger has arrived before it is lifted.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        touch(id, engine::Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t),
              engine::TouchPhase::Moved);
        if (!step()) return false;
    }
    touch(id, to, engine::TouchPhase::Ended);
    return step();
}

bool DemoDriver::pressKey(engine::KeyCode code) {
    engine::Stage::sharedInstance().getEventDispatcher().handleKey(code, true);
    if (!step()) return false;
    engine::Stage::sharedInstance().getEventDispatcher().handleKey(code, false);
    return step();
}

// The name may contain a subfolder, as the recorder's does: with the folder "out",
// "frames/frame-00001" gives "out/frames/frame-00001.png". No folder is created here.
std::string DemoDriver::screenshotPath(const std::string& name) const {
    if (m_screenshotDir.empty()) return "";
    return m_screenshotDir + "/" + name + ".png";
}

bool DemoDriver::screenshot(const std::string& name) {
    const std::string path = screenshotPath(name);
    if (path.empty()) return true;
    if (!writeScreen(path)) return false;
    ENGINE_LOG_INFO(kTag, "screenshot written to %s", path.c_str());
    return true;
}

// Does not go through step(), so a picture neither counts as a frame nor triggers recording.
bool DemoDriver::writeScreen(const std::string& path) {
    engine::Stage& stage = engine::Stage::sharedInstance();
    // Drawn again without advancing time: the last swap left the back buffer undefined.
    stage.renderNow();
    engine::Image* image = stage.captureScreen();
    if (image == nullptr || !image->saveToFile(path)) {
        ENGINE_LOG_ERROR(kTag, "screenshot '%s' could not be written", path.c_str());
        return false;
    }
    return true;
}

engine::Scene* DemoDriver::runningScene() const {
    return engine::Stage::sharedInstance().getRunningScene();
}

bool DemoDriver::isChangingScene() const {
    return dynamic_cast<engine::TransitionScene*>(runningScene()) != nullptr;
}

// Walks with its own stack of plain pointers, so the visitor must not remove nodes from the scene.
void DemoDriver::visitRunningScene(const std::function<bool(engine::Node*)>& visit) const {
    engine::Node* root = runningScene();
    if (root == nullptr) return;
    std::vector<engine::Node*> pending{root};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (!visit(node)) return;
        const std::vector<engine::Node*>& children = node->getChildren();
        // Pushed in reverse so that the first child is popped first. A root holding a menu and a
        // panel, with a button in the menu, is visited as root, menu, button, panel.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// A null node gives (0, 0), the stage's bottom-left corner, so a caller about to tap has to check
// for null itself.
engine::Vec2 DemoDriver::centreOf(const engine::Node* node) {
    if (node == nullptr) return engine::Vec2();
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

engine::Size DemoDriver::winSize() const {
    return engine::Stage::sharedInstance().getWinSize();
}

// Worked out from the frame count and the current interval, not from a clock: 150 frames at 1/60 s
// are 2.5 s.
float DemoDriver::elapsedSeconds() const {
    return static_cast<float>(m_frames * engine::Stage::sharedInstance().getAnimationInterval());
}

}  // namespace app
