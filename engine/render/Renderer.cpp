/** @file Renderer.cpp Command queue, batching and the GL state it restores. */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
// Queues drawing as plain commands with copied vertices, then replays them into GL when render()
// is called. Submission methods append to the queue on top of m_queueStack; larger arguments go
// into side vectors, and the command's payload holds the index. render() sets a known GL state,
// runs queue 0 in order, recursing into groups, merges neighbouring triangle commands with the
// same texture, program and blend, then empties the queues. Targets, scissors and stencil layers
// live in m_targetStack during the run, and the m_bound members mirror GL's state, so foreign GL
// code must be followed by restoreState().
constexpr const char* kTag = "gl";
/// Indices are 16-bit (all GLES 2 guarantees), so one draw call covers at most this many vertices.
constexpr uint32_t kMaxBatchVertices = 65536;
/// 8 stencil bits, one per nesting level of clipping.
constexpr size_t kMaxStencilLayers = 8;
// restoreState() switches off the vertex attribute arrays from this index up; bindVertexLayout()
// enables the three that the Vertex layout uses.
constexpr GLint kVertexAttribsKept = 3;
// Both projections run from minus this to plus this in depth, so flat geometry at z 0 sits in the
// middle of the range.
constexpr float kProjectionDepth = 1024.0f;
// Corners 1 and 2 are the diagonal both triangles share. drawBatch() adds the quad's offset, so a
// second quad in the batch becomes 4 5 6, 6 5 7.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// Two position floats, four colour bytes and two texture floats make 8 + 4 + 8 = 20. Padding would
// also reach mixBytes() and make equal vertices hash apart.
static_assert(sizeof(Vertex) == 20, "Vertex is uploaded as is");
// setBlend() hands src and dst to glBlendFunc without translating them, so these constants have to
// equal GL's own values.
static_assert(BlendFunc::kOne == GL_ONE && BlendFunc::kZero == GL_ZERO, "blend factors are GL enums");
static_assert(BlendFunc::kSrcAlpha == GL_SRC_ALPHA && BlendFunc::kOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA,
              "blend factors are GL enums");
static_assert(BlendFunc::kDstColor == GL_DST_COLOR && BlendFunc::kOneMinusDstColor == GL_ONE_MINUS_DST_COLOR,
              "blend factors are GL enums");

Vec2 applyTransform(const AffineTransform& t, float x, float y) {
    return t.apply(Vec2(x, y));
}

/// Folds `bytes` into `hash` eight at a time (a multiply-xorshift mix): fast enough to run over every
/// vertex of a frame, and a changed byte changes the result.
uint64_t mixBytes(uint64_t hash, const void* bytes, size_t size) {
    // Odd, so multiplying modulo 2^64 maps different inputs to different results; the xorshift
    // that follows can be undone too. Two different words mixed into the same hash therefore
    // cannot end up equal at that step.
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const unsigned char*>(bytes);
    auto mix = [&hash](uint64_t word) {
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, because the input need not be aligned to
        // eight bytes.
        std::memcpy(&word, p + i, 8);
        mix(word);
    }
    // The tail starts from the size, so the length counts even when no bytes are left over. A
    // 20-byte vertex gives two full words, then a tail with 20 above its last four bytes; at most
    // seven bytes are shifted in, which leaves the size's low byte in place.
    uint64_t tail = size;
    for (; i < size; ++i) tail = (tail << 8) | p[i];
    mix(tail);
    return hash;
}

// Hashes the object's raw bytes, so it suits plain values without padding. Values that compare
// equal but differ in bytes, such as 0.0 and -0.0, hash apart.
template <typename T>
uint64_t mixValue(uint64_t hash, const T& value) {
    return mixBytes(hash, &value, sizeof value);
}
}  // namespace

// Queue 0 is the root that render() starts from, and the stack begins with its index so that
// submissions have a queue before a group is opened.
Renderer::Renderer() : m_queues(1), m_queueStack{0} {}

Renderer::~Renderer() = default;

// Needs a current GL context and does nothing once it has succeeded. The stencil bits are those of
// the framebuffer bound at the time, so the screen's has to be bound when this runs.
bool Renderer::initGL() {
    if (m_ready) return true;
    // No program yet: each is compiled when first drawn with, and a first frame of one colour is a
    // clear that needs none.
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &m_maxVertexAttribs);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    m_screen.hasStencil = stencilBits > 0;
    m_ready = m_vertexBuffer != 0 && m_indexBuffer != 0;
    if (!m_ready) ENGINE_LOG_ERROR(kTag, "vertex buffers could not be created");
    return m_ready;
}

// glGetString returns null when no context is current, hence the fallback texts.
std::string Renderer::describeContext() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "no GL") + " / " + (renderer ? renderer : "?");
}

// Drops queued work and deletes the GL objects, so the context must still be current. The four
// program pointers are cleared along with the cache they came from, or programFor() would return
// stale ones after a later initGL().
void Renderer::shutdownGL() {
    resetQueues();
    m_programs.removeAllPrograms();
    m_textureColor = m_color = m_textureColorAlphaTest = m_colorAlphaTest = nullptr;
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    m_vertexBuffer = m_indexBuffer = 0;
    m_ready = false;
}

// The viewport is in pixels, the design size and origin in points; the projection maps one onto
// the other. A 640x360 design size in a 1280x720 viewport makes a point two pixels wide. render()
// copies m_screen to the bottom of its target stack when it starts.
void Renderer::setScreenViewport(int x, int y, int width, int height, const Size& designSize,
                                 const Vec2& origin) {
    m_screen.viewport = {x, y, width, height};
    m_screen.pointSize = designSize;
    m_screen.pointOrigin = origin;
    m_screen.projection =
        Mat4::orthographic(origin.x, origin.x + designSize.width, origin.y, origin.y + designSize.height,
                           -kProjectionDepth, kProjectionDepth);
}

// ---- submission

void Renderer::pushCommand(Command command) {
    currentQueue().commands.push_back(command);
}

// Takes corners that are already in world coordinates, as no transform is applied here. No indices
// are stored: an index count of zero tells drawBatch() to expand the vertices with kQuadIndices.
void Renderer::addQuad(const Texture2D* texture, const BlendFunc& blend, const Vertex quad[4],
                       GLProgram* program) {
    Queue& queue = currentQueue();
    Command command{Kind::Triangles, blendFor(texture, blend, quad, 4, program)};
    command.texture = texture ? texture->getName() : 0;
    command.program = program;
    // Has to follow the lines above, because it reads the blend and program already settled in the
    // command.
    markSolid(command, texture, quad);
    // Taken before the insert below, so it points at this quad's first corner.
    command.firstVertex = static_cast<uint32_t>(queue.vertices.size());
    command.vertexCount = 4;
    queue.vertices.insert(queue.vertices.end(), quad, quad + 4);
    queue.commands.push_back(command);
}

// Copies the mesh into the queue with its positions transformed on the CPU. Meshes with different
// transforms can then share one draw call, which uses an identity model matrix.
void Renderer::addTriangles(const Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                            size_t vertexCount, const uint16_t* indices, size_t indexCount,
                            const AffineTransform& transform, GLProgram* program) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    // 65536 vertices are the most that 16-bit indices can reach, 0 to 65535, and a command is not
    // split between draw calls.
    if (vertexCount > kMaxBatchVertices || indexCount % 3 != 0) {
        ENGINE_LOG_WARN(kTag, "triangles refused: %zu vertices, %zu indices", vertexCount, indexCount);
        return;
    }
    // Checked before anything is appended, so a refused mesh leaves the queue as it was. An index
    // past the vertices would otherwise reach into a neighbour's vertices or beyond the uploaded
    // buffer.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            ENGINE_LOG_WARN(kTag, "triangles refused: index %u beyond %zu vertices", indices[i], vertexCount);
            return;
        }
    }
    Queue& queue = currentQueue();
    Command command{Kind::Triangles, blendFor(texture, blend, vertices, vertexCount, program)};
    command.texture = texture ? texture->getName() : 0;
    command.program = program;
    command.firstVertex = static_cast<uint32_t>(queue.vertices.size());
    command.vertexCount = static_cast<uint32_t>(vertexCount);
    command.firstIndex = static_cast<uint32_t>(queue.indices.size());
    command.indexCount = static_cast<uint32_t>(indexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        const Vec2 p = applyTransform(transform, v.x, v.y);
        v.x = p.x;
        v.y = p.y;
        queue.vertices.push_back(v);
    }
    // The indices stay relative to this command's first vertex; drawBatch() shifts them once it
    // knows where the batch begins.
    queue.indices.insert(queue.indices.end(), indices, indices + indexCount);
    queue.commands.push_back(command);
}

// Marks a quad that comes out as one opaque colour, which executeQueue() can replace by a clear
// when it covers the screen. That takes disabled blending, the built-in program, four equal corner
// colours and a texture, if there is one, of a single colour.
void Renderer::markSolid(Command& command, const Texture2D* texture, const Vertex quad[4]) {
    if (command.blend != BlendFunc::disabled() || command.program != nullptr) return;
    for (int i = 1; i < 4; ++i) {
        if (!(quad[i].color == quad[0].color)) return;
    }
    // White leaves the tint unchanged when there is no texture; otherwise isOneColour() supplies
    // the texture's colour here.
    Color4B picture(255, 255, 255, 255);
    if (texture != nullptr && !texture->isOneColour(picture)) return;
    const Color4B& tint = quad[0].color;
    command.solid = true;
    // The texture colour times the tint, rounded down: 200 tinted by 128 gives 25600 / 255 = 100.
    command.solidColor = Color4B(static_cast<uint8_t>(picture.r * tint.r / 255),
                                 static_cast<uint8_t>(picture.g * tint.g / 255),
                                 static_cast<uint8_t>(picture.b * tint.b / 255), 255);
}

BlendFunc Renderer::blendFor(const Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                             size_t vertexCount, const GLProgram* program) {
    // Drawing something opaque "over" what is there replaces it: the same pixels with no blending,
    // which spares the GPU reading back every pixel under it.
    const bool over = blend == BlendFunc::alphaPremultiplied() || blend == BlendFunc::alphaNonPremultiplied();
    // A caller's own program may put out any alpha, so nothing can be concluded from the vertices
    // and the requested blend stays.
    if (!over || program != nullptr || (texture != nullptr && !texture->isOpaque())) return blend;
    // One corner below 255 is enough to keep blending, since alpha is interpolated across the
    // triangle. With 255 at every corner it stays 255 throughout.
    for (size_t i = 0; i < vertexCount; ++i) {
        if (vertices[i].color.a != 255) return blend;
    }
    return BlendFunc::disabled();
}

// The callback is kept until render() has run, so whatever it captured must live that long. An
// empty callback queues nothing.
void Renderer::addCustom(const AffineTransform& modelView, CustomCallback callback) {
    if (!callback) return;
    Command command{Kind::Custom, {}};
    command.payload = static_cast<uint32_t>(m_customs.size());
    m_customs.push_back({Mat4::fromAffine(modelView), std::move(callback)});
    pushCommand(command);
}

void Renderer::clear(const Color4F& color, bool depthAndStencil) {
    Command command{Kind::Clear, {}};
    command.payload = static_cast<uint32_t>(m_clearColors.size());
    // A clear has no texture, so this field carries the depth and stencil flag; executeCommand()
    // and fingerprintQueue() read it that way.
    command.texture = depthAndStencil ? 1 : 0;
    m_clearColors.push_back(color);
    pushCommand(command);
}

void Renderer::clearStencil(int value) {
    Command command{Kind::ClearStencil, {}};
    // The value itself is the payload, cut to the eight stencil bits: -1 becomes 255 and 256
    // becomes 0.
    command.payload = static_cast<uint32_t>(value & 0xFF);
    pushCommand(command);
}

// Opens a queue whose commands will run at this point of the current one. Queues left from earlier
// frames are reused before a new one is made; growing m_queues can move its elements, so no Queue
// reference may be held across this call.
void Renderer::pushGroup() {
    if (m_queuesInUse == m_queues.size()) m_queues.emplace_back();
    const size_t index = m_queuesInUse++;
    Command command{Kind::Group, {}};
    command.payload = static_cast<uint32_t>(index);
    // Goes into the parent queue, so it must come before the index is stacked. The other way round
    // the group would contain itself and executeQueue() would recurse without end.
    pushCommand(command);
    m_queueStack.push_back(index);
}

void Renderer::popGroup() {
    // The root entry stays on the stack whatever the caller does, because currentQueue() needs
    // one.
    if (m_queueStack.size() <= 1) {
        ENGINE_LOG_WARN(kTag, "popGroup without pushGroup");
        return;
    }
    m_queueStack.pop_back();
}

// Only the pointer is queued. A target destroyed before render() must be withdrawn with
// discardTarget(); null is accepted and makes the drawing up to the matching pop disappear.
void Renderer::pushRenderTarget(FrameBuffer* target) {
    Command command{Kind::PushTarget, {}};
    command.payload = static_cast<uint32_t>(m_targets.size());
    m_targets.push_back(target);
    pushCommand(command);
}

void Renderer::discardTarget(const FrameBuffer* target) {
    // Entries are set to null instead of erased, because queued commands refer to them by index.
    // Execution then skips the drawing meant for that target but keeps pushes and pops paired.
    for (FrameBuffer*& queued : m_targets) {
        if (queued == target) queued = nullptr;
    }
}

void Renderer::popRenderTarget() {
    pushCommand(Command{Kind::PopTarget, {}});
}

// Kept in world points; the conversion to pixels waits until execution, when the target and its
// scale are known.
void Renderer::pushScissor(const Rect& worldRect) {
    Command command{Kind::PushScissor, {}};
    command.payload = static_cast<uint32_t>(m_scissorRects.size());
    m_scissorRects.push_back(worldRect);
    pushCommand(command);
}

void Renderer::popScissor() {
    pushCommand(Command{Kind::PopScissor, {}});
}

// Opens a clip in three phases: what is drawn up to beginStencilContent() forms the shape, what
// follows up to endStencilClip() is clipped by it. A threshold below 1 has the built-in alpha-test
// programs draw the shape; otherwise the plain ones do.
void Renderer::beginStencilClip(float alphaThreshold, bool inverted) {
    Command command{Kind::StencilBegin, {}};
    command.payload = static_cast<uint32_t>(m_stencilLayers.size());
    m_stencilLayers.push_back({alphaThreshold, inverted});
    pushCommand(command);
}

void Renderer::beginStencilContent() {
    pushCommand(Command{Kind::StencilContent, {}});
}
void Renderer::endStencilClip() {
    pushCommand(Command{Kind::StencilEnd, {}});
}

// Sums the root and the groups in use; the command that opens a group counts as one too.
size_t Renderer::getQueuedCommandCount() const {
    size_t count = 0;
    for (size_t i = 0; i < m_queuesInUse; ++i) count += m_queues[i].commands.size();
    return count;
}

// ---- execution

void Renderer::beginFrame() {
    // The counters add up over every render() until endFrame(), so a frame may contain several.
    m_drawCalls = 0;
    m_vertexCount = 0;
    m_fill = 0.0;
}

void Renderer::endFrame() {
    // Published as a set, so readers of the last frame's figures do not see a count still growing.
    m_lastDrawCalls = m_drawCalls;
    m_lastVertices = m_vertexCount;
    m_lastFill = m_fill;
    // A window's swap hands the frame to the driver; an offscreen surface's swap does not, and a
    // software driver then keeps every frame's buffers queued. Flushing here keeps memory flat.
    if (m_ready) glFlush();
}

// Hashes what render() would draw, so that a caller can compare two frames; call it before
// render(), which empties the queues. Textures count by name and not by content. When the queue
// holds something that cannot be summed up this returns false and leaves `out` alone.
bool Renderer::fingerprint(uint64_t& out) const {
    uint64_t hash = mixValue(0, m_screen.viewport);
    hash = mixValue(hash, m_screen.projection);
    if (!fingerprintQueue(0, hash)) return false;
    out = hash;
    return true;
}

bool Renderer::fingerprintQueue(size_t queueIndex, uint64_t& hash) const {
    const Queue& queue = m_queues[queueIndex];
    for (const Command& command : queue.commands) {
        hash = mixValue(hash, static_cast<uint8_t>(command.kind));
        switch (command.kind) {
            case Kind::Triangles:
                hash = mixValue(hash, command.blend);
                hash = mixValue(hash, command.texture);
                // Hashed by address; null stands for the built-in programs.
                hash = mixValue(hash, command.program);
                hash = mixBytes(hash, &queue.vertices[command.firstVertex],
                                command.vertexCount * sizeof(Vertex));
                // Quads have no indices, and their firstIndex must not be used to look into the
                // index array, which may be empty.
                if (command.indexCount > 0)
                    hash = mixBytes(hash, &queue.indices[command.firstIndex],
                                    command.indexCount * sizeof(uint16_t));
                break;
            case Kind::Custom:
            case Kind::PushTarget:
                // A callback can draw anything, and a pushed target changes a framebuffer besides
                // the screen, so a matching hash would prove too little.
                return false;
            case Kind::Group:
                // The payload is the queue index. The end of a group leaves no trace in the hash,
                // which is sound because a command draws the same just inside the group as just
                // after it.
                if (!fingerprintQueue(command.payload, hash)) return false;
                break;
            case Kind::Clear:
                hash = mixValue(hash, m_clearColors[command.payload]);
                hash = mixValue(hash, command.texture);
                break;
            case Kind::PushScissor:
                hash = mixValue(hash, m_scissorRects[command.payload]);
                break;
            case Kind::StencilBegin:
                hash = mixValue(hash, m_stencilLayers[command.payload].alphaThreshold);
                hash = mixValue(hash, m_stencilLayers[command.payload].inverted);
                break;
            case Kind::ClearStencil:
                hash = mixValue(hash, command.payload);
                break;
            case Kind::PopTarget:
            case Kind::PopScissor:
            case Kind::StencilContent:
            case Kind::StencilEnd:
                // The kind, already mixed in above, is all these commands hold.
                break;
        }
    }
    return true;
}

// Runs everything queued and empties the queues, whether or not GL is ready. Groups left open
// still draw, because the command that runs them was queued when they were opened.
void Renderer::render() {
    if (m_queueStack.size() != 1) {
        ENGINE_LOG_WARN(kTag, "render with %zu groups still open; closing them", m_queueStack.size() - 1);
        m_queueStack.resize(1);
    }
    if (!m_ready) {
        // Without GL the commands are dropped, or they would pile up from frame to frame.
        resetQueues();
        return;
    }
    if (!m_queues[0].commands.empty()) ++m_executions;
    // Must come before restoreState(), which applies the target on top of this stack.
    m_targetStack.assign(1, m_screen);
    restoreState();
    // The cover is sought in the root queue alone; groups run without one.
    executeQueue(0, findScreenCover(m_queues[0]));
    if (m_targetStack.size() != 1) ENGINE_LOG_WARN(kTag, "render target left open at the end of the queue");
    m_targetStack.resize(1);
    // Scissors and stencil layers left open by unpaired calls are dropped here, so GL is handed
    // back with clipping off and colour writes on.
    m_targetStack[0].scissors.clear();
    m_targetStack[0].stencil.clear();
    m_targetStack[0].drawingStencil = false;
    applyTarget(m_targetStack[0]);
    resetQueues();
}

// clear() keeps the vectors' memory, so following frames fill the same storage without allocating
// again. Queues of closed groups stay in m_queues for pushGroup() to reuse.
void Renderer::resetQueues() {
    for (size_t i = 0; i < m_queuesInUse; ++i) {
        m_queues[i].commands.clear();
        m_queues[i].vertices.clear();
        m_queues[i].indices.clear();
    }
    m_queuesInUse = 1;
    m_queueStack.assign(1, 0);
    m_customs.clear();
    m_scissorRects.clear();
    m_targets.clear();
    m_clearColors.clear();
    m_stencilLayers.clear();
}

// `hiddenBefore` is the index of the quad that covers the screen, with 0 meaning there is none.
// For commands Clear, A, B, cover, D it is 3: the clear runs, A and B are skipped, the cover is
// drawn or turned into a clear, and D is drawn. Other kinds of command run even before the cover,
// since they may change state or fill a target.
void Renderer::executeQueue(size_t queueIndex, size_t hiddenBefore) {
    // Iterate by index: the queue's storage stays put while it runs (submissions wait for the next render).
    const Queue& queue = m_queues[queueIndex];
    const size_t count = queue.commands.size();
    size_t i = 0;
    while (i < count) {
        const Command& command = queue.commands[i];
        // onBareScreen() is asked as well because triangles before the cover may belong to a
        // target, whose picture is still needed.
        if (command.kind == Kind::Triangles && i <= hiddenBefore && hiddenBefore > 0 && onBareScreen()) {
            // Behind the cover nothing shows; a cover of one colour is a clear, which needs no shader.
            if (i < hiddenBefore || command.solid) {
                if (i == hiddenBefore) clearScreenTo(command.solidColor);
                ++i;
                continue;
            }
        }
        if (command.kind != Kind::Triangles) {
            executeCommand(queue, command);
            ++i;
            continue;
        }
        size_t end = i + 1;
        uint32_t vertices = command.vertexCount;
        // A batch stops before the cover: its run of the same texture starts with it.
        const size_t batchLimit = i < hiddenBefore ? hiddenBefore : count;
        // The commands joined here are neighbours in one queue, so their vertices lie end to end.
        // 16384 quads make exactly 65536 vertices and still fit; the next one starts a new batch.
        while (end < batchLimit && sameBatch(command, queue.commands[end]) &&
               vertices + queue.commands[end].vertexCount <= kMaxBatchVertices) {
            vertices += queue.commands[end].vertexCount;
            ++end;
        }
        drawBatch(queue, i, end);
        i = end;
    }
}

// Returns the last quad that covers the whole screen. A cover at index 0 and no cover at all both
// give 0, which does no harm: nothing lies before the first command.
size_t Renderer::findScreenCover(const Queue& queue) const {
    // Only commands drawn straight onto the screen count: inside a target, a scissor or a stencil
    // clip a quad covers less than it seems to.
    size_t cover = 0;
    int nesting = 0;
    for (size_t i = 0; i < queue.commands.size(); ++i) {
        const Command& command = queue.commands[i];
        switch (command.kind) {
            case Kind::PushTarget:
            case Kind::PushScissor:
            case Kind::StencilBegin:
                ++nesting;
                break;
            case Kind::PopTarget:
            case Kind::PopScissor:
            case Kind::StencilEnd:
                // A pop without its push takes the count below zero, and no quad qualifies while
                // it is not zero. That errs towards drawing too much rather than hiding something
                // visible.
                --nesting;
                break;
            case Kind::Triangles:
                if (nesting == 0 && coversScreen(queue, command)) cover = i;
                break;
            default:
                break;
        }
    }
    return cover;
}

// Says yes only to an opaque, upright quad drawn by the built-in program. A caller's program could
// move the vertices or leave holes, and a blended quad lets what is behind show through.
bool Renderer::coversScreen(const Queue& queue, const Command& command) const {
    if (command.blend != BlendFunc::disabled() || command.program != nullptr || command.indexCount != 0 ||
        command.vertexCount != 4)
        return false;
    const Vertex* v = &queue.vertices[command.firstVertex];
    // The quad's triangles (0 1 2) and (2 1 3) fill an upright rectangle when 0 and 3 are opposite
    // corners and 1 and 2 the other two.
    const bool upright = (v[1].x == v[3].x && v[1].y == v[0].y && v[2].x == v[0].x && v[2].y == v[3].y) ||
                         (v[1].x == v[0].x && v[1].y == v[3].y && v[2].x == v[3].x && v[2].y == v[0].y);
    if (!upright) return false;
    // Min and max allow for quads mirrored either way. On a 1280x720 screen with its origin at 0,
    // a quad from -10 to 1290 and -10 to 730 covers; one ending at x 1279 does not.
    const float left = std::min(v[0].x, v[3].x), right = std::max(v[0].x, v[3].x);
    const float bottom = std::min(v[0].y, v[3].y), top = std::max(v[0].y, v[3].y);
    const Vec2& origin = m_screen.pointOrigin;
    const Size& size = m_screen.pointSize;
    return left <= origin.x && bottom <= origin.y && right >= origin.x + size.width &&
           top >= origin.y + size.height;
}

// The execution-time counterpart of the nesting count in findScreenCover(): the screen is the
// current target, with no scissor, stencil layer or discarded target in force.
bool Renderer::onBareScreen() const {
    const TargetState& target = m_targetStack.back();
    return m_targetStack.size() == 1 && target.scissors.empty() && target.stencil.empty() && !target.discard;
}

void Renderer::clearScreenTo(const Color4B& color) {
    // Only the viewport: bars around it keep the frame's own clear colour.
    const IntRect& view = m_screen.viewport;
    // glClear ignores the viewport but obeys the scissor, so the viewport is set as the scissor
    // for this one clear. applyScissor() then puts the target's own state back.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.w, view.h);
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor(m_targetStack.back());
}

// Target and clip state need no comparison: a command that changes them would stand between the
// two and end the batch. `a` is known to be Triangles already.
bool Renderer::sameBatch(const Command& a, const Command& b) const {
    return b.kind == Kind::Triangles && a.texture == b.texture && a.program == b.program &&
           a.blend == b.blend;
}

GLProgram* Renderer::programFor(const Command& command) {
    if (command.program) return command.program;
    const TargetState& target = m_targetStack.back();
    // Alpha testing matters while a stencil shape is drawn: pixels the shader discards leave the
    // stencil bit as it was, so a texture's transparent parts stay out of the shape. A threshold
    // of 1 or more uses the whole geometry.
    const bool alphaTest =
        target.drawingStencil && !target.stencil.empty() && target.stencil.back().alphaThreshold < 1.0f;
    // Compiled when first drawn with: most screens never need all of them.
    auto cached = [this](GLProgram*& slot, const char* name) {
        // A null result is not remembered, so the cache is asked again at the next draw.
        if (slot == nullptr) slot = m_programs.getProgram(name);
        return slot;
    };
    if (command.texture) {
        return alphaTest ? cached(m_textureColorAlphaTest, GLProgramCache::kPositionTextureColorAlphaTest)
                         : cached(m_textureColor, GLProgramCache::kPositionTextureColor);
    }
    return alphaTest ? cached(m_colorAlphaTest, GLProgramCache::kPositionColorAlphaTest)
                     : cached(m_color, GLProgramCache::kPositionColor);
}

// Draws the commands from `first` up to but not including `last` with one GL call. State comes
// from the first command, as sameBatch() has matched the others to it.
void Renderer::drawBatch(const Queue& queue, size_t first, size_t last) {
    if (m_targetStack.back().discard) return;
    const Command& head = queue.commands[first];
    const uint32_t firstVertex = head.firstVertex;
    const Command& tail = queue.commands[last - 1];
    // Works as a plain difference because the commands' vertices follow one another without gaps.
    const uint32_t vertexCount = tail.firstVertex + tail.vertexCount - firstVertex;

    m_batchIndices.clear();
    for (size_t c = first; c < last; ++c) {
        const Command& command = queue.commands[c];
        // Fits 16 bits, because executeQueue() keeps a batch within 65536 vertices.
        const auto base = static_cast<uint16_t>(command.firstVertex - firstVertex);
        if (command.indexCount == 0) {
            for (uint32_t q = 0; q < command.vertexCount; q += 4) {
                for (const uint16_t index : kQuadIndices)
                    m_batchIndices.push_back(static_cast<uint16_t>(base + q + index));
            }
        } else {
            const uint16_t* indices = &queue.indices[command.firstIndex];
            for (uint32_t k = 0; k < command.indexCount; ++k)
                m_batchIndices.push_back(static_cast<uint16_t>(base + indices[k]));
        }
    }

    GLProgram* program = programFor(head);
    // Without a program the batch is skipped and does not enter the statistics.
    if (!program) return;
    useProgram(program);
    const TargetState& target = m_targetStack.back();
    // The vertices are in world coordinates already, so the projection is the one matrix still to
    // apply. The program has to be in use before its uniforms are set.
    program->setUniformsForBuiltins(Mat4::identity(), target.projection);
    if (target.drawingStencil && !target.stencil.empty()) {
        program->setUniform1f(GLProgramCache::kUniformAlphaValue, target.stencil.back().alphaThreshold);
    }
    if (head.texture) bindTexture(head.texture);
    setBlend(head.blend);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Replacing the whole buffer lets GL keep the old contents for draws still in flight, so
    // earlier batches are not disturbed.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)),
                 &queue.vertices[firstVertex], GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_batchIndices.size() * sizeof(uint16_t)),
                 m_batchIndices.data(), GL_STREAM_DRAW);
    // glVertexAttribPointer records the array buffer bound at that moment, so this must follow the
    // binding of m_vertexBuffer.
    bindVertexLayout();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_batchIndices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++m_drawCalls;
    m_vertexCount += vertexCount;
    for (size_t c = first; c < last; ++c) m_fill += coveredPixels(queue, queue.commands[c]);
}

// Estimates the pixels a command fills, for the frame's statistics. Triangles are measured in
// full, without regard to viewport, scissor or overlap. A 100x50 point quad at two pixels a point
// counts 100 * 50 * 2 * 2 = 20000.
double Renderer::coveredPixels(const Queue& queue, const Command& command) const {
    const TargetState& target = m_targetStack.back();
    const double sx = target.pointSize.width > 0.0f ? target.viewport.w / target.pointSize.width : 1.0;
    const double sy = target.pointSize.height > 0.0f ? target.viewport.h / target.pointSize.height : 1.0;
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vertex& p = queue.vertices[command.firstVertex + a];
        const Vertex& q = queue.vertices[command.firstVertex + b];
        const Vertex& r = queue.vertices[command.firstVertex + c];
        // Half the cross product of two edges is the triangle's area; fabs makes either winding
        // count.
        return std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5 * sx * sy;
    };
    double area = 0.0;
    if (command.indexCount == 0) {
        for (uint32_t q = 0; q + 3 < command.vertexCount; q += 4)
            area += triangle(q, q + 1, q + 2) + triangle(q + 2, q + 1, q + 3);
    } else {
        const uint16_t* indices = &queue.indices[command.firstIndex];
        for (uint32_t k = 0; k + 2 < command.indexCount; k += 3)
            area += triangle(indices[k], indices[k + 1], indices[k + 2]);
    }
    return area;
}

void Renderer::executeCommand(const Queue& queue, const Command& command) {
    // This reference dies once the stack grows, so the cases that push use m_targetStack.back()
    // afterwards.
    TargetState& target = m_targetStack.back();
    // Inside a discarded target only target changes, which keep the stack paired, and groups,
    // which may contain such changes, still run.
    if (target.discard && command.kind != Kind::PushTarget && command.kind != Kind::PopTarget &&
        command.kind != Kind::Group) {
        return;
    }
    switch (command.kind) {
        case Kind::Triangles:
            break;
        case Kind::Custom:
            runCustom(m_customs[command.payload]);
            break;
        case Kind::Group:
            executeQueue(command.payload);
            break;
        case Kind::PushTarget: {
            const FrameBuffer* fb = m_targets[command.payload];
            TargetState state;
            if (!fb) {
                // The copy gives the matching pop something to remove. GL stays untouched, since
                // nothing will be drawn while this entry is on top.
                state = target;
                state.discard = true;
                m_targetStack.push_back(state);
                break;
            }
            state.framebuffer = fb->getName();
            state.viewport = {0, 0, fb->getWidth(), fb->getHeight()};
            // In an offscreen target one point is one pixel, with the origin at its lower left.
            // Outer scissors and stencil layers stay in the outer entry and take effect again on
            // the pop.
            state.pointSize = Size(static_cast<float>(fb->getWidth()), static_cast<float>(fb->getHeight()));
            state.projection = Mat4::orthographic(0.0f, state.pointSize.width, 0.0f, state.pointSize.height,
                                                  -kProjectionDepth, kProjectionDepth);
            state.hasStencil = fb->hasStencil();
            m_targetStack.push_back(state);
            applyTarget(m_targetStack.back());
            break;
        }
        case Kind::PopTarget:
            // The screen at the bottom is not popped, so an unpaired pop has no effect.
            if (m_targetStack.size() > 1) {
                m_targetStack.pop_back();
                applyTarget(m_targetStack.back());
            }
            break;
        case Kind::Clear: {
            const Color4F& color = m_clearColors[command.payload];
            // glClear obeys the write masks, which a stencil clip may have narrowed, so they are
            // opened first and applyStencil() sets the colour and stencil masks again. An active
            // scissor still limits the clear.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilMask(0xFF);
            glDepthMask(GL_TRUE);
            glClearColor(color.r, color.g, color.b, color.a);
            glClearStencil(0);
            glClearDepthf(1.0f);
            glClear(GL_COLOR_BUFFER_BIT |
                    (command.texture ? (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) : 0));
            applyStencil(target);
            break;
        }
        case Kind::ClearStencil:
            // With the mask wide open this overwrites the bits of all clipping levels, not just
            // the innermost.
            glStencilMask(0xFF);
            glClearStencil(static_cast<GLint>(command.payload));
            glClear(GL_STENCIL_BUFFER_BIT);
            applyStencil(target);
            break;
        case Kind::PushScissor: {
            IntRect rect = toTargetPixels(target, m_scissorRects[command.payload]);
            // Nested scissors intersect. {0, 0, 100, 100} with {50, 50, 100, 100} inside it leaves
            // {50, 50, 50, 50}; rectangles that do not meet get a size of 0 and hide everything,
            // where a negative size would be a GL error.
            if (!target.scissors.empty()) {
                const IntRect& outer = target.scissors.back();
                const int x0 = std::max(rect.x, outer.x);
                const int y0 = std::max(rect.y, outer.y);
                const int x1 = std::min(rect.x + rect.w, outer.x + outer.w);
                const int y1 = std::min(rect.y + rect.h, outer.y + outer.h);
                rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            }
            target.scissors.push_back(rect);
            applyScissor(target);
            break;
        }
        case Kind::PopScissor:
            if (!target.scissors.empty()) target.scissors.pop_back();
            applyScissor(target);
            break;
        case Kind::StencilBegin: {
            const StencilLayer layer = m_stencilLayers[command.payload];
            // Pushed even without a usable stencil bit, so that the matching end has a layer to
            // remove.
            target.stencil.push_back(layer);
            target.drawingStencil = true;
            const size_t level = target.stencil.size() - 1;
            if (target.hasStencil && level < kMaxStencilLayers) {
                // Only this level's bit is reset: outer levels keep their shapes.
                glStencilMask(1u << level);
                // A normal layer starts at 0 and its shape sets the bit; an inverted one starts at
                // 1 and its shape clears it. In both cases content passes where the bit is 1. The
                // mask keeps 0xFF to this level's bit.
                glClearStencil(layer.inverted ? 0xFF : 0);
                glClear(GL_STENCIL_BUFFER_BIT);
            }
            applyStencil(target);
            break;
        }
        case Kind::StencilContent:
            // From here colour is written again and the stencil is tested instead of filled.
            target.drawingStencil = false;
            applyStencil(target);
            break;
        case Kind::StencilEnd:
            if (!target.stencil.empty()) target.stencil.pop_back();
            target.drawingStencil = false;
            applyStencil(target);
            break;
    }
}

void Renderer::runCustom(const CustomEntry& entry) {
    // Custom drawing sets its own blend function and expects blending on, as it always was.
    if (m_boundBlend == BlendFunc::disabled()) glEnable(GL_BLEND);
    entry.callback(entry.modelView, m_targetStack.back().projection);
    // The callback may have changed GL in ways the m_bound members do not know, so everything is
    // set afresh before the next command.
    restoreState();
}

void Renderer::restoreState() {
    // These values match nothing drawn later, so the next program, texture and blend are really
    // sent to GL instead of being skipped as already set.
    m_boundProgram = nullptr;
    m_boundTexture = ~0u;
    m_boundBlend = BlendFunc{~0u, ~0u};
    glActiveTexture(GL_TEXTURE0);
    // Must agree with m_boundBlend above: it differs from disabled(), so setBlend() takes blending
    // to be on and would not enable it itself.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // An array left enabled by other code could make a draw read from a pointer that is no longer
    // valid.
    for (GLint i = kVertexAttribsKept; i < m_maxVertexAttribs; ++i)
        glDisableVertexAttribArray(static_cast<GLuint>(i));
    applyTarget(m_targetStack.back());
}

void Renderer::applyTarget(const TargetState& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewport.x, target.viewport.y, target.viewport.w, target.viewport.h);
    applyScissor(target);
    applyStencil(target);
}

// The top rectangle is enough, because PushScissor has already intersected it with the outer ones.
void Renderer::applyScissor(const TargetState& target) {
    if (target.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const IntRect& r = target.scissors.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
}

// Sets colour mask, stencil mask, test and operation from the target's layers. It must run after
// each change to `stencil` or `drawingStencil` and after a clear that opened the masks.
void Renderer::applyStencil(const TargetState& target) {
    // The stencil shape itself never shows.
    const GLboolean colorWrites = target.drawingStencil ? GL_FALSE : GL_TRUE;
    glColorMask(colorWrites, colorWrites, colorWrites, colorWrites);
    const size_t levels = target.stencil.size();
    if (levels == 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        return;
    }
    if (!target.hasStencil || levels > kMaxStencilLayers) {
        if (!m_warnedNoStencil) {
            ENGINE_LOG_WARN(kTag,
                            "clipping needs a stencil buffer (or fewer than %zu levels); drawing unclipped",
                            kMaxStencilLayers + 1);
            m_warnedNoStencil = true;
        }
        if (!target.hasStencil) {
            // Content is then drawn unclipped, while the shape stays hidden through the colour
            // mask set above.
            glDisable(GL_STENCIL_TEST);
            return;
        }
    }
    const size_t level = std::min(levels, kMaxStencilLayers) - 1;
    const GLuint bit = 1u << level;
    glEnable(GL_STENCIL_TEST);
    if (target.drawingStencil) {
        // Every rasterised fragment fails and so writes the level's bit; discarded ones never get here.
        glStencilMask(bit);
        // GL_NEVER makes the first operation below, the one for a failed stencil test, apply to
        // each fragment. GL_REPLACE writes the reference value, which is this level's bit.
        glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        glStencilOp(target.stencil.back().inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    } else {
        // Pass only where every level so far lets content through.
        const GLuint levelsMask = (bit << 1) - 1;
        // With three levels the bit is 4 and the mask (4 << 1) - 1 = 7, so bits 0 to 2 must all be
        // set. The zero write mask keeps content from altering the shapes.
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(levelsMask), levelsMask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

void Renderer::useProgram(GLProgram* program) {
    if (program == m_boundProgram) return;
    program->use();
    m_boundProgram = program;
}

// Binds on the unit that restoreState() made active, unit 0.
void Renderer::bindTexture(uint32_t texture) {
    if (texture == m_boundTexture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    m_boundTexture = texture;
}

// Tracks both the blend factors and whether blending is enabled through m_boundBlend: going from
// disabled() to another blend turns GL_BLEND on again, while a change between two other blends
// just sets new factors.
void Renderer::setBlend(const BlendFunc& blend) {
    if (blend == m_boundBlend) return;
    if (blend == BlendFunc::disabled()) {
        glDisable(GL_BLEND);
    } else {
        if (m_boundBlend == BlendFunc::disabled()) glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    m_boundBlend = blend;
}

void Renderer::bindVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // GL_TRUE normalises the bytes, so the shader sees 0 to 255 as 0 to 1. The offsets count from
    // the start of the bound buffer.
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
}

// Converts world points to target pixels by rounding the edges, not the size, so rectangles that
// touch in points also touch in pixels. At 1.5 pixels a point, 1 to 3 becomes 2 to 5 and 3 to 5
// becomes 5 to 8.
Renderer::IntRect Renderer::toTargetPixels(const TargetState& target, const Rect& worldRect) const {
    const float sx = target.pointSize.width > 0.0f ? target.viewport.w / target.pointSize.width : 1.0f;
    const float sy = target.pointSize.height > 0.0f ? target.viewport.h / target.pointSize.height : 1.0f;
    const float left = worldRect.getMinX() - target.pointOrigin.x;
    const float bottom = worldRect.getMinY() - target.pointOrigin.y;
    const float right = worldRect.getMaxX() - target.pointOrigin.x;
    const float top = worldRect.getMaxY() - target.pointOrigin.y;
    const int x0 = static_cast<int>(std::lround(target.viewport.x + left * sx));
    const int y0 = static_cast<int>(std::lround(target.viewport.y + bottom * sy));
    const int x1 = static_cast<int>(std::lround(target.viewport.x + right * sx));
    const int y1 = static_cast<int>(std::lround(target.viewport.y + top * sy));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// `out` needs room for width * height * 4 bytes; rows arrive bottom first, without padding.
bool Renderer::readRawPixels(uint32_t framebuffer, int x, int y, int width, int height, uint8_t* out) {
    if (!m_ready || width <= 0 || height <= 0 || out == nullptr) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // Puts back the framebuffer that was in use, so this can be called in the middle of render().
    // Before the first render() the stack is empty and the screen's is taken.
    glBindFramebuffer(GL_FRAMEBUFFER,
                      m_targetStack.empty() ? m_screen.framebuffer : m_targetStack.back().framebuffer);
    if (glGetError() != GL_NO_ERROR) {
        ENGINE_LOG_WARN(kTag, "reading %dx%d pixels failed", width, height);
        return false;
    }
    return true;
}

// Reads into a temporary buffer, then fills `out` top row first. With `unpremultiply` the colours
// are divided by their alpha again.
bool Renderer::readPixels(uint32_t framebuffer, int x, int y, int width, int height, bool unpremultiply,
                          Image& out) {
    if (!m_ready || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (!readRawPixels(framebuffer, x, y, width, height, pixels.data())) return false;
    // No source data is passed, because the rows are copied in below in reverse order.
    if (!out.initWithRawData(nullptr, width, height, true)) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    uint8_t* dst = out.getMutableData();
    for (int row = 0; row < height; ++row) {
        // GL rows start at the bottom; images start at the top.
        const uint8_t* src = &pixels[static_cast<size_t>(height - 1 - row) * rowBytes];
        std::copy(src, src + rowBytes, dst + static_cast<size_t>(row) * rowBytes);
    }
    if (unpremultiply) {
        for (size_t i = 0; i + 3 < out.getDataLen(); i += 4) {
            const unsigned a = dst[i + 3];
            for (int c = 0; c < 3; ++c) {
                // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128
                // = 128. A colour above its alpha would pass 255 and is capped, and alpha 0 gives
                // black instead of a division by zero.
                dst[i + c] =
                    a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (dst[i + c] * 255u + a / 2) / a));
            }
        }
    }
    return true;
}

}  // namespace engine
