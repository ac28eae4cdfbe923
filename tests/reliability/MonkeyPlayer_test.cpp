/** @file MonkeyPlayer_test.cpp The whole game, from the splash on, under a long run of random input:
 * one to three fingers at random places and phases, the back key, trips to the background, the four
 * window shapes, jumps of the minute clock, the connection coming and going, and typing into whatever
 * edit box is open. Now and then the monkey answers an open parental gate as a parent would (the
 * right keys, one finger, a frame apart), so it gets behind every gate: the info panel, the
 * newsletter sign-up (against a loopback service), the more-games panel and the gated pages.
 *
 * Where the run should get is the table kDestinations: a page or panel added to the game is one
 * line there (its name and how to tell it is on screen), and the run reports the frames it spent at
 * each.
 *
 * Everything is drawn from one seeded generator, printed at the start; MOONFABLE_MONKEY_SEED replays a
 * run, MOONFABLE_MONKEY_EVENTS changes its length and MOONFABLE_MONKEY_TRACE=1 logs every event, so a
 * crash can be followed up to the event that caused it. (The parental gate draws its sums from the
 * device's entropy, so a replay that reaches the gate may part from the original there.)
 *
 * A frame is stepped every kEventsPerFrame events: input comes in bursts between frames, as on a
 * busy device, and 100,000 events still fit in a few minutes under the sanitizers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PanelLayer.h"
#include "KORVA/newsletter/KORVA_MailChimpProvider.h"
#include "KORVA/newsletter/KORVA_NewsletterProvider.h"
#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/pages/KORVA_Splash.h"
#include "KORVA/paint/KORVA_KeptPainting.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/ui/KORVA_TouchObject.h"
#include "app/PageRelayout.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Stage.h"
#include "game/AppDelegate.h"
#include "game/GameManager.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/KORVA/KORVA_NewsletterTestService.h"
#include "tests/harness/GateAnswer.h"
#include "tests/harness/SceneTest.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/TestStage.h"
#include "tests/reliability/FaultServers.h"
#include "tests/reliability/PromotionLists.h"

using engine::KeyValueStore;
using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;
using reliability_test::answeredSince;
using reliability_test::answers;
using reliability_test::askForEveryList;
using reliability_test::FaultServers;
using reliability_test::pointAt;
using reliability_test::serveGoodLists;

namespace {

constexpr uint64_t kDefaultSeed = 20261223;
constexpr int kDefaultEvents = 100000;
/// Events sent between two frames: 20,000 frames for the full run, about two minutes under the
/// sanitizers on a shared two-core machine.
constexpr int kEventsPerFrame = 5;
/// The share of the run played before the first count of live objects, against which the end is held.
constexpr double kWarmUpShare = 0.1;
/// Frames of quiet (no input) that let every curtain, celebration and panel animation end: 10 s.
constexpr int kSettleFrames = 600;
/// Engine objects that may appear once after the warm-up and legitimately stay (singletons and
/// caches first used later in the run). A leak per event or per page grows far past it.
constexpr int64_t kLiveObjectSlack = 64;

// How often each kind of event comes, out of kTotalWeight
constexpr int kTouchWeight = 940;
constexpr int kBackWeight = 20;
constexpr int kBackgroundWeight = 8;
constexpr int kResizeWeight = 12;
constexpr int kClockWeight = 20;
constexpr int kTypingWeight = 10;
constexpr int kNetworkWeight = 4;
/// Deliberate taps on a gated button on screen (info, more games, paper toys, print, save): among
/// all the touchable things they would come up too seldom to get behind the gates in a short run.
constexpr int kGatedTapWeight = 12;

constexpr int kTotalWeight = kTouchWeight + kBackWeight + kBackgroundWeight + kResizeWeight + kClockWeight +
                             kTypingWeight + kNetworkWeight + kGatedTapWeight;
/// While an edit box is open, the share of events that type into it: a parent at the keyboard types
/// on, where a stray touch would close the field before any address was whole.
constexpr double kTypingWhileEditingChance = 0.5;
/// Of the gates that open, those a parent answers: the child lets go, the parent reads the question
/// for so many frames (the shortest waits end while the gate still springs in) and taps the right
/// keys. The others are left to the random taps, which mostly spend their attempts or close them.
constexpr double kParentAtGateChance = 0.6;
constexpr int kParentShortestWait = 20;
constexpr int kParentLongestWait = 90;
/// What a keyboard may hand an edit box: letters, an address, scripts of several byte lengths, an
/// emoji, bytes that are no UTF-8 at all, and a paste far longer than any field.
const std::array<std::string, 8> kTypedTexts = {
    "a", "kid@example.org",     "\xc3\xa9\xe3\x81\x82", "\xf0\x9f\x8e\x83", "\xff\xfe\xc3", "\xe3\x81",
    " ", std::string(4096, 'w')};
/// Of the touch events, those that ignore which fingers are down (unknown ids, Moved before Began,
/// Ended twice): a host bug or a lost event must not bring the game down either.
constexpr double kWildTouchChance = 0.1;
/// Of the touch events, taps aimed at something touchable on screen rather than anywhere; of those,
/// the deliberate ones, made with no other finger down.
constexpr double kAimedTapChance = 0.15;
constexpr double kDeliberateTapChance = 0.5;
/// Fingers that drag rather than jump, and how far one drag step goes, as a share of the window.
constexpr double kDragChance = 0.8;
constexpr float kDragStep = 0.08f;
/// Places a little outside the window, as fingers sliding off the glass report.
constexpr float kOverhang = 0.05f;
/// How long the loopback server may take to hand over the promotion lists, in seconds.
constexpr long kListTimeoutSeconds = 20;
/// Window shapes turned to portrait, of the resizes.
constexpr double kPortraitChance = 0.25;
/// Frames that come late, and how late, in seconds.
constexpr double kHitchChance = 0.002;
constexpr float kShortestHitch = 0.1f;
constexpr float kLongestHitch = 2.0f;
/// Minute-clock jumps: forward by these spans, or now and then a little back (the user set the clock).
constexpr std::array<int, 7> kClockJumps = {1, 59, 1439, 1440, 4320, 43200, -90};

const engine::Node* findTagged(const engine::Node& node, int tag) {
    for (const engine::Node* child : node.getChildren()) {
        if (child->getTag() == tag) return child;
        if (const engine::Node* found = findTagged(*child, tag)) return found;
    }
    return nullptr;
}

template <typename Page>
bool onPage(const engine::Scene& scene) {
    return !scene.getChildren().empty() && dynamic_cast<const Page*>(scene.getChildren().front()) != nullptr;
}

template <int Tag>
bool showsTagged(const engine::Scene& scene) {
    return findTagged(scene, Tag) != nullptr;
}

bool editingSignUp(const engine::Scene& scene) {
    const auto* info =
        dynamic_cast<const KORVA_InfoLayer*>(findTagged(scene, KORVA_PageLayer::kInfoLayerTag));
    return info != nullptr && info->isEditingMail();
}

/// A place in the game the run can be at: a page, or something open over one.
struct Destination {
    const char* name;
    bool (*shows)(const engine::Scene& scene);
};

/// Everywhere a long run should get to. A new page or panel is one more line.
const std::array<Destination, 12> kDestinations = {{
    {"menu", onPage<mainPageLayer>},
    {"puzzle", onPage<puzzlePageLayer>},
    {"paint", onPage<PaintPageLayer>},
    {"paper toys", onPage<PaperToysScene>},
    {"gate", showsTagged<KORVA_KidsControlButton2::kGateTag>},
    {"info panel", showsTagged<KORVA_PageLayer::kInfoLayerTag>},
    {"sign-up field", editingSignUp},
    {"more games", showsTagged<KORVA_MoreGamesPanel::kTag>},
    {"pause", showsTagged<KORVA_Layer::kPausePanelTag>},
    {"message", showsTagged<KORVA_MessageBox::kTag>},
    {"rating", showsTagged<KORVA_VotePopup::kTag>},
    {"typing", [](const engine::Scene&) { return engine::Stage::sharedInstance().hasTextInputHandler(); }},
}};

uint64_t environmentNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return (end != nullptr && *end == '\0') ? value : fallback;
}

/// One line on the test's output whatever the log level the harness chose.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    const engine::LogLevel level = engine::logLevel();
    engine::setLogLevel(engine::LogLevel::Info);
    ENGINE_LOG_INFO("monkey", "%s", line);
    engine::setLogLevel(level);
}

class MonkeyPlayer final {
public:
    static constexpr int kFingers = 3;
    /// Ids no working host would send, used by the wild touches only; tracked all the same, so the
    /// monkey knows what the dispatcher still holds as down.
    static constexpr int kWildIds = 2;
    static constexpr int kIds = kFingers + kWildIds;
    /// The design sizes of the four screen shapes the pages lay themselves out for.
    static constexpr std::array<engine::Size, 4> kShapes = {
        engine::Size(1024.0f, 768.0f), engine::Size(960.0f, 640.0f), engine::Size(1136.0f, 640.0f),
        engine::Size(2048.0f, 976.0f)};

    /// `relayout` is the desktop host's: it lays the pages out again when a dragged window settles.
    MonkeyPlayer(TestStage& stage, engine::Application& app, app::PageRelayout& relayout, uint64_t seed,
                 bool trace)
        : m_stage(stage), m_app(app), m_relayout(relayout), m_random(seed), m_trace(trace) {}

    /// Sends `events` random events, stepping a frame every kEventsPerFrame of them.
    void play(int events) {
        for (int i = 0; i < events; ++i, ++m_event) {
            int roll = between(0, kTotalWeight - 1);
            if (m_parentAtGate) {
                answerGate();
            } else if (engine::Stage::sharedInstance().hasTextInputHandler() &&
                       chance(kTypingWhileEditingChance)) {
                type();
            } else if ((roll -= kTouchWeight) < 0) {
                sendTouch();
            } else if ((roll -= kBackWeight) < 0) {
                sendBack();
            } else if ((roll -= kBackgroundWeight) < 0) {
                tripToBackground();
            } else if ((roll -= kResizeWeight) < 0) {
                resize();
            } else if ((roll -= kClockWeight) < 0) {
                jumpClock();
            } else if ((roll -= kTypingWeight) < 0) {
                type();
            } else if ((roll -= kNetworkWeight) < 0) {
                switchNetwork();
            } else if (!tapGatedButton()) {
                sendTouch();
            }
            if (m_event % kEventsPerFrame == kEventsPerFrame - 1) stepFrame();
        }
    }

    /// Every finger still down leaves the glass.
    void liftFingers() {
        std::vector<int> down;
        for (int id = 0; id < kIds; ++id)
            if (m_fingers[id].down) down.push_back(id);
        if (!down.empty()) deliver(TouchPhase::Ended, down, false);
    }

    /// Lets go of the gate it was watching (the end of a run: nothing of the game stays held).
    void forgetGate() {
        m_gate.reset();
        m_parentAtGate = false;
    }

    int64_t framesStepped() const { return m_frames; }
    const std::map<std::string, int>& counts() const { return m_counts; }
    /// Frames stepped at each destination of kDestinations: how far the run got into the game.
    const std::map<std::string, int64_t>& destinationFrames() const { return m_destinationFrames; }

private:
    struct Finger {
        bool down = false;
        Vec2 at;
    };

    void sendTouch() {
        ++m_counts["touch"];
        if (chance(kWildTouchChance)) {
            sendWildTouch();
        } else if (chance(kAimedTapChance) && aimedTap()) {
            ++m_counts["aimed tap"];
        } else {
            sendConsistentTouch();
        }
    }

    /// A parent's turn at the gate just opened: the fingers on the glass let go, a quiet wait, then
    /// the right keys in order, one finger, a frame apart, as the tests answer it.
    void answerGate() {
        m_parentAtGate = false;
        const engine::RefPtr<KORVA_KidsControlPopUp> gate = m_gate;
        liftFingers();
        for (int wait = between(kParentShortestWait, kParentLongestWait); wait > 0; --wait) stepFrame();
        if (gate->getParent() == nullptr || gate->isLocked() || gate->getUnlocked()) return;
        ++m_counts["gate answered"];
        trace("a parent answers the gate");
        for (const int number : gate->getAnswer()) {
            if (gate->getParent() == nullptr) break;
            m_fingers[0].at = gateKeyOnScreen(gate.get(), number);
            deliver(TouchPhase::Began, {0}, false);
            deliver(TouchPhase::Ended, {0}, false);
            stepFrame();
        }
    }

    /// A tap on the middle of a touchable thing on screen, chosen at random: blind taps would hardly
    /// ever find the small corner buttons, a panel's buttons or a gate's answers. With a panel open,
    /// the things on the one drawn last (the others wait behind its veil). Some are deliberate: the
    /// other fingers leave the glass first, as a button that takes one finger wants. False when no
    /// finger is free or nothing touchable shows.
    bool aimedTap() {
        if (chance(kDeliberateTapChance)) liftFingers();
        std::vector<int> up;
        for (int id = 0; id < kFingers; ++id)
            if (!m_fingers[id].down) up.push_back(id);
        std::vector<Vec2> targets;
        if (const engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene()) {
            const engine::Node* panel = topPanel(*scene);
            collectTargets(panel != nullptr ? *panel : *scene, targets);
        }
        if (up.empty() || targets.empty()) return false;
        const int id = up[between(0, static_cast<int>(up.size()) - 1)];
        m_fingers[id].at = targets[between(0, static_cast<int>(targets.size()) - 1)];
        deliver(TouchPhase::Began, {id}, false);
        deliver(TouchPhase::Ended, {id}, false);
        return true;
    }

    /// A parent's errand: a tap, the other fingers lifted first, on a gated button standing still on
    /// screen. False when the screen takes no input (a page still coming in) or none shows.
    bool tapGatedButton() {
        if (!engine::Stage::sharedInstance().getEventDispatcher().isEnabled()) return false;
        std::vector<Vec2> targets;
        if (const engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene()) {
            const engine::Node* panel = topPanel(*scene);
            collectTargets(panel != nullptr ? *panel : *scene, targets, true);
        }
        if (targets.empty()) return false;
        liftFingers();
        ++m_counts["gated tap"];
        m_fingers[0].at = targets[between(0, static_cast<int>(targets.size()) - 1)];
        trace("a gated button");
        deliver(TouchPhase::Began, {0}, false);
        deliver(TouchPhase::Ended, {0}, false);
        return true;
    }

    /// The open panel found last in drawing order (a gate over a page's panel comes after it).
    static const engine::Node* topPanel(const engine::Node& node) {
        const engine::Node* found = nullptr;
        for (const engine::Node* child : node.getChildren()) {
            if (!child->isVisible()) continue;
            if (dynamic_cast<const KORVA_PanelLayer*>(child) != nullptr) found = child;
            if (const engine::Node* inner = topPanel(*child)) found = inner;
        }
        return found;
    }

    /// The middles, in window points, of every visible touch object under `node` (only the gated
    /// buttons standing still when `gatedOnly`) whose middle is inside the window: things still
    /// sliding in from outside are left for the blind taps.
    static void collectTargets(const engine::Node& node, std::vector<Vec2>& targets, bool gatedOnly = false) {
        const engine::Size& window = engine::Stage::sharedInstance().getWinSize();
        for (const engine::Node* child : node.getChildren()) {
            if (!child->isVisible()) continue;
            if (gatedOnly ? dynamic_cast<const KORVA_KidsControlButton2*>(child) != nullptr &&
                                child->getNumberOfRunningActions() == 0
                          : dynamic_cast<const KORVA_TouchObject*>(child) != nullptr) {
                const engine::Size& size = child->getContentSize();
                const Vec2 middle = child->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
                if (middle.x >= 0.0f && middle.y >= 0.0f && middle.x < window.width &&
                    middle.y < window.height)
                    targets.push_back(middle);
            }
            collectTargets(*child, targets, gatedOnly);
        }
    }

    /// What a working host sends: Began for fingers that are up, Moved, Ended or Cancelled for those down.
    void sendConsistentTouch() {
        std::vector<int> up;
        std::vector<int> down;
        for (int id = 0; id < kFingers; ++id) (m_fingers[id].down ? down : up).push_back(id);
        const bool begin = down.empty() || (!up.empty() && chance(0.3));
        if (begin) {
            deliver(TouchPhase::Began, some(up), true);
            return;
        }
        const int roll = between(0, 99);
        const TouchPhase phase = roll < 65   ? TouchPhase::Moved
                                 : roll < 95 ? TouchPhase::Ended
                                             : TouchPhase::Cancelled;
        deliver(phase, some(down), phase == TouchPhase::Moved);
    }

    /// Any phase for any ids, the unknown ones included.
    void sendWildTouch() {
        static constexpr std::array<TouchPhase, 4> kPhases = {TouchPhase::Began, TouchPhase::Moved,
                                                              TouchPhase::Ended, TouchPhase::Cancelled};
        const TouchPhase phase = kPhases[between(0, 3)];
        std::vector<engine::TouchPoint> points(between(1, kFingers));
        for (auto& point : points) {
            point.id = between(0, kIds - 1);
            point.location = randomPlace();
        }
        trace("wild touch phase %d, %zu fingers", static_cast<int>(phase), points.size());
        engine::Stage::sharedInstance().getEventDispatcher().handleTouches(phase, points);
        for (const auto& point : points) {
            Finger& finger = m_fingers[point.id];
            finger.at = point.location;
            if (phase == TouchPhase::Began) finger.down = true;
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) finger.down = false;
        }
    }

    void sendBack() {
        ++m_counts["back"];
        trace("back key");
        m_stage.pressKey(engine::KeyCode::Back);
    }

    /// The app goes to the background and comes back, as a phone call or the home button makes it. The
    /// system cancels the fingers on the way out; frames stop while away and time may pass.
    void tripToBackground() {
        ++m_counts["background"];
        trace("background");
        std::vector<int> down;
        for (int id = 0; id < kIds; ++id)
            if (m_fingers[id].down) down.push_back(id);
        if (!down.empty()) deliver(TouchPhase::Cancelled, down, false);
        m_app.applicationDidEnterBackground();
        for (int i = between(0, 3); i > 0; --i) stepFrame();
        if (chance(0.5)) m_stage.clock().advanceMinutes(between(1, 3000));
        trace("foreground");
        m_app.applicationWillEnterForeground();
    }

    /// A new window shape, landscape or portrait, by one of the ways a device gets one: the desktop
    /// window is dragged (the page is scaled to cover it) and maybe let go (the page is laid out again
    /// when it can be), or the design size changes (the bridge's orientation swap).
    void resize() {
        ++m_counts["resize"];
        const engine::Size& shape = kShapes[between(0, static_cast<int>(kShapes.size()) - 1)];
        const bool portrait = chance(kPortraitChance);
        const int width = static_cast<int>(portrait ? shape.height : shape.width);
        const int height = static_cast<int>(portrait ? shape.width : shape.height);
        const int way = between(0, 2);
        trace("%s %dx%d",
              way == 0   ? "window dragged to"
              : way == 1 ? "window settled at"
                         : "design size",
              width, height);
        if (way == 0) {
            app::PageRelayout::follow(width, height);
        } else if (way == 1) {
            m_relayout.apply(width, height);
        } else {
            engine::Stage::sharedInstance().setDesignResolutionSize(static_cast<float>(width),
                                                                    static_cast<float>(height));
        }
    }

    /// Typed text, Backspace or Enter, as the host passes them on; only an open edit box listens.
    void type() {
        ++m_counts["typing"];
        if (engine::Stage::sharedInstance().hasTextInputHandler()) ++m_counts["typing into a box"];
        const int roll = between(0, 9);
        if (roll < 6) {
            const std::string& text = kTypedTexts[between(0, static_cast<int>(kTypedTexts.size()) - 1)];
            trace("typed %zu bytes", text.size());
            engine::Stage::sharedInstance().handleTextInput(text);
        } else {
            const engine::KeyCode key = roll < 9 ? engine::KeyCode::Backspace : engine::KeyCode::Enter;
            trace("key %s", key == engine::KeyCode::Enter ? "Enter" : "Backspace");
            m_stage.pressKey(key);
        }
    }

    /// The device goes off line or comes back: the menu's tiles and the info panel read it each time.
    /// The content server stays a loopback port that refuses, so no request leaves the machine.
    void switchNetwork() {
        ++m_counts["network"];
        KORVA_Bridge& bridge = *KORVA_Bridge::sharedBridge();
        const int status = bridge.getConnectionStatus() != 0 ? 0 : 1;
        trace("%s", status != 0 ? "online" : "offline");
        bridge.setConnectionStatus(status);
    }

    void jumpClock() {
        ++m_counts["clock"];
        const int minutes = kClockJumps[between(0, static_cast<int>(kClockJumps.size()) - 1)];
        trace("clock %+d min", minutes);
        m_stage.clock().advanceMinutes(minutes);
    }

    /// One frame; now and then a long one, as when the device stalls (a hitch hands the game a large dt).
    void stepFrame() {
        const bool hitch = chance(kHitchChance);
        if (hitch) trace("hitch");
        m_stage.step(1, hitch ? uniform(kShortestHitch, kLongestHitch) : TestStage::kFrameDt);
        ++m_frames;
        const engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
        if (scene == nullptr) return;
        for (const Destination& destination : kDestinations)
            if (destination.shows(*scene)) ++m_destinationFrames[destination.name];
        watchGate(*scene);
    }

    /// Keeps hold of the gate on screen, if any, and decides when a new one opens whether a parent
    /// will answer it.
    void watchGate(const engine::Scene& scene) {
        const engine::Node* shown = findTagged(scene, KORVA_KidsControlButton2::kGateTag);
        auto* gate = const_cast<KORVA_KidsControlPopUp*>(dynamic_cast<const KORVA_KidsControlPopUp*>(shown));
        if (gate == m_gate.get()) return;
        m_gate = gate;
        m_parentAtGate = gate != nullptr && !gate->isLocked() && chance(kParentAtGateChance);
        if (gate != nullptr)
            trace("a gate opens (%s, %s)", gate->isLocked() ? "locked" : "open",
                  m_parentAtGate ? "a parent answers it" : "left to the taps");
    }

    /// A random non-empty subset of `ids`.
    std::vector<int> some(std::vector<int> ids) {
        std::shuffle(ids.begin(), ids.end(), m_random);
        ids.resize(between(1, static_cast<int>(ids.size())));
        return ids;
    }

    Vec2 randomPlace() {
        const engine::Size& size = engine::Stage::sharedInstance().getWinSize();
        return Vec2(uniform(-kOverhang, 1.0f + kOverhang) * size.width,
                    uniform(-kOverhang, 1.0f + kOverhang) * size.height);
    }

    Vec2 dragFrom(const Vec2& at) {
        const engine::Size& size = engine::Stage::sharedInstance().getWinSize();
        const float step = kDragStep * std::max(size.width, size.height);
        return Vec2(at.x + uniform(-step, step), at.y + uniform(-step, step));
    }

    void deliver(TouchPhase phase, const std::vector<int>& ids, bool moveFingers) {
        std::vector<engine::TouchPoint> points;
        for (const int id : ids) {
            Finger& finger = m_fingers[id];
            if (moveFingers)
                finger.at =
                    (phase == TouchPhase::Moved && chance(kDragChance)) ? dragFrom(finger.at) : randomPlace();
            finger.down = phase == TouchPhase::Began || phase == TouchPhase::Moved;
            engine::TouchPoint point;
            point.id = id;
            point.location = finger.at;
            points.push_back(point);
        }
        trace("touch phase %d, %zu fingers, first at (%.0f, %.0f)", static_cast<int>(phase), points.size(),
              points.front().location.x, points.front().location.y);
        engine::Stage::sharedInstance().getEventDispatcher().handleTouches(phase, points);
    }

    float uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(m_random);
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    void trace(const char* format, ...) const __attribute__((format(printf, 2, 3))) {
        if (!m_trace) return;
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        report("#%lld frame %lld: %s", static_cast<long long>(m_event), static_cast<long long>(m_frames),
               line);
    }

    TestStage& m_stage;
    engine::Application& m_app;
    app::PageRelayout& m_relayout;
    std::mt19937_64 m_random;
    bool m_trace = false;
    std::array<Finger, kIds> m_fingers;
    int64_t m_event = 0;
    int64_t m_frames = 0;
    std::map<std::string, int> m_counts;
    std::map<std::string, int64_t> m_destinationFrames;
    engine::RefPtr<KORVA_KidsControlPopUp> m_gate;
    bool m_parentAtGate = false;  ///< a parent answers m_gate at the next event
};

class MonkeyTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameManager::installPageBuilders();
        fillPromotionCaches();
        // The sign-up reaches a loopback newsletter service that knows the account.
        ASSERT_TRUE(m_newsletter.ok()) << "python3 or openssl missing";
        m_newsletter.begin();
        KORVA_NewsletterProvider::setInstance(KORVA_MailChimpProvider::create(m_newsletter.account()));
        // On line the game asks the content server again: a loopback port that refuses it.
        KORVA_AdvManager::TestEndpoint endpoint;
        endpoint.baseUrl = FaultServers::refusedBase();
        endpoint.timeoutSeconds = 1;
        KORVA_AdvManager::sharedInstance()->setTestEndpoint(endpoint);
        KORVA_Bridge::sharedBridge()->setConnectionStatus(1);
    }
    void TearDown() override {
        // The page builders the relayout installed point at it: give them back to the game.
        GameManager::installPageBuilders();
        KORVA_Bridge::sharedBridge()->setConnectionStatus(0);
        KORVA_NewsletterProvider::setInstance(nullptr);
        m_newsletter.end();
        KORVA_AdvManager::sharedInstance()->setTestEndpoint({});
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        engine::Stage::sharedInstance().setFrameSize(stage().width(), stage().height());
        SceneTest::TearDown();
    }

    /// The promotion caches as a device that has been online once has them, so the pop-ups have banners
    /// and apps to show. The run itself is offline: no answer arrives at a moment the seed does not decide.
    void fillPromotionCaches() {
        FaultServers servers;
        ASSERT_TRUE(servers.ok()) << "python3 or openssl missing";
        serveGoodLists(servers, 1);
        KORVA_AdvManager& manager = *KORVA_AdvManager::sharedInstance();
        manager.resetForTesting();
        pointAt(servers, servers.base("ok"), kListTimeoutSeconds);
        const std::map<std::string, int> before = answers();
        askForEveryList();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kListTimeoutSeconds);
        while (!answeredSince(before) && std::chrono::steady_clock::now() < deadline) {
            stage().step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        manager.startUpdateBanner();
        while (manager.isFetchingPictures() && std::chrono::steady_clock::now() < deadline) {
            stage().step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pointAt(servers, "", 0);
        ASSERT_TRUE(manager.checkAdvImagesAndSetUDEF()) << "the promotion caches did not fill";
        ASSERT_TRUE(manager.checkStoreImagesAndSetUDEF());
    }

    /// Lets go of the screen and waits until every animation has ended (and a sign-up's answer came).
    void settle(MonkeyPlayer& monkey) {
        monkey.liftFingers();
        monkey.forgetGate();
        stage().step(kSettleFrames);
    }

    /// Sign-ups that reached the newsletter service.
    size_t signUpsAtTheService() {
        size_t count = 0;
        for (const auto& request : m_newsletter.server().requests())
            if (request.path.find("/members") != std::string::npos) ++count;
        return count;
    }

    /// Engine objects alive once the game's scene is gone and the caches let go of what no one uses.
    int64_t liveObjectsWithoutAScene() {
        stage().runScene(engine::Scene::create());
        stage().step(2);
        engine::Stage::sharedInstance().getSpriteFrameCache().removeAllSpriteFrames();
        engine::Stage::sharedInstance().getTextureCache().removeUnusedTextures();
        engine::AutoreleasePool::sharedInstance().drain();
        return engine::Ref::liveObjectCount();
    }

    /// The settings file reads back whole and holds what the game last set: every write was flushed.
    static void expectSettingsFileValid() {
        const std::vector<uint8_t> bytes =
            engine::FileUtils::sharedInstance().getDataFromFile(KeyValueStore::defaultFilePath());
        KeyValueStore disk("");
        ASSERT_EQ(disk.decode(bytes), KeyValueStore::DecodeResult::Ok) << "settings file damaged";
        EXPECT_EQ(disk.encode(), KeyValueStore::sharedInstance().encode())
            << "a setting was changed but not flushed";
    }

    /// Every painting the run kept (on a page change, on a trip to the background) is a whole PNG,
    /// none was half-written and none was found damaged.
    static void expectKeptPaintingsValid() {
        const std::string folder = engine::FileUtils::sharedInstance().getWritablePath();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            const std::string extension = entry.path().extension().string();
            EXPECT_NE(extension, ".tmp") << name << " was left half-written";
            EXPECT_NE(extension, KORVA_KeptPainting::kDamagedSuffix) << name << ": a kept file was damaged";
            if (extension != ".png" || !entry.is_regular_file()) continue;
            engine::Image image;
            EXPECT_TRUE(image.initWithImageFile(entry.path().string())) << name << " does not decode";
        }
    }

    app::PageRelayout m_relayout;
    newsletter_test::NewsletterTestService m_newsletter;
};

}  // namespace

TEST_F(MonkeyTest, TheGameSurvivesALongRunOfRandomInput) {
    const uint64_t seed = environmentNumber("MOONFABLE_MONKEY_SEED", kDefaultSeed);
    const auto events = static_cast<int>(environmentNumber("MOONFABLE_MONKEY_EVENTS", kDefaultEvents));
    const bool trace = environmentNumber("MOONFABLE_MONKEY_TRACE", 0) != 0;
    report("seed %llu, %d events, a frame every %d (replay: MOONFABLE_MONKEY_SEED=%llu)",
           static_cast<unsigned long long>(seed), events, kEventsPerFrame,
           static_cast<unsigned long long>(seed));
    // The game's own dice (piece scatter, balloon colours) follow the seed too.
    std::srand(static_cast<unsigned>(seed));

    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    m_relayout.install();  // as the desktop host does once the game has launched
    MonkeyPlayer monkey(stage(), app, m_relayout, seed, trace);
    const int warmUp = static_cast<int>(events * kWarmUpShare);

    const auto start = std::chrono::steady_clock::now();
    monkey.play(warmUp);
    const auto warmUpEnd = std::chrono::steady_clock::now();
    settle(monkey);
    const int64_t liveAfterWarmUp = liveObjectsWithoutAScene();
    stage().runScene(GameManager::sharedInstance()->getScene(SceneMainMenu, true));

    const auto restart = std::chrono::steady_clock::now();
    monkey.play(events - warmUp);
    const auto end = std::chrono::steady_clock::now();
    settle(monkey);

    const double seconds = std::chrono::duration<double>((warmUpEnd - start) + (end - restart)).count();
    std::string kinds;
    for (const auto& [kind, count] : monkey.counts()) kinds += " " + kind + " " + std::to_string(count);
    std::string places;
    for (const Destination& destination : kDestinations) {
        const auto found = monkey.destinationFrames().find(destination.name);
        const int64_t frames = found == monkey.destinationFrames().end() ? 0 : found->second;
        places += std::string(" ") + destination.name + " " + std::to_string(frames);
    }
    const size_t signUps = signUpsAtTheService();
    report("frames at each destination:%s; requests at the newsletter service: %zu", places.c_str(), signUps);
    report("%d events and %lld frames in %.1f s: %.0f events/s (%.0f frames/s);%s", events,
           static_cast<long long>(monkey.framesStepped()), seconds, seconds > 0.0 ? events / seconds : 0.0,
           seconds > 0.0 ? monkey.framesStepped() / seconds : 0.0, kinds.c_str());

    EXPECT_TRUE(engine::Stage::sharedInstance().getEventDispatcher().isEnabled())
        << "input still blocked after " << kSettleFrames << " quiet frames";
    EXPECT_NE(engine::Stage::sharedInstance().getRunningScene(), nullptr);
    expectSettingsFileValid();
    expectKeptPaintingsValid();
    const int64_t liveAtEnd = liveObjectsWithoutAScene();
    report("live engine objects without a scene: %lld after the warm-up, %lld at the end",
           static_cast<long long>(liveAfterWarmUp), static_cast<long long>(liveAtEnd));
    EXPECT_LE(liveAtEnd, liveAfterWarmUp + kLiveObjectSlack)
        << "engine objects pile up as the game is played";
}
