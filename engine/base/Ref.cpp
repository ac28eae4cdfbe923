/** @file Ref.cpp Reference counting and the autorelease pool. */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
int64_t g_liveObjects = 0;
}

Ref::Ref() {
    ++g_liveObjects;
}
Ref::~Ref() {
    --g_liveObjects;
}

int64_t Ref::liveObjectCount() {
    return g_liveObjects;
}

void Ref::retain() {
    assert(m_referenceCount > 0 && "retain of a deleted object");
    ++m_referenceCount;
}

void Ref::release() {
    assert(m_referenceCount > 0 && "release of a deleted object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::sharedInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::sharedInstance() {
    // Never destroyed: objects still pending at exit stay owned by it (not leaked), and a
    // destructor that runs at exit may still autorelease without touching a destroyed list.
    static AutoreleasePool* const pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    m_objects.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void AutoreleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease others; those wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects) object->release();
}

}  // namespace engine
