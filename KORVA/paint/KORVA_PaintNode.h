/** @file KORVA_PaintNode.h Turns finger strokes into rows of brush stamps, drawn as one batch a frame.
 *
 * The node keeps no picture: each frame it draws, in one GL draw of point sprites through its own
 * shader, only the stamps queued since the previous frame, then forgets them. It must therefore be
 * drawn into something that accumulates (the paint canvas draws it into a render texture). It
 * either listens to touches itself or gets them forwarded by its host (setDisableDispatcher).
 *
 * Main thread only; needs a current GL context from create() on (the shader is built there).
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {
class GLProgram;
class OneByOneTouchListener;
class Texture2D;
class Touch;
}  // namespace engine

/// How stamps are spaced along a stroke.
enum KORVA_Brush_Modality {
    brushContinuous = 0,  ///< a stamp every pixelStep pixels
    brushSpaced = 1,      ///< a stamp each time the stroke has travelled twice the stamp size
    brushStamp = 2,       ///< one stamp per tap; the touch is not kept
};

/// The predefined brushes: texture, random rotation and stamp distance.
enum KORVA_Brush_Type {
    brushType1 = 0,  ///< "Brush_1.png", upright, every 4 pixels
    brushType2 = 1,  ///< "Brush_2.png", turned at random each frame, every 12 pixels
    brushType3 = 2,  ///< "Brush_3.png", upright, every 4 pixels
};

class KORVA_PaintNode : public engine::Node {
public:
    /// Touch ids 0 … kMaxTouches − 1 are followed; others are refused.
    static constexpr int kMaxTouches = 10;

    static KORVA_PaintNode* create();  ///< autoreleased; nullptr when the shader cannot be built

    virtual KORVA_Brush_Modality getBrushModality() const { return m_brushModality; }
    virtual void setBrushModality(KORVA_Brush_Modality modality) { m_brushModality = modality; }
    virtual bool getDisableDispatcher() const { return m_disableDispatcher; }
    virtual void setDisableDispatcher(bool disable) { m_disableDispatcher = disable; }  ///< before entering
    virtual bool getEnablePaint() const { return m_enablePaint; }
    virtual void setEnablePaint(bool enable) { m_enablePaint = enable; }
    virtual float getBrushScale() const { return m_brushScale; }
    /// Takes effect at the next setBrushPredefinedType or setBrushDimension.
    virtual void setBrushScale(float scale) { m_brushScale = scale; }
    virtual bool getNotPassThrough() const { return m_notPassThrough; }
    virtual void setNotPassThrough(bool swallow) { m_notPassThrough = swallow; }  ///< before entering
    virtual int32_t getPixelStep() const { return m_pixelStep; }
    virtual void setPixelStep(int32_t step) { m_pixelStep = step; }
    virtual bool getEnable3DTouch() const { return m_enable3DTouch; }
    virtual void setEnable3DTouch(bool enable) { m_enable3DTouch = enable; }  ///< stored only

    /// Began: claims the touch unless painting is off, the id is out of range or in stamp modality.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);      ///< one move is taken per drawn frame
    virtual void onTouchEnded(engine::Touch* touch);      ///< a tap leaves one stamp
    virtual void onTouchCancelled(engine::Touch* touch);  ///< drops the stamps not yet drawn

    /// Texture, rotation and spacing of one of the predefined brushes, its size 50 × brushScale, and
    /// normal painting (the eraser ends). Values outside KORVA_Brush_Type do nothing.
    void setBrushPredefinedType(int type);
    /// The stamp image through the texture cache; false (the old one kept) when it does not load.
    bool setBrushTexture(const std::string& file);
    void setTexture(engine::Texture2D* texture);  ///< as setBrushTexture with a texture; null is ignored
    engine::Texture2D* getTexture() const { return m_brushTexture.get(); }
    void setBrushDimension(float dimension);  ///< stamp size: brushScale × dimension percent of the image
    void setBrushColor(const engine::Color4B& color);
    engine::Color4B getBrushColor() const { return m_brushColorBytes; }
    /// Eraser on: each stamp removes the colour under it, all of it but at its soft rim, and is
    /// wider than a paint stamp of the same size so the rim lies beyond the paint. Off: normal
    /// painting.
    void setBrushRubber(bool on);

    /// Queues the stamps of one stroke segment, replacing any not yet drawn; `to` is not stamped.
    void createLine(const engine::Vec2& from, const engine::Vec2& to);
    engine::Vec2 convert(const engine::Vec2& point) const;  ///< a screen point in node coordinates
    void rotateBrushTexture(float degrees);                 ///< turns the stamp image (sent at the next draw)

    // What the next draw will do, and what the last one did (for the host's and tests' checks)
    int32_t getPointCount() const { return static_cast<int32_t>(m_points.size()); }
    const std::vector<engine::Vec2>& getPoints() const { return m_points; }
    int32_t getPointCapacity() const { return m_pointCapacity; }
    float getBrushSize() const { return m_brushSize; }
    float getPointSize() const { return m_pointSize; }  ///< in pixels; 0 until the first draw
    float getStampPixels() const;  ///< the side of the stamps the next draw makes, in pixels
    const engine::BlendFunc& getBlendFunc() const { return m_blend; }
    float getBrushRotation() const { return m_rotationDegrees; }  ///< of the last batch drawn
    float getAlphaGain() const { return m_alphaGain; }  ///< how much harder than the stamp it removes
    /// GL draws issued by this node's batches so far: the renderer's counters see only its own.
    unsigned getDrawCallCount() const { return m_drawCalls; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;
    void onEnter() override;
    void onExit() override;

protected:
    KORVA_PaintNode() = default;
    ~KORVA_PaintNode() override;
    bool init() override;

private:
    void drawBatch(const engine::Mat4& modelView, const engine::Mat4& projection);
    bool validTouch(const engine::Touch* touch) const;
    bool reservePoint();

    engine::RefPtr<engine::OneByOneTouchListener> m_listener;
    engine::RefPtr<engine::Texture2D> m_brushTexture;
    engine::RefPtr<engine::GLProgram> m_program;
    int m_pointSizeLocation = -1;
    int m_colorLocation = -1;
    int m_rotationLocation = -1;
    int m_alphaGainLocation = -1;
    float m_alphaGain = 1.0f;
    std::vector<engine::Vec2> m_points;
    int32_t m_pointCapacity = 0;
    float m_brushSize = 0.0f;
    float m_pointSize = 0.0f;
    engine::Color4F m_brushColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color4B m_brushColorBytes{0, 0, 0, 0};
    bool m_touching = false;
    bool m_uniformsDirty = true;
    float m_spacingAccumulator = 0.0f;
    engine::Vec2 m_location;
    engine::Vec2 m_lastPoints[kMaxTouches];
    bool m_drawnSinceMove = false;
    bool m_randomRotation = false;
    bool m_rubber = false;  ///< the eraser is on
    KORVA_Brush_Modality m_brushModality = brushContinuous;
    bool m_disableDispatcher = false;
    bool m_enablePaint = true;
    float m_brushScale = 1.0f;  ///< neutral until the host sets the picture's scale
    bool m_notPassThrough = true;
    int32_t m_pixelStep = 4;
    bool m_enable3DTouch = true;
    engine::BlendFunc m_blend = engine::BlendFunc::alphaPremultiplied();

    float m_rotationDegrees = 0.0f;  ///< asked for by rotateBrushTexture, or drawn at random
    bool m_listening = false;
    unsigned m_drawCalls = 0;
};
