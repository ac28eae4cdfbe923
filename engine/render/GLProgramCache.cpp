/** @file GLProgramCache.cpp The built-in shader sources. */
#include "engine/render/GLProgramCache.h"

#include "engine/render/GLProgram.h"

namespace engine {
namespace {
// Hands out shader programs by name, compiling the four built-ins lazily from the GLSL sources
// below, which all share one vertex shader. A lookup tries the map first; on a miss buildBuiltin
// compiles the matching pair, stores it through addProgram and returns it. The map owns one
// reference per entry, taken in addProgram and given back on replacement, in removeAllPrograms or
// at destruction, so callers receive a borrowed pointer.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kTextureColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The stencil pass of clipping: a discarded fragment leaves no stencil.
const char* const kTextureColorAlphaTestFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaValue) discard;
    gl_FragColor = color;
}
)";

const char* const kColorAlphaTestFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
uniform float u_alphaValue;
void main() {
    if (v_color.a <= u_alphaValue) discard;
    gl_FragColor = v_color;
}
)";
}  // namespace

GLProgramCache::~GLProgramCache() {
    removeAllPrograms();
}

GLProgram* GLProgramCache::getProgram(const std::string& name) {
    const auto it = m_programs.find(name);
    // The map comes before the built-in table, so a program added under a built-in's name is used
    // in its place.
    if (it != m_programs.end()) return it->second;
    return buildBuiltin(name);
}

GLProgram* GLProgramCache::buildBuiltin(const std::string& name) {
    const struct {
        const char* name;
        const char* fragment;
    } builtins[] = {
        {kPositionTextureColor, kTextureColorFragment},
        {kPositionColor, kColorFragment},
        {kPositionTextureColorAlphaTest, kTextureColorAlphaTestFragment},
        {kPositionColorAlphaTest, kColorAlphaTestFragment},
    };
    for (const auto& builtin : builtins) {
        if (name != builtin.name) continue;
        GLProgram* program = GLProgram::createWithSources(kVertexShader, builtin.fragment);
        // A failed compile gives nullptr, which addProgram ignores; nothing is cached then, and
        // the next request compiles again.
        addProgram(program, name);
        return program;
    }
    return nullptr;
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& name) {
    if (!program) return;
    // Retaining before the release below keeps a program alive when it is added again under its
    // own name and the map held the last reference.
    program->retain();
    auto it = m_programs.find(name);
    if (it != m_programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        m_programs.emplace(name, program);
    }
}

void GLProgramCache::removeAllPrograms() {
    // The map holds raw pointers, so clear() alone would leak these references. Built-ins are
    // compiled afresh when next asked for.
    for (auto& entry : m_programs) entry.second->release();
    m_programs.clear();
}

}  // namespace engine
