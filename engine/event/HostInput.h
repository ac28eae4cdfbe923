/** @file HostInput.h What a host's mouse and keyboard mean to the game, the same on every host.
 *
 * The desktop and browser hosts each turn their own events into the few things below (a pointer with
 * its primary button, a key by name with the modifiers held) and hand them here; this is the one
 * place that decides what they mean:
 * - the pointer is finger 0 while its button is down: pressing starts a touch, moving drags it,
 *   releasing ends it; a second press while it is down is ignored;
 * - a key acts when it goes down, with the modifiers held at that moment: Control or Command with Z
 *   is undo, with Shift+Z or Y redo; Escape and the system's back are the back key; Enter and
 *   Backspace are themselves. Its release is the release of what its press meant, whatever was let
 *   go first, so a quick Ctrl+Z with Ctrl released before Z is one undo, down and up.
 * Repeats of a held key are the host's to drop. Main thread only; it holds the dispatcher it feeds,
 * which outlives it (the stage's).
 */
#pragma once

#include <map>

#include "engine/base/Geometry.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

/// A key the game has a use for, named by the host before it means anything. Control and Shift are
/// listed so a host can pass every key it sees: alone they mean nothing.
enum class HostKey { Other, Control, Shift, Escape, Back, Enter, Backspace, Z, Y };

/// The modifier keys held as a key goes down. `command` is the Command or Windows key.
struct HostModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool command = false;
};

class HostInput final {
public:
    /// The touch id the pointer's finger has, as the first finger of a touch screen does.
    static constexpr int kPointerFinger = 0;

    explicit HostInput(EventDispatcher& events) : m_events(events) {}
    HostInput(const HostInput&) = delete;
    HostInput& operator=(const HostInput&) = delete;

    // The pointer's primary button, at `point` in stage points (y up)
    bool pointerPressed(const Vec2& point);   ///< true when it began a touch
    bool pointerMoved(const Vec2& point);     ///< true when it moved the touch (the button is down)
    bool pointerReleased(const Vec2& point);  ///< true when it ended the touch
    bool isPointerDown() const { return m_pointerDown; }
    /// The touch ends where it is: the host lost the pointer (the window lost the mouse, say).
    void pointerCancelled();

    /// A key went down: the game hears what it means now. True when it means something to the game
    /// (a host then keeps it from the system, as a browser would otherwise undo its own way).
    bool keyPressed(HostKey key, const HostModifiers& modifiers);
    /// The key came up: the game hears the release of what its press meant. True when it did.
    bool keyReleased(HostKey key);
    /// What `key` with `modifiers` means to the game; KeyCode::Unknown for nothing.
    static KeyCode meaningOf(HostKey key, const HostModifiers& modifiers);

private:
    void touch(TouchPhase phase, const Vec2& point);

    EventDispatcher& m_events;
    bool m_pointerDown = false;
    Vec2 m_pointer;
    std::map<HostKey, KeyCode> m_held;  ///< what each key down meant, for its release
};

}  // namespace engine
