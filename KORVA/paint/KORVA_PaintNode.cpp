/** @file KORVA_PaintNode.cpp Brush strokes as batched point sprites. */
#include "KORVA/paint/KORVA_PaintNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/stage/Stage.h"

static_assert(sizeof(engine::Vec2) == 2 * sizeof(float), "stamps are handed to GL as packed float pairs");

namespace {

const char* const kLogTag = "paint";
constexpr int32_t kInitialPoints = 64;
constexpr float kGrowth = 1.5f;
/// Brush sizes are percentages of the stamp image's height.
constexpr float kPercent = 100.0f;
constexpr float kDefaultBrushDimension = 50.0f;
/// The C library's rand() spans [0, 2^31): scaled to a turn, it gives [0, 360) degrees.
constexpr double kRandSpan = 2147483648.0;
constexpr float kFullTurn = 360.0f;

struct BrushPreset {
    const char* texture;
    bool randomRotation;
    int32_t pixelStep;
};
const BrushPreset kPresets[] = {
    {"Brush_1.png", false, 4},
    {"Brush_2.png", true, 12},
    {"Brush_3.png", false, 4},
};

const char* const kVertexShader = R"(
attribute vec2 a_position;
uniform mat4 u_MVPMatrix;
uniform float u_pointSize;
uniform lowp vec4 u_fragmentColor;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_fragmentColor;
}
)";

// The stamp is turned about its centre: the sprite coordinate is moved to the centre, rotated, and
// moved back before sampling. u_alphaGain hardens the stamp's alpha for the eraser (1 when painting).
const char* const kFragmentShader = R"(
precision lowp float;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
uniform mat4 u_rotation;
uniform float u_alphaGain;
void main() {
    mediump vec2 centred = gl_PointCoord - vec2(0.5, 0.5);
    mediump vec2 turned = (u_rotation * vec4(centred, 0.0, 1.0)).xy + vec2(0.5, 0.5);
    gl_FragColor = v_fragmentColor * texture2D(u_texture, turned);
    gl_FragColor.a = min(gl_FragColor.a * u_alphaGain, 1.0);
}
)";

/// The eraser multiplies the stamp's alpha by this: the brushes' grain and soft shoulders would
/// otherwise remove only part of the colour under them and leave a speckled haze; only the last
/// rim of the stamp stays soft.
constexpr float kEraserAlphaGain = 4.0f;
constexpr float kPaintAlphaGain = 1.0f;
/// The eraser's stamps are this much wider than the paint's: its soft rim, which removes only part
/// of the colour, then lies beyond everything a pen of the same size reached (each brush's alpha is
/// hardened to full out to at least 0.7 of its radius), so no fringe of the paint is left around
/// the erased path.
constexpr float kEraserSizeFactor = 1.5f;

}  // namespace

KORVA_PaintNode* KORVA_PaintNode::create() {
    auto* node = new (std::nothrow) KORVA_PaintNode();
    if (node == nullptr) return nullptr;
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool KORVA_PaintNode::init() {
    engine::GLProgram* program = engine::GLProgram::createWithSources(kVertexShader, kFragmentShader);
    if (program == nullptr) {
        ENGINE_LOG_ERROR(kLogTag, "brush shader did not build");
        return false;
    }
    m_program = program;
    m_pointSizeLocation = program->getUniformLocation("u_pointSize");
    m_colorLocation = program->getUniformLocation("u_fragmentColor");
    m_rotationLocation = program->getUniformLocation("u_rotation");
    m_alphaGainLocation = program->getUniformLocation("u_alphaGain");

    m_points.reserve(kInitialPoints);
    m_pointCapacity = kInitialPoints;
    setBrushTexture(kPresets[brushType1].texture);
    m_brushSize = kDefaultBrushDimension * m_brushScale;

    engine::OneByOneTouchListener* listener = engine::OneByOneTouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](engine::Touch* t) { onTouchCancelled(t); };
    m_listener = listener;
    return true;
}

KORVA_PaintNode::~KORVA_PaintNode() {
    if (m_listening) engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_listener.get());
}

void KORVA_PaintNode::onEnter() {
    engine::Node::onEnter();
    if (m_disableDispatcher || m_listening) return;
    m_listener->setSwallowTouches(m_notPassThrough);
    m_listening = engine::Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        m_listener.get(), this);
}

void KORVA_PaintNode::onExit() {
    if (m_listening) engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_listener.get());
    m_listening = false;
    engine::Node::onExit();
}

// ---- brush

void KORVA_PaintNode::setBrushPredefinedType(int type) {
    if (type < brushType1 || type > brushType3) return;
    const BrushPreset& preset = kPresets[type];
    setBrushTexture(preset.texture);
    m_randomRotation = preset.randomRotation;
    m_pixelStep = preset.pixelStep;
    m_brushSize = m_brushScale * kDefaultBrushDimension;
    m_uniformsDirty = true;
    m_blend = engine::BlendFunc::alphaPremultiplied();
    m_alphaGain = kPaintAlphaGain;
    m_rubber = false;
}

bool KORVA_PaintNode::setBrushTexture(const std::string& file) {
    engine::Texture2D* texture = engine::Stage::sharedInstance().getTextureCache().addImage(file);
    if (texture == nullptr) return false;
    setTexture(texture);
    return true;
}

void KORVA_PaintNode::setTexture(engine::Texture2D* texture) {
    if (texture == nullptr || texture == m_brushTexture.get()) return;
    m_brushTexture = texture;
    m_blend = engine::BlendFunc::alphaPremultiplied();
    m_alphaGain = kPaintAlphaGain;
    m_rubber = false;
    m_uniformsDirty = true;
}

void KORVA_PaintNode::setBrushDimension(float dimension) {
    m_brushSize = m_brushScale * dimension;
    m_uniformsDirty = true;
}

void KORVA_PaintNode::setBrushColor(const engine::Color4B& color) {
    m_brushColorBytes = color;
    m_brushColor = engine::Color4F(color);
    m_uniformsDirty = true;
}

void KORVA_PaintNode::setBrushRubber(bool on) {
    m_blend = on ? engine::BlendFunc{engine::BlendFunc::kZero, engine::BlendFunc::kOneMinusSrcAlpha}
                 : engine::BlendFunc::alphaPremultiplied();
    m_alphaGain = on ? kEraserAlphaGain : kPaintAlphaGain;
    m_rubber = on;
    m_uniformsDirty = true;
}

// ---- strokes

bool KORVA_PaintNode::reservePoint() {
    if (static_cast<int32_t>(m_points.size()) < m_pointCapacity) return true;
    const int32_t grown = static_cast<int32_t>(static_cast<float>(m_pointCapacity) * kGrowth);
    try {
        m_points.reserve(static_cast<size_t>(grown));
    } catch (const std::bad_alloc&) {
        ENGINE_LOG_WARN(kLogTag, "no room for %d stamps; segment dropped", grown);
        return false;
    }
    m_pointCapacity = grown;
    return true;
}

void KORVA_PaintNode::createLine(const engine::Vec2& from, const engine::Vec2& to) {
    m_points.clear();
    const float distance = std::ceil(from.distance(to));
    int32_t stamps = 1;
    if (m_brushModality == brushContinuous) {
        stamps = m_pixelStep > 0
                     ? std::max(static_cast<int32_t>(distance / static_cast<float>(m_pixelStep)), 1)
                     : 1;
    } else if (m_brushModality == brushSpaced) {
        m_spacingAccumulator += distance;
        if (m_spacingAccumulator < 2.0f * m_pointSize) return;
        m_spacingAccumulator = 0.0f;
    }
    for (int32_t i = 0; i < stamps; ++i) {
        if (!reservePoint()) {
            m_points.clear();
            return;
        }
        m_points.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(stamps)));
    }
}

float KORVA_PaintNode::getStampPixels() const {
    const float imageHeight = m_brushTexture ? static_cast<float>(m_brushTexture->getPixelsHigh()) : 0.0f;
    return m_brushSize / kPercent * imageHeight * (m_rubber ? kEraserSizeFactor : 1.0f);
}

engine::Vec2 KORVA_PaintNode::convert(const engine::Vec2& point) const {
    return convertToNodeSpace(point);
}

void KORVA_PaintNode::rotateBrushTexture(float degrees) {
    m_rotationDegrees = degrees;
    // The stamp turns by `degrees` when its sampling coordinate turns the other way.
    const float radians = engine::degreesToRadians(-degrees);
    engine::Mat4 rotation;
    rotation.m[0] = std::cos(radians);
    rotation.m[1] = std::sin(radians);
    rotation.m[4] = -std::sin(radians);
    rotation.m[5] = std::cos(radians);
    m_program->use();
    glUniformMatrix4fv(m_rotationLocation, 1, GL_FALSE, rotation.m);
}

// ---- touches

bool KORVA_PaintNode::validTouch(const engine::Touch* touch) const {
    // lastPoints holds one point per finger: any other id would be stored past its end.
    return touch != nullptr && touch->getId() >= 0 && touch->getId() < kMaxTouches;
}

bool KORVA_PaintNode::onTouchBegan(engine::Touch* touch) {
    if (!validTouch(touch) || !m_enablePaint) return false;
    m_location = convert(touch->getLocation());
    m_touching = true;
    m_lastPoints[touch->getId()] = m_location;
    if (m_brushModality == brushStamp) {
        createLine(m_location, m_location);
        return false;
    }
    return true;
}

void KORVA_PaintNode::onTouchMoved(engine::Touch* touch) {
    if (!validTouch(touch) || !m_enablePaint || !m_drawnSinceMove) return;
    m_drawnSinceMove = false;
    m_location = convert(touch->getLocation());
    createLine(m_lastPoints[touch->getId()], m_location);
    m_touching = false;
    m_lastPoints[touch->getId()] = m_location;
}

void KORVA_PaintNode::onTouchEnded(engine::Touch* touch) {
    if (!validTouch(touch) || !m_touching) return;
    m_touching = false;
    createLine(m_lastPoints[touch->getId()], convert(touch->getLocation()));
}

void KORVA_PaintNode::onTouchCancelled(engine::Touch* touch) {
    m_touching = false;
    m_points.clear();
}

// ---- drawing

void KORVA_PaintNode::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    // The command holds the node until the queue runs, later in this frame.
    engine::RefPtr<KORVA_PaintNode> self(this);
    renderer.pushGroup();
    renderer.addCustom(transform, [self](const engine::Mat4& modelView, const engine::Mat4& projection) {
        self->drawBatch(modelView, projection);
    });
    renderer.popGroup();
}

void KORVA_PaintNode::drawBatch(const engine::Mat4& modelView, const engine::Mat4& projection) {
    m_program->use();
    m_program->setUniformsForBuiltins(modelView, projection);
    if (m_uniformsDirty) {
        m_pointSize = getStampPixels();
        glUniform1f(m_pointSizeLocation, m_pointSize);
        glUniform4f(m_colorLocation, m_brushColor.r, m_brushColor.g, m_brushColor.b, m_brushColor.a);
        glUniform1f(m_alphaGainLocation, m_alphaGain);
        m_uniformsDirty = false;
    }
    // One angle for the whole batch: a crayon's grain turns from frame to frame, not stamp to stamp.
    rotateBrushTexture(m_randomRotation ? static_cast<float>(std::rand() / kRandSpan * kFullTurn) : 0.0f);

    glBlendFunc(m_blend.src, m_blend.dst);
    glEnableVertexAttribArray(engine::GLProgram::kAttribPosition);
    glDisableVertexAttribArray(engine::GLProgram::kAttribTexCoord);
    glDisableVertexAttribArray(engine::GLProgram::kAttribColor);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_brushTexture ? m_brushTexture->getName() : 0);
    if (!m_points.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);  // the stamps are read straight from the point buffer
        glVertexAttribPointer(engine::GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_points.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(m_points.size()));
    }
    m_points.clear();
    m_drawnSinceMove = true;
    ++m_drawCalls;
}
