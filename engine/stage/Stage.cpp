/** @file Stage.cpp */
#include "engine/stage/Stage.h"

namespace engine {

Stage& Stage::instance() {
    static Stage stage;
    return stage;
}

}  // namespace engine
