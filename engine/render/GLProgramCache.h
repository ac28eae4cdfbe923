/** @file GLProgramCache.h The engine's built-in shader programs and any a caller adds, by name.
 *
 * Owned by the renderer (Stage::sharedInstance().getRenderer().getProgramCache()); main thread, GL
 * context current. Built-in programs take the engine Vertex (a_position, a_texCoord, a_color)
 * and the built-in u_MVPMatrix; the alpha-test ones also take u_alphaValue and discard
 * fragments whose alpha is not above it.
 */
#pragma once

#include <map>
#include <string>

namespace engine {

class GLProgram;

class GLProgramCache final {
public:
    static constexpr const char* kPositionTextureColor = "PositionTextureColor";
    static constexpr const char* kPositionColor = "PositionColor";
    static constexpr const char* kPositionTextureColorAlphaTest = "PositionTextureColorAlphaTest";
    static constexpr const char* kPositionColorAlphaTest = "PositionColorAlphaTest";
    static constexpr const char* kUniformAlphaValue = "u_alphaValue";

    GLProgramCache() = default;
    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;
    ~GLProgramCache();

    bool loadDefaultPrograms();                      ///< false when a built-in fails to build (logged)
    GLProgram* getProgram(const std::string& name) const;  ///< nullptr when unknown
    void addProgram(GLProgram* program, const std::string& name);  ///< retains; replaces an older one
    void removeAllPrograms();

private:
    std::map<std::string, GLProgram*> m_programs;
};

}  // namespace engine
