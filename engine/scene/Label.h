/** @file Label.h A node that draws a text from a TrueType font file or from a system font.
 *
 * Main thread. Sizes are in points; glyphs are rendered at the stage's design scale so that text
 * stays sharp on dense screens. Changing the text, font, dimensions, alignment or spacing lays the
 * text out again at once (the content size is always current); the glyph texture is rendered only
 * when the label is next drawn, so several changes in one frame cost one rendering.
 *
 * Dimensions: a width above 0 wraps the text at word boundaries (and inside a word that is wider
 * than the whole line) so no line is wider than it; a height above 0 fixes the box, and the text
 * is aligned vertically inside it and cut off where it overflows. Zero means "as large as the text".
 *
 * The text is white glyph coverage tinted by the text colour times the node's displayed colour;
 * the shadow is the same coverage drawn first, offset, in the shadow colour.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    /// A label in the font file `fontFile` (resolved through the search paths). Autoreleased;
    /// nullptr when the file is missing or is not a font (logged once per file).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::zero(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    /// A label in an installed font of `family` that covers the text's characters (an unknown family
    /// gives the system's default font). Autoreleased; never nullptr.
    static Label* createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                       const Size& dimensions = Size::zero(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    /// Makes this a TrueType label; false (logged once per file) when the font cannot be opened.
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize);

    // Text and font
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setSystemFontName(const std::string& family);  ///< switches the label to the system font
    const std::string& getSystemFontName() const { return m_systemFamily; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    float getFontSize() const { return m_fontSize; }
    bool isSystemFont() const { return m_useSystemFont; }
    /// The font file in use: the resolved TrueType path, or the system face chosen for the text.
    const std::string& getFontFilePath() const { return m_facePath; }

    // Layout
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    /// Extra points between consecutive lines; negative brings them closer.
    void setLineSpacing(float points);
    float getLineSpacing() const { return m_lineSpacing; }
    size_t getStringNumLines() const { return m_lines.size(); }
    const std::vector<std::string>& getLines() const { return m_lines; }  ///< after wrapping

    // Appearance
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }
    /// A hard shadow `offset` points away (x right, y up). Only blur 0 is drawn; a larger radius is
    /// kept for callers to read and drawn as 0.
    void enableShadow(const Color4B& color, const Size& offset, int blurRadius = 0);
    void disableShadow() { m_shadowEnabled = false; }
    bool isShadowEnabled() const { return m_shadowEnabled; }
    const Color4B& getShadowColor() const { return m_shadowColor; }
    const Size& getShadowOffset() const { return m_shadowOffset; }
    int getShadowBlurRadius() const { return m_shadowBlur; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Label(TextHAlignment hAlignment = TextHAlignment::Left, TextVAlignment vAlignment = TextVAlignment::Top);
    ~Label() override;

private:
    void relayout();
    void renderTexture();
    void addTextQuad(Renderer& renderer, const AffineTransform& transform, const Vec2& offset,
                     const Color4B& color) const;

    std::string m_text;
    std::string m_fontPath;  ///< resolved TrueType file; empty for the system font
    std::string m_systemFamily;
    bool m_useSystemFont = false;
    float m_fontSize = 12.0f;
    Size m_dimensions;
    TextHAlignment m_hAlignment;
    TextVAlignment m_vAlignment;
    float m_lineSpacing = 0.0f;
    Color4B m_textColor{255, 255, 255, 255};
    bool m_shadowEnabled = false;
    Color4B m_shadowColor{0, 0, 0, 255};
    Size m_shadowOffset;
    int m_shadowBlur = 0;

    std::string m_facePath;  ///< the file drawn with: m_fontPath, or the system face for the text
    int m_faceIndex = 0;
    std::vector<std::string> m_lines;
    std::vector<int> m_lineWidths;  ///< pixels at the render scale
    float m_renderScale = 1.0f;     ///< texture pixels per point
    int m_lineSkip = 0;             ///< pixels from one baseline to the next, before spacing
    int m_fontHeight = 0;
    bool m_textureDirty = true;
    RefPtr<Texture2D> m_texture;
};

}  // namespace engine
