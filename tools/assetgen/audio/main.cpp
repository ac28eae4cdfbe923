/** @file main.cpp moonfable_audiosynth NAME OUT.wav — renders one of the game's sounds.
 *
 * NAME is the asset's base name ("boing", "maintheme", "cunetta_up_2", a picture number).
 * Exit status 0 on success, 1 for an unknown name or an unwritable file, 2 for bad usage.
 */
#include <cstdio>

#include "tools/assetgen/audio/Sounds.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NAME OUT.wav\n", argv[0]);
        return 2;
    }
    synth::Track track;
    if (!synth::renderNamed(argv[1], track)) {
        std::fprintf(stderr, "audiosynth: no sound is called '%s'\n", argv[1]);
        return 1;
    }
    if (!synth::writeWav(argv[2], track)) {
        std::fprintf(stderr, "audiosynth: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
