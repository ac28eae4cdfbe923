/** @file HostInput.cpp */
#include "engine/event/HostInput.h"

namespace engine {

// Turns a host's pointer and key events into handleTouches and handleKey calls. m_pointerDown lets
// through one Began per press and drops moves and releases without one, while m_held remembers the
// code each key meant, so its release repeats that code. Both are updated before the dispatcher is
// called, so a callback that calls back in sees the new state.
bool HostInput::pointerPressed(const Vec2& point) {
    if (m_pointerDown) return false;
    m_pointerDown = true;
    touch(TouchPhase::Began, point);
    return true;
}

bool HostInput::pointerMoved(const Vec2& point) {
    if (!m_pointerDown) return false;
    touch(TouchPhase::Moved, point);
    return true;
}

bool HostInput::pointerReleased(const Vec2& point) {
    if (!m_pointerDown) return false;
    m_pointerDown = false;
    touch(TouchPhase::Ended, point);
    return true;
}

void HostInput::pointerCancelled() {
    if (!m_pointerDown) return;
    m_pointerDown = false;
    // A cancel brings no point of its own, so the last one stored by touch() is used.
    touch(TouchPhase::Cancelled, m_pointer);
}

void HostInput::touch(TouchPhase phase, const Vec2& point) {
    m_pointer = point;
    TouchPoint finger;
    finger.id = kPointerFinger;
    finger.location = point;
    m_events.handleTouches(phase, {finger});
}

KeyCode HostInput::meaningOf(HostKey key, const HostModifiers& modifiers) {
    const bool shortcut = modifiers.control || modifiers.command;
    switch (key) {
        case HostKey::Z:
            // Unknown makes keyPressed return false and record nothing, so a plain Z stays with
            // the host.
            if (!shortcut) return KeyCode::Unknown;
            return modifiers.shift ? KeyCode::Redo : KeyCode::Undo;
        case HostKey::Y:
            return shortcut ? KeyCode::Redo : KeyCode::Unknown;
        case HostKey::Escape:
        case HostKey::Back:
            return KeyCode::Back;
        case HostKey::Enter:
            return KeyCode::Enter;
        case HostKey::Backspace:
            return KeyCode::Backspace;
        default:
            return KeyCode::Unknown;
    }
}

bool HostInput::keyPressed(HostKey key, const HostModifiers& modifiers) {
    const KeyCode code = meaningOf(key, modifiers);
    if (code == KeyCode::Unknown) return false;
    // A key pressed again before its release (a lost key-up) releases what it meant first.
    if (m_held.count(key) != 0) keyReleased(key);
    m_held[key] = code;
    m_events.handleKey(code, true);
    return true;
}

bool HostInput::keyReleased(HostKey key) {
    const auto held = m_held.find(key);
    if (held == m_held.end()) return false;
    // Copied out first, because erasing the entry invalidates the iterator.
    const KeyCode code = held->second;
    m_held.erase(held);
    m_events.handleKey(code, false);
    return true;
}

}  // namespace engine
