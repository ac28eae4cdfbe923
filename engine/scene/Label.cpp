/** @file Label.cpp Text layout with SDL2_ttf metrics, glyph coverage composed into one texture. */
#include "engine/scene/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/SystemFont.h"
#include "engine/scene/Utf8.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
// Turns a string into wrapped lines, then into one texture that is drawn as a single quad, or as
// two with a shadow. Setters that affect measurements go through relayout, which picks the face,
// breaks and measures the lines and sets the content size; alignment setters only mark the texture
// stale. The next draw calls renderTexture, which relies on the lines, widths, face and scale that
// relayout left behind. The texture holds white coverage only, so text colour, opacity and shadow
// are applied through the vertices and need no new rendering.
constexpr const char* kTag = "font";
/// Below this a font would render nothing legible; also keeps SDL_ttf away from size 0.
constexpr int kMinPixelSize = 1;

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Starts SDL_ttf on first use. A failed start is tried again on the next call, but only the first
// failure is logged.
bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool reported = false;
    if (!reported) ENGINE_LOG_ERROR(kTag, "SDL_ttf could not start: %s", TTF_GetError());
    reported = true;
    return false;
}

/// Open fonts by (file, face, pixel size). Fonts are small next to their textures and labels of one
/// page share a handful, so they stay open for the life of the process.
TTF_Font* openFont(const std::string& path, int index, int pixelSize) {
    // The map owns the fonts, so callers must not close what they get. A new size or render scale
    // makes a new pixel size and with it a new entry.
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<TTF_Font, FontDeleter>> fonts;
    static std::set<std::string> failed;
    if (path.empty() || !ensureTtf()) return nullptr;
    const auto key = std::make_tuple(path, index, pixelSize);
    const auto found = fonts.find(key);
    if (found != fonts.end()) return found->second.get();
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
    if (!font) {
        // The set only silences repeated warnings. A later request still tries to open the file
        // again.
        if (failed.insert(path).second)
            ENGINE_LOG_WARN(kTag, "cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts.emplace(key, std::unique_ptr<TTF_Font, FontDeleter>(font));
    return font;
}

// Width in pixels at the font's own size. Empty text and a failed measurement both give 0, so
// wrapping treats them as fitting.
int measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Keeps empty parts: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty part. That
// is how blank lines survive relayout.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

/// Breaks a word that is wider than the line between characters; the last piece stays open in
/// `current` so the next word may join it.
void breakWord(TTF_Font* font, const std::string& word, int maxWidth, std::vector<std::string>& lines,
               std::string& current) {
    // Each pair of neighbouring cuts frames one piece, so the last cut has to be the end of the
    // word or its tail would be lost.
    const std::vector<size_t> cuts = utf8Boundaries(word);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::string glyph = word.substr(cuts[i], cuts[i + 1] - cuts[i]);
        // A line always takes at least one character, or a too-narrow box would loop forever.
        if (!current.empty() && measure(font, current + glyph) > maxWidth) {
            lines.push_back(current);
            current.clear();
        }
        current += glyph;
    }
}

/// Greedy word wrapping of one paragraph to `maxWidth` pixels.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
    std::string current;
    for (const std::string& word : splitOn(paragraph, ' ')) {
        // Empty words come from leading, trailing or repeated spaces. Skipping them folds a run of
        // spaces into one and drops those at the ends of the paragraph.
        if (word.empty()) continue;
        // The whole candidate line is measured, not the sum of its words, so spaces and kerning
        // count. If "aa bb" is 90 pixels wide and "aa bb cc" 130, a limit of 100 closes the line
        // after "bb" and "cc" opens the next.
        const std::string joined = current.empty() ? word : current + " " + word;
        if (measure(font, joined) <= maxWidth) {
            current = joined;
            continue;
        }
        // The open line is closed before the word is looked at alone, so breakWord starts with an
        // empty line.
        if (!current.empty()) lines.push_back(current);
        current.clear();
        if (measure(font, word) <= maxWidth) {
            current = word;
        } else {
            breakWord(font, word, maxWidth, lines, current);
        }
    }
    // Pushed even when empty, so that a blank paragraph still takes up a line.
    lines.push_back(current);
}

// Rounds to the nearest pixel: 15 points at scale 1.5 are 22.5 and become 23. Small values can
// become 0, which is why font sizes are clamped to kMinPixelSize by the callers.
int toPixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
}

/// Copies the coverage of a blended line into the label's RGBA buffer (white, premultiplied),
/// keeping the stronger coverage where lines overlap and cutting whatever falls outside.
void composeLine(const SDL_Surface* line, int left, int top, std::vector<uint8_t>& rgba, int width,
                 int height) {
    const SDL_PixelFormat* format = line->format;
    for (int y = 0; y < line->h; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= height) continue;
        // The pitch counts bytes and may include padding, so the row is located on the byte
        // pointer before it is read as 32-bit pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
        for (int x = 0; x < line->w; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= width) continue;
            const auto alpha = static_cast<uint8_t>((row[x] & format->Amask) >> format->Ashift);
            uint8_t* out = &rgba[(static_cast<size_t>(ty) * width + tx) * 4];
            // Taking the maximum keeps the result within a byte: coverage 200 over 120 stays 200,
            // where a sum would overflow.
            const uint8_t a = std::max(out[3], alpha);
            out[0] = out[1] = out[2] = out[3] = a;
        }
    }
}

// Multiplies two values from 0 to 255 as fractions of 255, rounding down: 200 with 128 gives 100.
// The product is formed as an int, so it does not overflow before the division.
uint8_t scaleByte(int value, int factor) {
    return static_cast<uint8_t>(value * factor / 255);
}
}  // namespace

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : m_hAlignment(hAlignment), m_vAlignment(vAlignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label(hAlignment, vAlignment);
    if (!label->initWithTTF(text, fontFile, fontSize)) {
        // The label has not been autoreleased at this point, so it has to be released by hand.
        label->release();
        return nullptr;
    }
    // Lays the text out a second time, now with the wrap width and box height.
    label->setDimensions(dimensions.width, dimensions.height);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = new Label(hAlignment, vAlignment);
    // These members are written directly so that the single relayout inside setSystemFontName sees
    // them all; the text must be there because the face is chosen for it.
    label->m_text = text;
    label->m_fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->setSystemFontName(family);
    label->autorelease();
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    static std::set<std::string> reported;
    const std::string path = FileUtils::sharedInstance().fullPathForFilename(fontFile);
    if (path.empty()) {
        if (reported.insert(fontFile).second)
            ENGINE_LOG_WARN(kTag, "font file %s not found", fontFile.c_str());
        return false;
    }
    // Opened at scale 1 only to prove that the file is usable, before any member changes, so a
    // failed call leaves the label as it was. The relayout below asks for the font again at the
    // render scale.
    if (!openFont(path, 0, std::max(kMinPixelSize, toPixels(fontSize, 1.0f)))) return false;
    m_fontPath = path;
    m_useSystemFont = false;
    m_text = text;
    m_fontSize = fontSize;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs neither a layout nor a new texture.
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void Label::setSystemFontName(const std::string& family) {
    m_systemFamily = family;
    m_useSystemFont = true;
    relayout();
}

// Both kinds of font share this size, so a TrueType label is resized as well.
void Label::setSystemFontSize(float size) {
    m_fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    m_dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

// Alignment only shifts lines inside the box. Line breaks and content size stay valid, so
// rendering again is enough.
void Label::setHorizontalAlignment(TextHAlignment alignment) {
    m_hAlignment = alignment;
    m_textureDirty = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    m_vAlignment = alignment;
    m_textureDirty = true;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    setHorizontalAlignment(h);
    setVerticalAlignment(v);
}

void Label::setLineSpacing(float points) {
    m_lineSpacing = points;
    relayout();
}

// The shadow reuses the text's texture and is read at draw time, so nothing is marked dirty. It
// does not enlarge the content size.
void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    m_shadowEnabled = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowBlur = blurRadius;
}

void Label::relayout() {
    m_textureDirty = true;
    // Cleared ahead of the early return below, so a label that lost its font or text keeps no old
    // lines.
    m_lines.clear();
    m_lineWidths.clear();
    // Never below 1, so a small design scale does not coarsen the glyphs. The value is kept until
    // the next relayout, and renderTexture must use the same one because the line widths are in
    // its pixels.
    m_renderScale = std::max(1.0f, Stage::sharedInstance().getDesignScale());
    if (m_useSystemFont) {
        // The face depends on the characters as well as the family, so a new text may switch to
        // another font file.
        const FontFace face = SystemFont::faceForText(m_systemFamily, m_text);
        m_facePath = face.path;
        m_faceIndex = face.index;
    } else {
        m_facePath = m_fontPath;
        m_faceIndex = 0;
    }
    TTF_Font* font =
        openFont(m_facePath, m_faceIndex, std::max(kMinPixelSize, toPixels(m_fontSize, m_renderScale)));
    // Without a font or text the label takes the requested box, which is 0 by 0 when no dimensions
    // were given.
    if (!font || m_text.empty()) {
        setContentSize(m_dimensions);
        return;
    }
    // 0 means no wrapping, and a width so small that it rounds to 0 pixels counts as that too.
    const int maxWidth = toPixels(m_dimensions.width, m_renderScale);
    for (const std::string& paragraph : splitOn(m_text, '\n')) {
        if (maxWidth > 0) {
            wrapParagraph(font, paragraph, maxWidth, m_lines);
        } else {
            m_lines.push_back(paragraph);
        }
    }
    int widest = 0;
    for (const std::string& line : m_lines) {
        // A single character can be wider than the wrap width. Capping the stored width keeps such
        // a line starting at the left edge when it is centred or right-aligned, instead of at a
        // negative offset.
        m_lineWidths.push_back(
            std::min(measure(font, line), maxWidth > 0 ? maxWidth : std::numeric_limits<int>::max()));
        widest = std::max(widest, m_lineWidths.back());
    }
    m_lineSkip = TTF_FontLineSkip(font);
    m_fontHeight = TTF_FontHeight(font);
    const int step = m_lineSkip + toPixels(m_lineSpacing, m_renderScale);
    // The last line adds only its font height, not a full step. Three lines with height 20, skip
    // 24 and 2 points of spacing at scale 2 have a step of 28 and a block of 20 + 2 * 28 = 76
    // pixels, or 38 points. Strongly negative spacing could go below zero, hence the limit.
    const int blockHeight = std::max(0, m_fontHeight + step * (static_cast<int>(m_lines.size()) - 1));
    setContentSize(Size(m_dimensions.width > 0.0f ? m_dimensions.width : widest / m_renderScale,
                        m_dimensions.height > 0.0f ? m_dimensions.height : blockHeight / m_renderScale));
}

void Label::renderTexture() {
    // Cleared before anything can fail, so a label that cannot be rendered waits for its next
    // change instead of trying again on every draw.
    m_textureDirty = false;
    m_texture.reset();
    // Rounded up so that a fraction of a pixel is not cut off: 10.2 points at scale 1.5 are 15.3
    // pixels and get 16.
    const int width = static_cast<int>(std::ceil(m_contentSize.width * m_renderScale));
    const int height = static_cast<int>(std::ceil(m_contentSize.height * m_renderScale));
    TTF_Font* font =
        openFont(m_facePath, m_faceIndex, std::max(kMinPixelSize, toPixels(m_fontSize, m_renderScale)));
    if (!font || width <= 0 || height <= 0 || m_lines.empty()) return;

    const int step = m_lineSkip + toPixels(m_lineSpacing, m_renderScale);
    const int blockHeight = m_fontHeight + step * (static_cast<int>(m_lines.size()) - 1);
    int top = 0;
    // A block taller than the box gives a negative top, and composeLine cuts what sticks out. With
    // height 40 and block 60, centred text starts at -10 and loses both ends, while bottom-aligned
    // text starts at -20 and loses its beginning.
    if (m_vAlignment == TextVAlignment::Center) top = (height - blockHeight) / 2;
    if (m_vAlignment == TextVAlignment::Bottom) top = height - blockHeight;

    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // SDL_ttf gives no surface for empty text. The line still keeps its space, because
        // positions follow from the index.
        if (m_lines[i].empty()) continue;
        const SurfacePtr line(
            TTF_RenderUTF8_Blended(font, m_lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
        if (!line) continue;
        int left = 0;
        if (m_hAlignment == TextHAlignment::Center) left = (width - m_lineWidths[i]) / 2;
        if (m_hAlignment == TextHAlignment::Right) left = width - m_lineWidths[i];
        composeLine(line.get(), left, top + static_cast<int>(i) * step, rgba, width, height);
    }
    m_texture = Texture2D::createWithData(rgba.data(), width, height, true);
}

void Label::addTextQuad(Renderer& renderer, const AffineTransform& transform, const Vec2& offset,
                        const Color4B& color) const {
    const float w = m_contentSize.width;
    const float h = m_contentSize.height;
    // The offset is added before the transform, so the shadow turns and scales with the label.
    const Vec2 corners[4] = {transform.apply(offset), transform.apply(offset + Vec2(w, 0.0f)),
                             transform.apply(offset + Vec2(0.0f, h)), transform.apply(offset + Vec2(w, h))};
    // Premultiplied coverage: the vertex colour carries the alpha into the colour channels too.
    const Color4B premultiplied(scaleByte(color.r, color.a), scaleByte(color.g, color.a),
                                scaleByte(color.b, color.a), color.a);
    const float us[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // The corners run bottom left, bottom right, top left, top right with y pointing up, while the
    // first row of the buffer is the top of the text. The bottom corners therefore take v = 1.
    const float vs[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = Vertex{corners[i].x, corners[i].y, premultiplied, us[i], vs[i]};
    renderer.addQuad(m_texture.get(), BlendFunc::alphaPremultiplied(), quad);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_textureDirty) renderTexture();
    if (!m_texture) return;
    const int opacity = m_displayedOpacity;
    if (m_shadowEnabled) {
        // The shadow fades with the node, but is not tinted by its displayed colour. Alpha 128 at
        // opacity 128 gives 64.
        const Color4B shadow(m_shadowColor.r, m_shadowColor.g, m_shadowColor.b,
                             scaleByte(m_shadowColor.a, opacity));
        addTextQuad(renderer, transform, Vec2(m_shadowOffset.width, m_shadowOffset.height), shadow);
    }
    const Color4B text(scaleByte(m_textColor.r, m_displayedColor.r),
                       scaleByte(m_textColor.g, m_displayedColor.g),
                       scaleByte(m_textColor.b, m_displayedColor.b), scaleByte(m_textColor.a, opacity));
    addTextQuad(renderer, transform, Vec2::zero(), text);
}

}  // namespace engine
