/** @file spineconv.cpp Turns a JSON skeleton export into the binary form: spineconv in.json out.skel */
#include <fstream>

#include "engine/base/Log.h"
#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        ENGINE_LOG_ERROR("spine", "usage: %s skeleton.json skeleton.skel", argv[0]);
        return 2;
    }
    const auto data = engine::SkeletonJson::readFile(argv[1]);
    if (!data) return 1;
    const std::vector<uint8_t> bytes = engine::SkeletonBinary::write(*data);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
