/** @file Sounds.h Every sound the game plays, each rendered by one function. */
#pragma once

#include <string>

#include "tools/assetgen/audio/Dsp.h"

namespace synth {

// Music (Music.cpp)
Track renderTheme();                   ///< looping background theme, a whole number of bars
Track renderJingle();                  ///< the splash screen's logo jingle
Track renderCelebration();             ///< the long happy tune under the balloons
Track renderPictureTune(int picture);  ///< the short tune of picture `picture` (any n >= 0)

/// Renders the effect or tune whose asset base name is `name` ("boing", "cunetta_up_2", "5").
/// Returns false, leaving `out` empty, when no sound has that name.
bool renderNamed(const std::string& name, Track& out);

}  // namespace synth
