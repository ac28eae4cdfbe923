/** @file Layer.cpp */
#include "engine/scene/Layer.h"

#include "engine/stage/Stage.h"

namespace engine {

// Creates window-sized nodes whose position ignores their centred anchor; the window size is read
// once, at construction.
Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::sharedInstance().getWinSize());
}

Layer* Layer::create() {
    Layer* layer = new Layer();
    layer->autorelease();
    return layer;
}

}  // namespace engine
