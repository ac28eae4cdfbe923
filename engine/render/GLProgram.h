/** @file GLProgram.h A linked GLSL ES program with cached uniform locations.
 *
 * Main thread with a current GL context. Every program is linked with the engine's attribute
 * slots (a_position 0, a_texCoord 1, a_color 2) and may use the built-in uniform u_MVPMatrix,
 * which setUniformsForBuiltins fills; u_texture is sampler unit 0.
 */
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class GLProgram final : public Ref {
public:
    static constexpr uint32_t kAttribPosition = 0;
    static constexpr uint32_t kAttribTexCoord = 1;
    static constexpr uint32_t kAttribColor = 2;
    static constexpr const char* kUniformMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformTexture = "u_texture";

    /// Compiles and links; autoreleased; nullptr when either stage fails (the GL info log is logged).
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    void use() const;  ///< glUseProgram
    uint32_t getProgram() const { return m_program; }
    int getUniformLocation(const std::string& name) const;  ///< -1 when the program has no such uniform
    /// Sets u_MVPMatrix = projection × modelView, and u_texture to unit 0. Call after use().
    void setUniformsForBuiltins(const Mat4& modelView, const Mat4& projection) const;
    void setUniformMat4(const std::string& name, const Mat4& matrix) const;
    void setUniform1f(const std::string& name, float value) const;
    void setUniform1i(const std::string& name, int value) const;
    void setUniform4f(const std::string& name, float x, float y, float z, float w) const;

    GLProgram() = default;
    ~GLProgram() override;

private:
    bool link(const std::string& vertexSource, const std::string& fragmentSource);

    uint32_t m_program = 0;
    mutable std::unordered_map<std::string, int> m_uniforms;
};

}  // namespace engine
