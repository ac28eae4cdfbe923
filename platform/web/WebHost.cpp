/** @file WebHost.cpp WebGL context, canvas sizing, touch, mouse and key mapping, the animation-frame loop. */
#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/HostInput.h"
#include "engine/stage/Application.h"
#include "engine/stage/Stage.h"

namespace platform {
namespace {
constexpr const char* kTag = "host";
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr int kLeftButton = 0;
// What one notch of a mouse wheel reports in each of the browser's units (Chromium, Firefox).
constexpr double kPixelsPerNotch = 100.0;
constexpr double kLinesPerNotch = 3.0;
constexpr double kPagesPerNotch = 0.5;

/// The one host of the page: the browser's event callbacks reach it through their user data, and the
/// page's back gesture through moonfable_back().
WebHost* g_host = nullptr;

/// The key as the shared translation names it, from the page's name for it (the layout's own
/// letters, capital with Shift).
engine::HostKey hostKeyFor(const char* key) {
    struct Name {
        const char* name;
        engine::HostKey key;
    };
    static const Name kNames[] = {
        {"Escape", engine::HostKey::Escape},
        {"GoBack", engine::HostKey::Back},
        {"BrowserBack", engine::HostKey::Back},
        {"Enter", engine::HostKey::Enter},
        {"Backspace", engine::HostKey::Backspace},
        {"z", engine::HostKey::Z},
        {"Z", engine::HostKey::Z},
        {"y", engine::HostKey::Y},
        {"Y", engine::HostKey::Y},
        {"Control", engine::HostKey::Control},
        {"Shift", engine::HostKey::Shift},
    };
    for (const Name& each : kNames) {
        if (std::strcmp(key, each.name) == 0) return each.key;
    }
    return engine::HostKey::Other;
}

engine::HostModifiers modifiersOf(const EmscriptenKeyboardEvent& event) {
    engine::HostModifiers modifiers;
    modifiers.control = event.ctrlKey != 0;
    modifiers.shift = event.shiftKey != 0;
    modifiers.alt = event.altKey != 0;
    modifiers.command = event.metaKey != 0;
    return modifiers;
}

// clang-format off
EM_JS(void, moonfable_text_field_start, (double left, double top, double width, double height, const char* text,
                                         int maxLength, int mode, int flag, int returnType), {
    Module.moonfableTextField.start(left, top, width, height, UTF8ToString(text), maxLength, mode, flag, returnType);
});

EM_JS(void, moonfable_text_field_stop, (), {
    Module.moonfableTextField.stop();
});
// clang-format on

/// A key that types one character (not "Shift", "ArrowLeft" and the like): its UTF-8 is one code point.
bool typesText(const EmscriptenKeyboardEvent& event) {
    // With a modifier held the key is a shortcut, not typing.
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    const size_t length = std::strlen(event.key);
    if (length == 0 || length > 4) return false;
    const unsigned char first = static_cast<unsigned char>(event.key[0]);
    if (first < 0x20 || first == 0x7f) return false;
    // The first byte tells how long one UTF-8 code point is. "é" starts with 0xC3, expects 2 bytes
    // and has 2, so it types; "Tab" starts with an ASCII letter, expects 1 and has 3, so it is a
    // key name.
    const size_t expected = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    return length == expected;
}
}  // namespace

/// The browser's callbacks, kept out of the header: they need html5.h's types.
struct WebHostEvents {
    static EM_BOOL resized(int, const EmscriptenUiEvent*, void* data) {
        static_cast<WebHost*>(data)->fitCanvas(false);
        return EM_FALSE;
    }
    static EM_BOOL touched(int type, const EmscriptenTouchEvent* event, void* data) {
        static_cast<WebHost*>(data)->touches(type, event->numTouches, event->touches);
        return EM_TRUE;  // no page scroll, zoom or imitation mouse events behind the fingers
    }
    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* event, void* data) {
        WebHost& host = *static_cast<WebHost*>(data);
        const engine::Vec2 point = host.cssToPoint(event->targetX, event->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return host.m_input.pointerMoved(point) ? EM_TRUE : EM_FALSE;
        if (event->button != kLeftButton) return EM_FALSE;
        const bool handled = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? host.m_input.pointerPressed(point)
                                                                : host.m_input.pointerReleased(point);
        return handled ? EM_TRUE : EM_FALSE;
    }
    static EM_BOOL wheel(int, const EmscriptenWheelEvent* event, void* data) {
        // The browser counts in pixels, lines or pages, y growing downwards; the game in notches
        // of the wheel, y towards the top.
        const double perNotch = event->deltaMode == DOM_DELTA_PIXEL  ? kPixelsPerNotch
                                : event->deltaMode == DOM_DELTA_LINE ? kLinesPerNotch
                                                                     : kPagesPerNotch;
        const engine::Vec2 notches(static_cast<float>(event->deltaX / perNotch),
                                   static_cast<float>(-event->deltaY / perNotch));
        const engine::Vec2 at =
            static_cast<WebHost*>(data)->cssToPoint(event->mouse.targetX, event->mouse.targetY);
        engine::Stage::sharedInstance().getEventDispatcher().handleScroll(at, notches);
        return EM_TRUE;  // the page itself never scrolls under the game
    }
    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* event, void* data) {
        if (event->repeat) return EM_FALSE;
        engine::HostInput& input = static_cast<WebHost*>(data)->m_input;
        const engine::HostKey key = hostKeyFor(event->key);
        // What the game takes is kept from the browser (its own undo, a back navigation).
        if (type == EMSCRIPTEN_EVENT_KEYDOWN ? input.keyPressed(key, modifiersOf(*event))
                                             : input.keyReleased(key))
            return EM_TRUE;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && typesText(*event)) {
            engine::Stage::sharedInstance().handleTextInput(event->key);
        }
        return EM_FALSE;  // the browser's own keys (reload, zoom, tabs) keep working
    }
};

bool WebHost::open(const std::string& selector) {
    m_selector = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;  // the magic brush keeps to its region through the stencil
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
        ENGINE_LOG_ERROR(kTag, "no WebGL 1 context on %s (%d)", selector.c_str(), static_cast<int>(context));
        return false;
    }
    emscripten_webgl_make_context_current(context);
    fitCanvas(false);
    if (!engine::Stage::sharedInstance().initSurface(m_pixelWidth, m_pixelHeight)) return false;
    if (m_cssWidth > 0.0)
        engine::Stage::sharedInstance().setFramePixelsPerDip(static_cast<float>(m_pixelWidth / m_cssWidth));
    g_host = this;

    const char* canvas = m_selector.c_str();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebHostEvents::resized);
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, WebHostEvents::touched);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, WebHostEvents::touched);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, WebHostEvents::touched);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, WebHostEvents::touched);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, WebHostEvents::mouse);
    // Moves and the release anywhere on the page: a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, WebHostEvents::mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, WebHostEvents::mouse);
    emscripten_set_wheel_callback(canvas, this, EM_FALSE, WebHostEvents::wheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebHostEvents::key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, WebHostEvents::key);
    engine::Stage::sharedInstance().setTextInputHost(
        [this](const engine::TextInputField& field) { startTextField(field); },
        [] { moonfable_text_field_stop(); });
    ENGINE_LOG_INFO(kTag, "canvas %dx%d pixels (%.0fx%.0f CSS), %s", m_pixelWidth, m_pixelHeight, m_cssWidth,
                    m_cssHeight, engine::Stage::sharedInstance().getRenderer().describeContext().c_str());
    return true;
}

// Keeps a pointer to `app` without owning it, and the visibility callback uses it later, so the
// application must live as long as the page runs. After a failed launch the pointer is cleared and
// no background or foreground call reaches it.
bool WebHost::launch(engine::Application& app) {
    m_app = &app;
    if (!app.applicationDidFinishLaunching()) {
        ENGINE_LOG_ERROR(kTag, "the application did not launch");
        m_app = nullptr;
        return false;
    }
    return true;
}

void WebHost::startLoop() {
    // Starts the clock here, so the first frame's step does not include the time spent on opening
    // and launching.
    m_lastFrame = emscripten_get_now();
    // 0: the browser's own frame rate (animation frames); false: main returns and the page runs on.
    emscripten_set_main_loop_arg(&WebHost::frame, this, 0, EM_FALSE);
}

void WebHost::frame(void* host) {
    static_cast<WebHost*>(host)->drawFrame();
}

void WebHost::drawFrame() {
    const double now = emscripten_get_now();
    // Done before drawing, so the frame that follows already has the settled size.
    if (engine::Stage::sharedInstance().takeSettledResize()) fitCanvas(true);
    // Steps are kept between 0 and 0.1 s: 16 ms passes as 0.016, a two-second stall as 0.1, and a
    // clock that went backwards as 0.
    const double dt = std::min(kMaxFrameSeconds, std::max(0.0, (now - m_lastFrame) / kMillisecondsPerSecond));
    m_lastFrame = now;
    engine::Stage::sharedInstance().drawFrame(static_cast<float>(dt));
}

void WebHost::fitCanvas(bool settled) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(m_selector.c_str(), &cssWidth, &cssHeight);
    if (cssWidth <= 0.0 || cssHeight <= 0.0) return;
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const int pixelWidth = static_cast<int>(std::lround(cssWidth * ratio));
    const int pixelHeight = static_cast<int>(std::lround(cssHeight * ratio));
    m_cssWidth = cssWidth;
    m_cssHeight = cssHeight;
    if (!settled && pixelWidth == m_pixelWidth && pixelHeight == m_pixelHeight) return;
    if (pixelWidth != m_pixelWidth || pixelHeight != m_pixelHeight) {
        emscripten_set_canvas_element_size(m_selector.c_str(), pixelWidth, pixelHeight);
        m_pixelWidth = pixelWidth;
        m_pixelHeight = pixelHeight;
    }
    if (!engine::Stage::sharedInstance().hasSurface()) return;
    // Pages size what a finger taps in CSS pixels, whatever the screen's density.
    engine::Stage::sharedInstance().setFramePixelsPerDip(static_cast<float>(m_pixelWidth / cssWidth));
    engine::Stage::sharedInstance().frameResized(m_pixelWidth, m_pixelHeight, settled);
}

engine::Vec2 WebHost::cssToPoint(double x, double y) const {
    // Before the first measurement there is nothing to divide by, so the scale falls back to 1.
    const double scaleX = m_cssWidth > 0.0 ? m_pixelWidth / m_cssWidth : 1.0;
    const double scaleY = m_cssHeight > 0.0 ? m_pixelHeight / m_cssHeight : 1.0;
    return engine::Stage::sharedInstance().convertFramePixelToPoint(
        engine::Vec2(static_cast<float>(x * scaleX), static_cast<float>(y * scaleY)));
}

engine::Vec2 WebHost::pointToCss(const engine::Vec2& point) const {
    // The inverse of cssToPoint, probed at two corners: the stage's mapping is a scale and an offset.
    const engine::Vec2 origin = cssToPoint(0.0, 0.0);
    // The corners also carry the flip of y. If they map to (0, 640) and (960, 0), the point (240,
    // 480) gives 240/960 and -160/-640, a quarter of the canvas from the left and from the top.
    const engine::Vec2 far = cssToPoint(m_cssWidth, m_cssHeight);
    const float spanX = far.x - origin.x;
    const float spanY = far.y - origin.y;
    const float x = spanX != 0.0f ? (point.x - origin.x) / spanX * static_cast<float>(m_cssWidth) : 0.0f;
    const float y = spanY != 0.0f ? (point.y - origin.y) / spanY * static_cast<float>(m_cssHeight) : 0.0f;
    return engine::Vec2(x, y);
}

// Translates the browser's touch identifier into a small engine id. Just a touch that begins may
// allocate one; other phases of an unknown touch get -1, which the caller skips.
int WebHost::fingerFor(long identifier, bool allocate) {
    const auto found = m_fingers.find(identifier);
    if (found != m_fingers.end()) return found->second;
    if (!allocate) return -1;
    // The smallest free id: the first finger down is 0, like the mouse.
    int id = 0;
    // Ids are reused: with fingers 0 and 1 down and 0 lifted, the next finger becomes 0 again
    // while the other stays 1.
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& each) { return each.second == id; })) {
        ++id;
    }
    m_fingers.emplace(identifier, id);
    return id;
}

// Sends the changed fingers of one browser event to the stage in a single call. `points` is
// untyped so that the header needs no html5.h; it must point to `count` EmscriptenTouchPoint
// values.
void WebHost::touches(int type, int count, const void* points) {
    const auto* touch = static_cast<const EmscriptenTouchPoint*>(points);
    engine::TouchPhase phase = engine::TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        phase = engine::TouchPhase::Began;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        phase = engine::TouchPhase::Ended;
    else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        phase = engine::TouchPhase::Cancelled;
    std::vector<engine::TouchPoint> changed;
    std::vector<long> lifted;
    for (int i = 0; i < count; ++i) {
        // The event also lists fingers that are resting on the screen unchanged; reporting them
        // would repeat their phase.
        if (!touch[i].isChanged) continue;
        const int id = fingerFor(touch[i].identifier, phase == engine::TouchPhase::Began);
        if (id < 0) continue;
        engine::TouchPoint finger;
        finger.id = id;
        finger.location = cssToPoint(touch[i].targetX, touch[i].targetY);
        changed.push_back(finger);
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled) {
            lifted.push_back(touch[i].identifier);
        }
    }
    // The ids are freed after the points were built, so a lifted finger is still reported under
    // the id it began with.
    for (const long identifier : lifted) m_fingers.erase(identifier);
    if (!changed.empty()) engine::Stage::sharedInstance().getEventDispatcher().handleTouches(phase, changed);
}

void WebHost::startTextField(const engine::TextInputField& field) {
    // The field's top-left and bottom-right corners: points are y up, the page's pixels y down.
    const engine::Rect& area = field.area;
    const engine::Vec2 topLeft = pointToCss(engine::Vec2(area.getMinX(), area.getMaxY()));
    const engine::Vec2 bottomRight = pointToCss(engine::Vec2(area.getMaxX(), area.getMinY()));
    moonfable_text_field_start(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
                               field.text.c_str(), field.maxLength, static_cast<int>(field.mode),
                               static_cast<int>(field.flag), static_cast<int>(field.returnType));
}

void WebHost::setPageShown(bool shown) {
    if (shown != m_hidden) return;
    m_hidden = !shown;
    if (m_visibilityHandler)
        m_visibilityHandler(shown);
    else if (m_app != nullptr && !shown)
        m_app->applicationDidEnterBackground();
    else if (m_app != nullptr)
        m_app->applicationWillEnterForeground();
    // The next frame's time starts now, not when the page was hidden; and it is drawn whole.
    m_lastFrame = emscripten_get_now();
    if (shown) engine::Stage::sharedInstance().requestRedraw();
}

// Sends the press and the release together, as a gesture has no separate moment for letting go.
void WebHost::pressBack() {
    engine::EventDispatcher& events = engine::Stage::sharedInstance().getEventDispatcher();
    events.handleKey(engine::KeyCode::Back, true);
    events.handleKey(engine::KeyCode::Back, false);
}

}  // namespace platform

/// The page's text field over the game's: it now reads `text` (typed, pasted or composed).
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_text_replaced(const char* text) {
    if (text != nullptr) engine::Stage::sharedInstance().handleTextReplaced(text);
}

/// Enter in the page's text field: the game's Enter key.
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_text_enter() {
    // Down and up in a row, so the game sees a complete key stroke as from a keyboard.
    engine::EventDispatcher& events = engine::Stage::sharedInstance().getEventDispatcher();
    events.handleKey(engine::KeyCode::Enter, true);
    events.handleKey(engine::KeyCode::Enter, false);
}

/// The page's text field lost the focus by itself: its keyboard closed.
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_text_dismissed() {
    engine::Stage::sharedInstance().handleTextInputDismissed();
}

/// The page is going out of sight or away (hidden, frozen, unloaded, closed): storage.js calls this
/// first, so whatever the game writes now is in the folder it syncs straight after.
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_page_leaving() {
    if (platform::g_host != nullptr) platform::g_host->setPageShown(false);
}

/// The page shows again (visible, resumed, back from the browser's page cache).
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_page_back() {
    if (platform::g_host != nullptr) platform::g_host->setPageShown(true);
}

/// The page's back gesture (history popstate) calls this.
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_back() {
    // The page may report a back gesture before open() has succeeded; there is no host then and
    // the call does nothing.
    if (platform::g_host != nullptr) platform::g_host->pressBack();
}
