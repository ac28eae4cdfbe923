/** @file GLProgram.cpp Shader compilation and uniform upload. */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Compiles a vertex and a fragment shader, links them, and uploads uniforms by name.
// createWithSources hands both sources to link, which calls compile for each stage; a failure is
// logged and leaves m_program at 0. The setters find their slot through getUniformLocation, which
// asks GL once per name, and do nothing for a name the program lacks. glUniform calls act on the
// program in use, so use has to come before the setters.
constexpr const char* kTag = "gl";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the terminating null, so 1 means an empty log just as 0 does.
    if (length <= 1) return "";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    const char* text = source.c_str();
    // With null lengths GL reads the string up to its terminating null.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        ENGINE_LOG_ERROR(kTag, "%s shader does not compile: %s",
                         type == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* program = new GLProgram();
    if (!program->link(vertexSource, fragmentSource)) {
        program->release();
        return nullptr;
    }
    program->autorelease();
    return program;
}

GLProgram::~GLProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool GLProgram::link(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is not tried once the vertex stage has failed, so the only shader that
    // can be left to delete below is the vertex one.
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // Attribute slots take effect at link time, so these bindings must come before glLinkProgram.
    // The renderer's bindVertexLayout relies on the fixed numbers and queries no locations.
    glBindAttribLocation(m_program, kAttribPosition, "a_position");
    glBindAttribLocation(m_program, kAttribTexCoord, "a_texCoord");
    glBindAttribLocation(m_program, kAttribColor, "a_color");
    glLinkProgram(m_program);
    // Shaders are flagged for deletion now and go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        ENGINE_LOG_ERROR(kTag, "program does not link: %s", infoLog(m_program, true).c_str());
        glDeleteProgram(m_program);
        // Cleared so that the destructor does not delete the same name a second time.
        m_program = 0;
        return false;
    }
    return true;
}

void GLProgram::use() const {
    glUseProgram(m_program);
}

int GLProgram::getUniformLocation(const std::string& name) const {
    const auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    const int location = glGetUniformLocation(m_program, name.c_str());
    // A result of -1 is stored too, so a missing uniform costs one GL query and not one per draw.
    m_uniforms.emplace(name, location);
    return location;
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView, const Mat4& projection) const {
    // In this order a vertex goes through modelView first and projection second.
    setUniformMat4(kUniformMVPMatrix, projection * modelView);
    setUniform1i(kUniformTexture, 0);
}

void GLProgram::setUniformMat4(const std::string& name, const Mat4& matrix) const {
    const int location = getUniformLocation(name);
    // ES 2 accepts only GL_FALSE as the transpose argument, so the matrix has to be stored column
    // by column.
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m);
}

void GLProgram::setUniform1f(const std::string& name, float value) const {
    const int location = getUniformLocation(name);
    if (location >= 0) glUniform1f(location, value);
}

void GLProgram::setUniform1i(const std::string& name, int value) const {
    const int location = getUniformLocation(name);
    if (location >= 0) glUniform1i(location, value);
}

void GLProgram::setUniform4f(const std::string& name, float x, float y, float z, float w) const {
    const int location = getUniformLocation(name);
    if (location >= 0) glUniform4f(location, x, y, z, w);
}

}  // namespace engine
