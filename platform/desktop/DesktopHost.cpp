/** @file DesktopHost.cpp SDL window, EGL context, input mapping and the frame loop. */
#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/HostInput.h"
#include "engine/render/Image.h"
#include "engine/stage/Application.h"
#include "engine/stage/Stage.h"
#include "platform/desktop/WindowPlacement.h"

#if defined(__SANITIZE_ADDRESS__)
#define MOONFABLE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__. The test is
// nested because a compiler without __has_feature could not parse the call form in the outer
// condition.
#define MOONFABLE_LEAK_CHECK 1
#endif
#endif
#ifdef MOONFABLE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {
constexpr const char* kTag = "host";

/// Sanitizer builds only: destroying the last GL window terminates EGL, which unloads the GL driver,
/// and what the driver keeps until then can no longer be told apart from our own leaks. So the leak
/// check that would run at exit runs before that instead, once, while the driver is still loaded.
void checkLeaksBeforeTheDriverUnloads() {
#ifdef MOONFABLE_LEAK_CHECK
    // When leaks are found this call reports them and, with the sanitizer's default settings, ends
    // the process here, so nothing after it in close() runs.
    __lsan_do_leak_check();
#endif
}
/// How long a minimised window sleeps between event checks, in milliseconds: no frames are due.
constexpr int kBackgroundWaitMs = 100;

/// The key as the shared translation names it; the layout's own letters, so Z is where the keyboard
/// says it is.
engine::HostKey hostKeyFor(SDL_Keycode key) {
    // Left and right variants of a modifier and both Enter keys fold into one value, so the
    // receiver cannot tell them apart. A key without a case still goes on, as Other, rather than
    // being dropped.
    switch (key) {
        case SDLK_ESCAPE:
            return engine::HostKey::Escape;
        case SDLK_AC_BACK:
            return engine::HostKey::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::HostKey::Enter;
        case SDLK_BACKSPACE:
            return engine::HostKey::Backspace;
        case SDLK_z:
            return engine::HostKey::Z;
        case SDLK_y:
            return engine::HostKey::Y;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return engine::HostKey::Control;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return engine::HostKey::Shift;
        default:
            return engine::HostKey::Other;
    }
}

// Each KMOD_ mask used here covers the left and the right key, so a non-zero AND means at least
// one of the two is held. Comparing with the mask itself would demand both at once.
engine::HostModifiers modifiersOf(Uint16 held) {
    engine::HostModifiers modifiers;
    modifiers.control = (held & KMOD_CTRL) != 0;
    modifiers.shift = (held & KMOD_SHIFT) != 0;
    modifiers.alt = (held & KMOD_ALT) != 0;
    modifiers.command = (held & KMOD_GUI) != 0;
    return modifiers;
}

// SDL reads these attributes while it creates the window and the context, so they must be set
// before SDL_CreateWindow; a later change does not reach an existing window. The sizes are bits
// per channel.
void requestSurfaceAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}
}  // namespace

// Relies on close() being harmless to repeat, so a host that was closed by hand or never opened
// can be destroyed as well.
DesktopHost::~DesktopHost() {
    close();
}

// Brings the host up in a fixed order: environment variables, SDL, window and context, then the
// stage's surface and its callbacks. Each failure after SDL has started goes through close(),
// which undoes just the steps that were reached. Opening an already open host answers true and
// ignores the new config.
bool DesktopHost::open(const HostConfig& config) {
    if (m_window) return true;
    // A machine without a display server falls back to headless even if the config asked for a
    // window, so later code must test m_headless and not the config.
    m_headless = config.headless || !hasDisplay();
    m_realTime = config.realTime;
    // SDL picks its video driver during SDL_Init, so both variables have to be set before it. The
    // last argument differs on purpose: 1 replaces a driver chosen in the environment, while 0
    // below leaves an existing value alone.
    if (m_headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A GLES profile through GLX fails under virtual X servers; EGL works on real and virtual ones.
    setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ENGINE_LOG_ERROR(kTag, "SDL could not start: %s", SDL_GetError());
        return false;
    }
    // From here on close() has subsystems to shut down, even if no window ever appears.
    m_sdlStarted = true;
    if (!createWindow(config)) {
        close();
        return false;
    }
    // The surface is sized in drawable pixels, which can exceed the window's own coordinates on a
    // high-density screen. initSurface comes after createWindow because that is what leaves a GL
    // context current.
    int drawableW = 0;
    int drawableH = 0;
    SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
    if (!engine::Stage::sharedInstance().initSurface(drawableW, drawableH)) {
        close();
        return false;
    }
    // The lambda holds a bare pointer to this host, so the stage must let go of it before the host
    // dies; close() does that by setting a null overlay.
    engine::Stage::sharedInstance().setOverlay(
        [this](engine::Renderer& renderer) { m_overlay.queue(renderer); });
    updatePixelsPerDip();
    // SDL's text events flow only while a field is being edited, as an on-screen keyboard would.
    engine::Stage::sharedInstance().setTextInputHost(
        [](const engine::TextInputField&) { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); });
    ENGINE_LOG_INFO(kTag, "%s %dx%d on %s, %s", m_headless ? "headless" : "window", drawableW, drawableH,
                    SDL_GetCurrentVideoDriver(),
                    engine::Stage::sharedInstance().getRenderer().describeContext().c_str());
    return true;
}

// On failure this may leave m_window set without a context. It does not tidy up itself: open()
// calls close(), which handles either half.
bool DesktopHost::createWindow(const HostConfig& config) {
    requestSurfaceAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!m_headless) flags |= SDL_WINDOW_RESIZABLE;
    m_fullscreen = config.fullscreen && !m_headless;
    if (m_fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The centred position and the configured size are the fallback, kept for headless runs and
    // for a display whose usable area cannot be read.
    WindowRect placed{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                      config.width, config.height};
    SDL_Rect usable;
    if (!m_headless && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        placed = WindowPlacement::fitInto(WindowRect{usable.x, usable.y, usable.w, usable.h}, config.width,
                                          config.height);
    // Remembered even when starting in full screen, so that leaving it later has a window size to
    // return to.
    m_windowedSize = engine::Size(static_cast<float>(placed.width), static_cast<float>(placed.height));
    m_window = SDL_CreateWindow(config.title.c_str(), placed.x, placed.y, placed.width, placed.height, flags);
    if (!m_window) {
        ENGINE_LOG_ERROR(kTag, "window %dx%d could not open: %s", config.width, config.height,
                         SDL_GetError());
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        ENGINE_LOG_ERROR(kTag, "no GLES 2 context: %s", SDL_GetError());
        return false;
    }
    // The context has to be current before the swap interval is set, because that setting applies
    // to the current context.
    SDL_GL_MakeCurrent(m_window, m_context);
    if (!m_headless && !m_fullscreen) keepInsideTheDisplay();
    // Headless frames are stepped as fast as they render; a window waits for the display.
    SDL_GL_SetSwapInterval(m_headless ? 0 : 1);
    return true;
}

// Shrinks and moves the window so that it fits the usable area together with its frame. It runs
// after creation and again when the window is first shown, since the frame's size may not be known
// earlier. If the display's bounds cannot be read, the window stays as it is.
void DesktopHost::keepInsideTheDisplay() {
    // SDL answers a negative index when it cannot tell the display; the first display is used
    // then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    // The window manager's frame is outside the size we ask for but must fit on screen too.
    int top = 0, left = 0, bottom = 0, right = 0;
    // The borders start at zero, so a frame that cannot be measured counts as no frame.
    SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right);
    // This is the area left for the window's content. With a usable area of 1920x1040 at 0,0, a
    // top border of 30 and the other three of 2, it becomes 1916x1008 at 2,30.
    const WindowRect inside{usable.x + left, usable.y + top, usable.w - left - right,
                            usable.h - top - bottom};
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    const WindowRect placed = WindowPlacement::fitInto(inside, w, h);
    if (placed.width != w || placed.height != h) {
        ENGINE_LOG_INFO(kTag, "window %dx%d does not fit the display: %dx%d", w, h, placed.width,
                        placed.height);
        SDL_SetWindowSize(m_window, placed.width, placed.height);
        m_windowedSize = engine::Size(static_cast<float>(placed.width), static_cast<float>(placed.height));
    }
    SDL_SetWindowPosition(m_window, placed.x, placed.y);
}

// Answers false without a window, in a headless run, or when the image cannot be read or wrapped;
// the window then keeps the icon it had.
bool DesktopHost::setWindowIcon(const std::string& path) {
    if (!m_window || m_headless) return false;
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    if (path.empty() || !image->initWithImageFile(path)) {
        ENGINE_LOG_WARN(kTag, "no window icon: '%s' cannot be read", path.c_str());
        return false;
    }
    // The surface borrows the image's pixels instead of copying them, so the image must outlive
    // it; here the surface is freed before the image leaves scope. The pitch is four bytes per
    // pixel: a 64 pixel wide icon has rows of 256 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->getData()),
                                                              image->getWidth(), image->getHeight(), 32,
                                                              image->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        ENGINE_LOG_WARN(kTag, "no window icon: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(m_window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
    return true;
}

// Undoes open() in reverse and may be called at any stage of it, or twice: each block tests its
// own member and resets it. The order matters, because the stage gives up its surface while the
// context still exists, and the context goes before its window.
void DesktopHost::close() {
    if (m_window) checkLeaksBeforeTheDriverUnloads();
    if (m_context) {
        engine::Stage::sharedInstance().setOverlay(nullptr);
        engine::Stage::sharedInstance().shutdownSurface();
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_sdlStarted) {
        // Cleared before SDL's video part stops, so the stage no longer holds callbacks that call
        // into SDL.
        engine::Stage::sharedInstance().setTextInputHost(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_sdlStarted = false;
    }
}

// Keeps a plain pointer to the application, so the caller must keep it alive while the host runs.
// The pointer is what loop() requires and what receives the background and foreground calls; a
// failed launch clears it again.
bool DesktopHost::launch(engine::Application& app) {
    if (!m_window) return false;
    m_app = &app;
    if (!app.applicationDidFinishLaunching()) {
        ENGINE_LOG_ERROR(kTag, "the application did not launch");
        m_app = nullptr;
        return false;
    }
    return true;
}

// Advances the stage by exactly one animation interval, however long the frame really took. False
// means that the end was requested, in which case nothing was drawn.
bool DesktopHost::stepFixedFrame() {
    const auto start = Clock::now();
    if (!pumpEvents()) return false;
    const double interval = engine::Stage::sharedInstance().getAnimationInterval();
    drawAndShow(static_cast<float>(interval), "");
    // Sleeps off the rest of the interval, with event handling counted as time spent. At an
    // interval of 1/60 s (about 16.7 ms), a frame that took 5 ms sleeps about 11.7 ms; one that
    // overran does not sleep. Headless runs skip this unless real time was asked for.
    if (!m_headless || m_realTime) {
        const auto spent = Clock::now() - start;
        const auto budget = std::chrono::duration<double>(interval);
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    return true;
}

// Draws one frame and shows it, optionally saving a screenshot when the path is not empty. The
// result is false only when a requested screenshot failed; the frame is still swapped then. A
// pending resize is settled first so that this frame already has the final size.
bool DesktopHost::drawAndShow(float dt, const std::string& screenshotPath) {
    settlePendingResize();
    engine::Stage& stage = engine::Stage::sharedInstance();
    const auto start = Clock::now();
    stage.drawFrame(dt);
    // The time is taken before the screenshot and the swap, so the overlay's figure covers the
    // drawing alone and not the wait for the display.
    m_overlay.frameDrawn(std::chrono::duration<double>(Clock::now() - start).count(), stage.isFrameDrawn());
    const bool shot = !screenshotPath.empty();
    const bool saved = !shot || saveScreenshot(screenshotPath);
    // An unchanged frame drew nothing: the window keeps showing the last one.
    if (stage.isFrameDrawn() || shot) swapBuffers();
    return saved;
}

// Answers a process-style code: 0 after a normal end, 1 when launching, looping or saving the
// screenshot failed.
int DesktopHost::run(engine::Application& app, int frames, const std::string& screenshotPath) {
    if (!launch(app)) return 1;
    return loop(frames, screenshotPath);
}

// Runs until the end is requested or, when frames is above zero, until that many frames were
// drawn. The screenshot belongs to the last counted frame, so with frames at 0, or when the run is
// ended early, none is taken.
int DesktopHost::loop(int frames, const std::string& screenshotPath) {
    if (!m_window || !m_app) return 1;
    engine::Stage& stage = engine::Stage::sharedInstance();
    auto last = Clock::now();
    int drawn = 0;
    while (pumpEvents()) {
        if (m_minimised || stage.isPaused()) {
            SDL_Delay(kBackgroundWaitMs);
            // Moving the reference time along while idle keeps the pause out of the next frame's
            // step. Without it, a window minimised for a minute would hand the stage a step of
            // sixty seconds on return.
            last = Clock::now();
            continue;
        }
        // Read anew for each frame, so a change of the stage's interval takes effect on the next
        // one.
        const double interval = stage.getAnimationInterval();
        const auto now = Clock::now();
        // A counted headless run is a recording: every frame advances exactly one interval.
        const double dt =
            (frames > 0 && m_headless) ? interval : std::chrono::duration<double>(now - last).count();
        last = now;
        ++drawn;
        const bool lastFrame = frames > 0 && drawn >= frames;
        if (!drawAndShow(static_cast<float>(dt), lastFrame ? screenshotPath : "")) return 1;
        if (lastFrame) break;
        // A window is paced by this sleep as well as by the swap interval, because an unchanged
        // frame is not swapped and so would not wait for the display at all.
        if (!m_headless) {
            const auto spent = Clock::now() - now;
            const auto budget = std::chrono::duration<double>(interval);
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    m_app = nullptr;
    return 0;
}

// Must run before swapBuffers(), and drawAndShow() keeps that order. It fails when the stage gives
// no image or the file cannot be written.
bool DesktopHost::saveScreenshot(const std::string& path) {
    // Drawn again without advancing time: after a swap the back buffer holds nothing defined.
    engine::Stage::sharedInstance().renderNow();
    engine::Image* image = engine::Stage::sharedInstance().captureScreen();
    if (!image || !image->saveToFile(path)) {
        ENGINE_LOG_ERROR(kTag, "screenshot '%s' could not be written", path.c_str());
        return false;
    }
    ENGINE_LOG_INFO(kTag, "screenshot written to %s", path.c_str());
    return true;
}

// Empties the whole queue before answering, so events queued behind a quit are still delivered.
// False tells the caller to stop before drawing another frame.
bool DesktopHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    // The game ends itself through the stage, as closing the window would.
    if (engine::Stage::sharedInstance().isEndRequested()) m_quit = true;
    return !m_quit;
}

void DesktopHost::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event);
            break;
        case SDL_MOUSEWHEEL:
            handleWheel(event);
            break;
        case SDL_TEXTINPUT:
            engine::Stage::sharedInstance().handleTextInput(event.text.text);
            break;
        case SDL_DROPFILE:
            handleDrop(event);
            break;
        default:
            break;
    }
}

void DesktopHost::handleDrop(const SDL_Event& event) {
    // SDL hands over the name; it is ours to free whatever becomes of it.
    char* file = event.drop.file;
    // SDL may send a drop without a name, and there is nothing to free or pass on then.
    if (file == nullptr) return;
    // Copied before the free, so the handler gets a string that does not depend on SDL's memory.
    const std::string path(file);
    SDL_free(file);
    if (m_dropHandler) m_dropHandler(path);
}

// Turns window changes into application and stage calls. The minimised flag pairs the two
// application calls: repeated or unmatched events, such as a restore after maximising, change
// nothing.
void DesktopHost::handleWindowEvent(const SDL_Event& event) {
    // Only a shown window has the window manager's frame, which must fit on screen too.
    if (event.window.event == SDL_WINDOWEVENT_SHOWN && !m_placedInFrame && !m_fullscreen && !m_headless) {
        // Set once and not cleared here, so a window shown again later stays where the player
        // moved it.
        m_placedInFrame = true;
        keepInsideTheDisplay();
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be gone (uncovered, moved between screens): draw it again.
            engine::Stage::sharedInstance().requestRedraw();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (m_minimised) break;
            m_minimised = true;
            if (m_app) m_app->applicationDidEnterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (!m_minimised) break;
            m_minimised = false;
            if (m_app) m_app->applicationWillEnterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Full screen reports the screen's size, which is not the window to come back to.
            if (!m_fullscreen && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) == 0 &&
                event.window.data1 > 0 && event.window.data2 > 0) {
                m_windowedSize = engine::Size(static_cast<float>(event.window.data1),
                                              static_cast<float>(event.window.data2));
            }
            // The size is passed as not settled, since dragging an edge sends many of these. Once
            // the stage reports that the resize has settled, settlePendingResize() passes the size
            // again as final.
            updateFrameSize(false);
            break;
        default:
            break;
    }
}

// Asks SDL for the drawable size instead of using the event's numbers, which are window
// coordinates. An empty size is ignored, so the stage keeps its last usable one.
void DesktopHost::updateFrameSize(bool settled) {
    if (!m_window) return;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    if (w <= 0 || h <= 0) return;
    updatePixelsPerDip();
    engine::Stage::sharedInstance().frameResized(w, h, settled);
}

// Needs an open window. A 1280 wide window with a 2560 pixel drawable gives 2.0; a width of zero
// leaves the previous ratio in place.
void DesktopHost::updatePixelsPerDip() {
    int windowW = 0;
    int windowH = 0;
    int drawableW = 0;
    int drawableH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
    // High-density screens have more drawable pixels than window coordinates.
    if (windowW > 0 && drawableW > 0)
        engine::Stage::sharedInstance().setFramePixelsPerDip(static_cast<float>(drawableW) / windowW);
}

// Taking the settled flag is expected once per frame, from drawAndShow(), before anything is
// drawn.
void DesktopHost::settlePendingResize() {
    if (engine::Stage::sharedInstance().takeSettledResize()) updateFrameSize(true);
}

// Replaces the hidden window while keeping the context, and with it the GL objects the stage has
// loaded. A refused size or a failed switch answers false and leaves the old window in use.
bool DesktopHost::resizeHeadless(int width, int height) {
    if (!m_window || !m_headless || width <= 0 || height <= 0) return false;
    // An offscreen drawable keeps the size it was made with, so the context moves to a new one.
    SDL_Window* resized =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_GetWindowFlags(m_window) & (SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI));
    // The context is moved to the new window before the old one is destroyed, so it is not left
    // without a drawable. On failure it is made current on the old window again.
    if (!resized || SDL_GL_MakeCurrent(resized, m_context) != 0) {
        ENGINE_LOG_ERROR(kTag, "headless drawable %dx%d could not be made: %s", width, height,
                         SDL_GetError());
        if (resized) SDL_DestroyWindow(resized);
        SDL_GL_MakeCurrent(m_window, m_context);
        return false;
    }
    SDL_DestroyWindow(m_window);
    m_window = resized;
    m_windowedSize = engine::Size(static_cast<float>(width), static_cast<float>(height));
    int drawableW = 0;
    int drawableH = 0;
    SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
    // Set directly as the new frame size, with no settling step, because nobody is dragging an
    // edge here.
    engine::Stage::sharedInstance().setFrameSize(drawableW, drawableH);
    return true;
}

void DesktopHost::toggleFullscreen() {
    if (!m_window || m_headless) return;
    const bool wanted = !m_fullscreen;
    // Saved before the switch, while SDL still reports the windowed size.
    if (wanted) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        if (w > 0 && h > 0) m_windowedSize = engine::Size(static_cast<float>(w), static_cast<float>(h));
    }
    if (SDL_SetWindowFullscreen(m_window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ENGINE_LOG_WARN(kTag, "full screen could not be %s: %s", wanted ? "entered" : "left", SDL_GetError());
        return;
    }
    // Changed only after SDL agreed, so a refused switch leaves the flag matching the window. It
    // is already up to date when the resulting size events are handled by a later pumpEvents().
    m_fullscreen = wanted;
    // Some desktops leave the window at the screen's size; the player expects the window they had.
    if (!wanted) {
        SDL_SetWindowSize(m_window, static_cast<int>(m_windowedSize.width),
                          static_cast<int>(m_windowedSize.height));
    }
    ENGINE_LOG_INFO(kTag, "%s full screen", wanted ? "entered" : "left");
}

// Goes from window coordinates to drawable pixels and from there to the stage's points. With a
// drawable twice the window's size, a click at 100,50 becomes pixel 200,100 before the stage
// converts it. Without a window the scale stays 1.
engine::Vec2 DesktopHost::windowToPoint(int x, int y) const {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (m_window) {
        int windowW = 0;
        int windowH = 0;
        int drawableW = 0;
        int drawableH = 0;
        SDL_GetWindowSize(m_window, &windowW, &windowH);
        SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
        // High-density screens have more drawable pixels than window coordinates.
        if (windowW > 0) scaleX = static_cast<float>(drawableW) / windowW;
        if (windowH > 0) scaleY = static_cast<float>(drawableH) / windowH;
    }
    return engine::Stage::sharedInstance().convertFramePixelToPoint(engine::Vec2(x * scaleX, y * scaleY));
}

// Motion is passed on whether or not a button is held; presses and releases count for the left
// button alone.
void DesktopHost::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        m_input.pointerMoved(windowToPoint(event.motion.x, event.motion.y));
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return;
    const engine::Vec2 point = windowToPoint(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONDOWN)
        m_input.pointerPressed(point);
    else
        m_input.pointerReleased(point);
}

void DesktopHost::handleWheel(const SDL_Event& event) {
    // A touchpad's two-finger scroll comes as fractions of a notch; some desktops flip the sign.
    const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    int x = 0;
    int y = 0;
    // The pointer's position is asked for separately, in the same window coordinates as the mouse
    // events, so windowToPoint() applies unchanged.
    SDL_GetMouseState(&x, &y);
    engine::Stage::sharedInstance().getEventDispatcher().handleScroll(
        windowToPoint(x, y), engine::Vec2(event.wheel.preciseX * flip, event.wheel.preciseY * flip));
}

void DesktopHost::handleKey(const SDL_Event& event) {
    // Holding a key sends repeated downs; dropping them gives one press per hold, and keeps a held
    // F11 from flipping full screen back and forth.
    if (event.key.repeat) return;
    // The host's own keys: they work on every page and no page hears them.
    if (event.key.keysym.sym == SDLK_F11 || event.key.keysym.sym == SDLK_F3) {
        // The release is swallowed too, otherwise a page would hear a key go up that it never
        // heard go down.
        if (event.type != SDL_KEYDOWN) return;
        if (event.key.keysym.sym == SDLK_F11)
            toggleFullscreen();
        else
            m_overlay.toggle();
        return;
    }
    const engine::HostKey key = hostKeyFor(event.key.keysym.sym);
    if (event.type == SDL_KEYDOWN)
        m_input.keyPressed(key, modifiersOf(event.key.keysym.mod));
    else
        m_input.keyReleased(key);
}

// A variable that is set but empty counts as no display. Either X11 or Wayland is enough.
bool DesktopHost::hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// SDL allocates the path and leaves freeing it to the caller, so it is copied first. The empty
// string means that the folder could not be found.
std::string DesktopHost::executableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string folder(base);
    SDL_free(base);
    return folder;
}

void DesktopHost::swapBuffers() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

}  // namespace platform
