/** @file spine_fuzz.cpp libFuzzer target for the skeleton readers (JSON and binary) and the atlas reader.
 *
 * The first byte picks the reader (0 JSON, 1 binary, 2 atlas; make-corpus.sh prefixes the seeds
 * so); the rest is its input. Built and run by `make fuzz` with the other targets.
 * A successful load is also posed through every animation, so the readers' checks are what stand
 * between bad data and the evaluator.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"

namespace {

void exercise(const engine::SkeletonData& data) {
    engine::Skeleton skeleton(data);
    std::vector<float> vertices;
    for (const engine::Animation& animation : data.animations) {
        for (float t : {0.0f, animation.duration * 0.5f, animation.duration}) {
            animation.apply(skeleton, t, false);
            skeleton.updateWorldTransform();
            for (const engine::Slot& slot : skeleton.getSlots())
                skeleton.computeWorldVertices(slot, vertices);
            skeleton.getBounds();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool kQuiet = (engine::setLogLevel(engine::LogLevel::Error), true);
    (void)kQuiet;
    if (size == 0) return 0;
    const uint8_t* input = bytes + 1;
    const size_t length = size - 1;
    switch (bytes[0] % 3) {
        case 0: {
            const auto data =
                engine::SkeletonJson::read(std::string(reinterpret_cast<const char*>(input), length));
            if (data) exercise(*data);
            break;
        }
        case 1: {
            const auto data = engine::SkeletonBinary::read(input, length);
            if (data) exercise(*data);
            break;
        }
        default:
            engine::Atlas::parse(std::string(reinterpret_cast<const char*>(input), length));
            break;
    }
    return 0;
}
