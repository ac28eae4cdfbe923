/** @file GLProgramCache.h The engine's built-in shader programs and any a caller adds, by name.
 *
 * Owned by the renderer (Stage::sharedInstance().getRenderer().getProgramCache()); main thread, GL
 * context current. A built-in is compiled the first time it is asked for: a first frame that only
 * shows pictures compiles one program, not every one the engine has, and one of plain colour none. Built-in
 * programs take the engine Vertex (a_position, a_texCoord, a_color) and the built-in u_MVPMatrix; the
 * alpha-test ones also take u_alphaValue and discard fragments whose alpha is not above it.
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

    /// nullptr when unknown; a built-in is built on its first request (nullptr when that fails, logged).
    GLProgram* getProgram(const std::string& name);
    void addProgram(GLProgram* program, const std::string& name);  ///< retains; replaces an older one
    void removeAllPrograms();

private:
    GLProgram* buildBuiltin(const std::string& name);  ///< nullptr when `name` is no built-in or fails

    std::map<std::string, GLProgram*> m_programs;
};

}  // namespace engine
