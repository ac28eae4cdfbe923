/** @file Ref.h Intrusive reference counting for engine objects, and the per-frame autorelease pool.
 *
 * `create` factories return an object whose one reference is owned by the autorelease pool; the
 * pool is drained once per frame by the stage, so an object nobody retained by then is deleted.
 * A parent retains its children. Main thread only.
 *
 * Lifetime: the pool is a singleton, created on first use by sharedInstance() and never destroyed,
 * so a destructor that runs at exit may still autorelease.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();       ///< one more owner
    void release();      ///< one owner fewer; deletes the object at zero
    Ref* autorelease();  ///< hands one reference to the pool; returns this
    int getReferenceCount() const { return m_referenceCount; }

    static int64_t liveObjectCount();  ///< objects constructed and not yet deleted (leak checks)

protected:
    Ref();

private:
    int m_referenceCount = 1;
};

/// The pool that owns autoreleased references until the end of the frame.
class AutoreleasePool final {
public:
    static AutoreleasePool& sharedInstance();  ///< process-wide: the one frame loop drains it
    void addObject(Ref* object);
    void drain();  ///< releases every object added since the last drain
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

/// Owning handle to a Ref (retain on copy, release on destruction), for engine-side holders.
template <typename T>
class RefPtr final {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) {
        if (m_object) m_object->retain();
    }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() {
        if (m_object) m_object->release();
    }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr& other) const { return m_object == other.m_object; }
    bool operator!=(const RefPtr& other) const { return m_object != other.m_object; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

private:
    T* m_object = nullptr;
};

}  // namespace engine
