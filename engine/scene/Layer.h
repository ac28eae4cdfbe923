/** @file Layer.h A full-window node that pages and panels are built on. */
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();  ///< sized to the stage's window size; autoreleased

protected:
    Layer();
};

}  // namespace engine
