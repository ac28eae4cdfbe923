/** @file Renderer.h The GLES 2 renderer: a queue of draw commands, executed and emptied by render().
 *
 * Owned by the stage (Stage::sharedInstance().getRenderer()); main thread only. Nodes submit commands
 * while they are visited; the stage calls render() once per frame. Consecutive triangle commands
 * (quads included) that share texture, program and blend function become one draw call, so a
 * scene costs about one draw call per texture change in drawing order.
 *
 * Coordinates: vertices are submitted in world points (the stage's design space, y up, or the
 * pixel space of the render target being drawn into). Custom commands get the node's
 * model-view and the target's projection matrix and may call GL directly; the renderer restores
 * the state it relies on (program, texture, blend, buffers, attributes, viewport, framebuffer,
 * scissor, stencil, colour mask, depth and cull off) for the commands after them.
 *
 * Structural commands come in pairs and must be balanced within a frame: pushGroup/popGroup,
 * pushRenderTarget/popRenderTarget, pushScissor/popScissor, and the clipping triple
 * beginStencilClip / beginStencilContent / endStencilClip.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Vertex.h"

namespace engine {

class FrameBuffer;
class GLProgram;
class Image;
class Texture2D;

class Renderer final {
public:
    /// Runs at its place in the queue with GL state set for the current target.
    using CustomCallback = std::function<void(const Mat4& modelView, const Mat4& projection)>;

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Setup (GL context current)
    bool initGL();      ///< buffers (programs come when first drawn with); false on failure (logged)
    void shutdownGL();  ///< releases GL objects; call before the context goes
    bool isReady() const { return m_ready; }
    std::string describeContext() const;  ///< GL version and renderer strings, for the start-up log line
    GLProgramCache& getProgramCache() { return m_programs; }
    /// The screen: viewport in drawable pixels (may exceed it to crop), projection over `designSize`
    /// points whose lower-left corner is the point `origin` (negative when the visible area reaches
    /// below and left of the stage's window area).
    void setScreenViewport(int x, int y, int width, int height, const Size& designSize,
                           const Vec2& origin = Vec2());
    const Mat4& getScreenProjection() const { return m_screen.projection; }

    // Drawing submissions (queued)
    /// Four corners in world points: bottom-left, bottom-right, top-left, top-right. nullptr texture:
    /// untextured.
    void addQuad(const Texture2D* texture, const BlendFunc& blend, const Vertex quad[4],
                 GLProgram* program = nullptr);
    /// Indexed triangles (indices into `vertices`), positions mapped through `transform` to world points.
    void addTriangles(const Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                      size_t vertexCount, const uint16_t* indices, size_t indexCount,
                      const AffineTransform& transform = AffineTransform::identity(),
                      GLProgram* program = nullptr);
    void addCustom(const AffineTransform& modelView, CustomCallback callback);
    void clear(const Color4F& color, bool depthAndStencil = true);  ///< clears the current target
    void clearStencil(int value);

    // Structure (queued)
    void pushGroup();  ///< later submissions go into a sub-queue that runs at this place
    void popGroup();
    /// draws into `target` (in its pixels) until popRenderTarget
    void pushRenderTarget(FrameBuffer* target);
    void popRenderTarget();
    /// `target` is going away: queued drawing into it is dropped instead of reaching a dead framebuffer.
    void discardTarget(const FrameBuffer* target);
    void pushScissor(const Rect& worldRect);  ///< only pixels inside (and inside any outer scissor) change
    void popScissor();
    /// What is drawn next writes only the stencil: fragments with alpha not above `alphaThreshold`
    /// leave none (1 or more draws the whole shape). `inverted` lets content through outside the shape.
    void beginStencilClip(float alphaThreshold, bool inverted);
    void beginStencilContent();  ///< what is drawn next is clipped by the stencil shape
    void endStencilClip();

    // Execution
    void render();  ///< executes and empties the queue ("render now"); no-op before initGL
    /// Empties the queue without drawing any of it (a frame the stage found unchanged).
    void discard() { resetQueues(); }
    /// What the queue would draw on the screen, as one number: two equal numbers draw the same picture
    /// as long as no texture's pixels changed in between (Texture2D::getPixelGeneration). False when
    /// the queue cannot be summed up so: it draws into a render target or runs a custom command,
    /// whose effects lie outside it. A custom program's uniforms are not part of the number either.
    bool fingerprint(uint64_t& out) const;
    /// Times render() has executed a non-empty queue: drawing done outside a frame the stage knows of.
    uint64_t getExecutionCount() const { return m_executions; }
    /// Reads `width`×`height` pixels at (x, y) of a framebuffer (0: the screen) into `out`, top row first.
    bool readPixels(uint32_t framebuffer, int x, int y, int width, int height, bool unpremultiply,
                    Image& out);
    /// The same pixels as stored: bottom row first, alpha as drawn, into `out` (width × height × 4
    /// bytes). Reads what has run so far, so it may be called from a custom command. False on failure.
    bool readRawPixels(uint32_t framebuffer, int x, int y, int width, int height, uint8_t* out);

    // Counters: the running frame's since beginFrame(), and the last finished frame's (endFrame())
    void beginFrame();
    void endFrame();
    unsigned getDrawCallsLastFrame() const { return m_lastDrawCalls; }
    /// Pixels the last frame's triangles covered, in every target (overdraw counts each time): what a
    /// fill-bound GPU spends its frame on.
    double getFillLastFrame() const { return m_lastFill; }
    size_t getVerticesLastFrame() const { return m_lastVertices; }
    unsigned getDrawCalls() const { return m_drawCalls; }
    size_t getVertexCount() const { return m_vertexCount; }
    size_t getQueuedCommandCount() const;

private:
    enum class Kind : uint8_t {
        Triangles,
        Custom,
        Group,
        PushTarget,
        PopTarget,
        Clear,
        ClearStencil,
        PushScissor,
        PopScissor,
        StencilBegin,
        StencilContent,
        StencilEnd,
    };
    struct Command {
        Kind kind;
        BlendFunc blend;
        uint32_t texture = 0;
        GLProgram* program = nullptr;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;  ///< 0 for quads: their indices are implied
        uint32_t payload = 0;     ///< index into the side table of its kind
        bool solid = false;       ///< an opaque quad of one colour: where it covers the screen, a clear
        Color4B solidColor{};
    };
    struct Queue {
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    struct CustomEntry {
        Mat4 modelView;
        CustomCallback callback;
    };
    struct StencilLayer {
        float alphaThreshold;
        bool inverted;
    };
    struct IntRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    /// What a render target needs while commands run: restored after custom commands and nested targets.
    struct TargetState {
        uint32_t framebuffer = 0;
        IntRect viewport;
        Size pointSize;    ///< the extent of the projection, in points
        Vec2 pointOrigin;  ///< the point at the viewport's lower-left corner
        Mat4 projection;
        bool hasStencil = true;
        std::vector<IntRect> scissors;
        std::vector<StencilLayer> stencil;
        bool drawingStencil = false;
        bool discard = false;  ///< its framebuffer is gone: draw nothing
    };

    Queue& currentQueue() { return m_queues[m_queueStack.back()]; }
    void pushCommand(Command command);
    /// Runs a queue; the screen's own draws before `hiddenBefore` are skipped (an opaque quad there
    /// covers the whole screen).
    void executeQueue(size_t queueIndex, size_t hiddenBefore = 0);
    size_t findScreenCover(const Queue& queue) const;
    bool coversScreen(const Queue& queue, const Command& command) const;
    bool onBareScreen() const;
    void clearScreenTo(const Color4B& color);
    void executeCommand(const Queue& queue, const Command& command);
    void flushBatch(const Queue& queue, size_t first, size_t last);
    bool sameBatch(const Command& a, const Command& b) const;
    void drawBatch(const Queue& queue, size_t first, size_t last);
    double coveredPixels(const Queue& queue, const Command& command) const;
    void runCustom(const CustomEntry& entry);
    void restoreState();
    void applyTarget(const TargetState& target);
    void applyScissor(const TargetState& target);
    void applyStencil(const TargetState& target);
    void useProgram(GLProgram* program);
    void bindTexture(uint32_t texture);
    void setBlend(const BlendFunc& blend);
    void bindVertexLayout();
    IntRect toTargetPixels(const TargetState& target, const Rect& worldRect) const;
    GLProgram* programFor(const Command& command);
    static void markSolid(Command& command, const Texture2D* texture, const Vertex quad[4]);
    static BlendFunc blendFor(const Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                              size_t vertexCount, const GLProgram* program);
    void resetQueues();
    bool fingerprintQueue(size_t queueIndex, uint64_t& hash) const;

    bool m_ready = false;
    GLProgramCache m_programs;
    GLProgram* m_textureColor = nullptr;
    GLProgram* m_color = nullptr;
    GLProgram* m_textureColorAlphaTest = nullptr;
    GLProgram* m_colorAlphaTest = nullptr;
    uint32_t m_vertexBuffer = 0;
    uint32_t m_indexBuffer = 0;
    int m_maxVertexAttribs = 8;

    std::vector<Queue> m_queues;
    size_t m_queuesInUse = 1;
    std::vector<size_t> m_queueStack;
    std::vector<CustomEntry> m_customs;
    std::vector<Rect> m_scissorRects;
    std::vector<FrameBuffer*> m_targets;
    std::vector<Color4F> m_clearColors;
    std::vector<StencilLayer> m_stencilLayers;
    std::vector<uint16_t> m_batchIndices;

    TargetState m_screen;
    std::vector<TargetState> m_targetStack;  ///< while executing: the screen at the bottom
    GLProgram* m_boundProgram = nullptr;
    uint32_t m_boundTexture = ~0u;
    BlendFunc m_boundBlend{~0u, ~0u};
    bool m_warnedNoStencil = false;

    uint64_t m_executions = 0;
    double m_fill = 0.0;
    double m_lastFill = 0.0;
    unsigned m_drawCalls = 0;
    size_t m_vertexCount = 0;
    unsigned m_lastDrawCalls = 0;
    size_t m_lastVertices = 0;
};

}  // namespace engine
