/** @file WebHost.h The browser host: a WebGL 1 canvas that fills the page, driven by the browser's
 * animation frames.
 *
 * Owns the WebGL context on the page's canvas and feeds engine::Stage: every finger of a touch screen
 * is one of the engine's touches (the first down is id 0, as the mouse is); the mouse and the keys go
 * through the hosts' shared translation (engine::HostInput), so the left button is finger 0, Escape
 * and the browser's back gesture are the back key, and Ctrl or Cmd with Z undoes and with Shift+Z
 * or Y redoes, each as its key goes down. The canvas follows the window in
 * device pixels (the device pixel ratio honoured); each new size goes to Stage::frameResized, and
 * once the stage says it has settled the last one goes there again as settled, as on the desktop. The
 * page going out of sight or away, and showing again, reach the visibility handler through
 * storage.js (moonfable_page_leaving, moonfable_page_back), which then syncs the saved folder. A frame
 * the stage finds unchanged issues no GL call, so the browser keeps showing the canvas as it was and
 * composites nothing new. While a field
 * of the game takes text, a real page input lies over it with the focus (textfield.js), so a phone's keyboard
 * opens; what it holds goes to the field. There is no other thread: all of it runs on the browser's main
 * thread, between frames.
 */
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/event/HostInput.h"
#include "engine/stage/Stage.h"

namespace engine {
class Application;
struct TextInputField;
}  // namespace engine

namespace platform {

class WebHost final {
public:
    /// A frame after a long pause (a hidden tab) advances the game this much at most, in seconds.
    static constexpr double kMaxFrameSeconds = 0.1;
    using VisibilityHandler = std::function<void(bool visible)>;

    WebHost() = default;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// The WebGL context on the canvas `selector` names, sized to the window, and the stage's surface.
    /// False when WebGL or the surface cannot be made (logged).
    bool open(const std::string& selector = "#canvas");
    /// Launches `app`; false when it did not launch.
    bool launch(engine::Application& app);
    /// Hands the frames to the browser and returns: the game then runs between the page's frames.
    void startLoop();

    void setVisibilityHandler(VisibilityHandler handler) { m_visibilityHandler = std::move(handler); }
    /// The browser's back gesture: the back key down and up.
    void pressBack();
    /// The page went out of sight or away (false), or shows again (true): the visibility handler
    /// hears each change once.
    void setPageShown(bool shown);
    /// A point of the canvas in CSS pixels (from its top-left) in stage points, y up.
    engine::Vec2 cssToPoint(double x, double y) const;
    /// A stage point in CSS pixels of the canvas, from its top-left (what a browser test touches).
    engine::Vec2 pointToCss(const engine::Vec2& point) const;

private:
    static void frame(void* host);
    void drawFrame();
    void fitCanvas(bool settled);
    void touches(int type, int count, const void* points);
    void startTextField(const engine::TextInputField& field);
    int fingerFor(long identifier, bool allocate);

    std::string m_selector;
    engine::Application* m_app = nullptr;
    double m_lastFrame = 0.0;
    bool m_hidden = false;
    double m_cssWidth = 0.0;
    double m_cssHeight = 0.0;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    std::map<long, int> m_fingers;  ///< the browser's touch identifiers to the engine's touch ids
    VisibilityHandler m_visibilityHandler;
    engine::HostInput m_input{engine::Stage::sharedInstance().getEventDispatcher()};

    friend struct WebHostEvents;
};

}  // namespace platform
