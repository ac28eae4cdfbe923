/** @file Scene.h The root of a running scene graph: fills the window, its origin at the lower-left corner. */
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();  ///< sized to the stage's window size; autoreleased

protected:
    Scene();
};

}  // namespace engine
