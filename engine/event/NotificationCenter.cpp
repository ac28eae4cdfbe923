/** @file NotificationCenter.cpp */
#include "engine/event/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::sharedInstance() {
    static NotificationCenter* const center = new NotificationCenter();  // never destroyed
    return *center;
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    // Entries marked as removed do not count, so a target can observe the same name again during
    // the post in which it was removed.
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const Observer& o) { return !o.removed && o.target == target && o.name == name; });
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender) {
    // The sender is not part of the key: a second registration for the same target and name is
    // dropped even if its sender differs.
    if (!target || !callback || hasObserver(target, name)) return;
    m_observers.push_back({target, name, sender, std::move(callback), m_nextId++, false});
}

void NotificationCenter::sweep() {
    // While a post runs, its loop looks observers up by id; erasing waits until the outermost post ends.
    if (m_posting > 0) return;
    m_observers.erase(
        std::remove_if(m_observers.begin(), m_observers.end(), [](const Observer& o) { return o.removed; }),
        m_observers.end());
}

void NotificationCenter::removeObserver(const Ref* target, const std::string& name) {
    // Only marks entries, so a running post skips them at once; sweep() erases them when no post
    // is active.
    for (Observer& o : m_observers) {
        if (o.target == target && o.name == name) o.removed = true;
    }
    sweep();
}

int NotificationCenter::removeAllObservers(const Ref* target) {
    int count = 0;
    for (Observer& o : m_observers) {
        if (o.target == target && !o.removed) {
            o.removed = true;
            ++count;
        }
    }
    sweep();
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Fixes the audience before any callback runs, so observers added during the post are not in
    // it. A null sender matches any object.
    std::vector<uint64_t> ids;
    for (const Observer& o : m_observers) {
        if (!o.removed && o.name == name && (!o.sender || o.sender == object)) ids.push_back(o.id);
    }
    ++m_posting;
    for (const uint64_t id : ids) {
        // Looked up afresh for each id, because a callback may add observers and reallocate the
        // vector, which would invalidate a kept iterator.
        const auto it = std::find_if(m_observers.begin(), m_observers.end(),
                                     [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end() || it->removed) continue;
        const Callback callback = it->callback;  // the vector may grow while it runs
        callback(object);
    }
    // Must come before sweep(), which does nothing while the depth is above zero. A nested post
    // goes from 2 to 1 and erases nothing; the outer one reaches 0 and erases.
    --m_posting;
    sweep();
}

}  // namespace engine
