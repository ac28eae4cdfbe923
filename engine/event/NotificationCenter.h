/** @file NotificationCenter.h Named broadcasts between objects that have no direct owner of one another.
 *
 * A process-wide singleton, a glorified global: the native callbacks, the application delegate and
 * every page post and observe through the same centre without knowing each other. Observers are
 * keyed by their target, which is not retained; a target removes its observers before it dies.
 * Adding or removing observers from inside an observer is safe: one added during a post first hears
 * the next post, one removed hears nothing more. Main thread only.
 *
 * Lifetime: created on first use by sharedInstance() and never destroyed, so an observer that
 * removes itself from a destructor at exit still finds it.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter final {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter& sharedInstance();

    /// Calls `callback` with the posted object for each post of `name`; with a `sender` filter only for
    /// posts whose object is that sender. A second observer of the same target and name is ignored.
    void addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
    /// The selector form: a member of `target` taking the posted object.
    template <typename Target, typename Owner, typename Arg>
    void addObserver(Target* target, void (Owner::*method)(Arg*), const std::string& name,
                     Ref* sender = nullptr) {
        static_assert(std::is_base_of_v<Owner, Target>, "the member must belong to the target");
        if (!target || !method) return;
        addObserver(
            target, [target, method](Ref* object) { (target->*method)(object); }, name, sender);
    }
    void removeObserver(const Ref* target, const std::string& name);
    int removeAllObservers(const Ref* target);  ///< returns how many were removed
    bool hasObserver(const Ref* target, const std::string& name) const;

    void postNotification(const std::string& name) { postNotification(name, nullptr); }
    void postNotification(const std::string& name, Ref* object);

private:
    NotificationCenter() = default;
    struct Observer {
        const Ref* target;
        std::string name;
        const Ref* sender;
        Callback callback;
        uint64_t id;
        bool removed;
    };
    void sweep();

    std::vector<Observer> m_observers;
    uint64_t m_nextId = 1;
    int m_posting = 0;  // nesting depth: a post may post again
};

}  // namespace engine
