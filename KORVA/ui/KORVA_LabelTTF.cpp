/** @file KORVA_LabelTTF.cpp Font presets and the choice between the preset's file and the system font. */
#include "KORVA/ui/KORVA_LabelTTF.h"

#include <algorithm>
#include <cctype>

#include "KORVA/text/KORVA_LocalizedString.h"
#include "engine/platform/Device.h"

using engine::TextHAlignment;
using engine::TextVAlignment;

// Defines the font presets and builds labels from them. The shorter create overloads fill in
// defaults and pass on to the longest one, which picks the system font or the preset's file
// according to the language at that moment. A label already made does not follow a later language
// change. The system-script fields of a preset are not read by create; customFont and
// customVOffset hand them to callers that need a file name and offset themselves.
const _csFont csFontTitle{"LuckiestGuy.ttf", -0.1f, "Trebuchet MS Bold.ttf", 0.05f};
const _csFont csFontText{"Trebuchet MS.ttf", 0.05f, "Trebuchet MS.ttf", 0.05f};
const _csFont csFontTitleAllScripts{"LuckiestGuy.ttf", -0.1f, "LuckiestGuy.ttf", -0.1f};
const _csFont csFontHeavy{"Nexa-Heavy.ttf", 0.05f, "Trebuchet MS Bold.ttf", 0.05f};

namespace {
/// No installed font has this family, so fontconfig answers with the system's default choice.
const char* const kSystemFontName = "dummy";
const char* const kNexaFontFile = "Nexa-Heavy.ttf";
/// Nexa's own line gap is loose; × font size, negative brings the lines closer.
constexpr float kNexaLineSpacing = -0.15f;
const engine::Color4B kShadowColor(0, 0, 0, 100);
const engine::Size kShadowOffset(-2.0f, -2.0f);

bool systemScriptDevice() {
    return KORVA_LabelTTF::isOriental(currentLanguage());
}

/// The game's language codes fold Arabic into English, so Arabic is read from the device itself.
bool arabicDevice() {
    return KORVA_LabelTTF::isArabic(engine::Device::getLanguageCode());
}
}  // namespace

KORVA_LabelTTF::KORVA_LabelTTF(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : engine::Label(hAlignment, vAlignment) {}

KORVA_LabelTTF* KORVA_LabelTTF::create(const std::string& text, const _csFont& font, float size,
                                       bool shadow) {
    return create(text, font, size, shadow, engine::Size::zero(), TextHAlignment::Center, TextVAlignment::Top,
                  false);
}

KORVA_LabelTTF* KORVA_LabelTTF::create(const std::string& text, const _csFont& font, float size, bool shadow,
                                       const engine::Size& dimensions, TextHAlignment hAlignment) {
    return create(text, font, size, shadow, dimensions, hAlignment, TextVAlignment::Top, false);
}

KORVA_LabelTTF* KORVA_LabelTTF::create(const std::string& text, const _csFont& font, float size, bool shadow,
                                       const engine::Size& dimensions, TextHAlignment hAlignment,
                                       TextVAlignment vAlignment) {
    return create(text, font, size, shadow, dimensions, hAlignment, vAlignment, false);
}

KORVA_LabelTTF* KORVA_LabelTTF::create(const std::string& text, const _csFont& font, float size, bool shadow,
                                       const engine::Size& dimensions, TextHAlignment hAlignment,
                                       TextVAlignment vAlignment, bool arabicWithSystemFont) {
    auto* label = new KORVA_LabelTTF(hAlignment, vAlignment);
    // In this branch the vertical offset keeps its initial 0, because the preset's factor is tuned
    // to a font that is not being drawn.
    if (systemScriptDevice() || (arabicWithSystemFont && arabicDevice())) {
        label->setSystemFontName(kSystemFontName);
        label->setSystemFontSize(size);
        label->setString(text);
    } else {
        // A label whose font fails to load is released here, before autorelease, so its one
        // reference is dropped exactly once.
        if (!label->initWithTTF(text, font.fontFile, size)) {
            label->release();
            return nullptr;
        }
        // The factor scales with the text: csFontTitle at size 40 gives -0.1 × 40 = -4 points.
        label->m_verticalOffset = font.vOffset * size;
        // Matched on the file name rather than the preset, so another preset naming the same file
        // gets the tighter lines too. At size 40 the spacing is -6 points.
        if (font.fontFile == kNexaFontFile) label->setLineSpacing(kNexaLineSpacing * size);
    }
    label->setDimensions(dimensions.width, dimensions.height);
    if (shadow) label->enableShadow(kShadowColor, kShadowOffset, 0);
    label->autorelease();
    return label;
}

// Shared by toUpper and toLower. Each byte goes through unsigned char first, since the C case
// functions are undefined for negative values other than EOF. "Café" becomes "CAFé" in upper case:
// both bytes of the é are 0x80 or above and are skipped.
void KORVA_LabelTTF::convertCase(int (*convert)(int)) {
    if (systemScriptDevice()) return;
    std::string text = getString();
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of multi-byte characters are left alone, so accented letters keep their case.
        if (byte < 0x80) c = static_cast<char>(convert(byte));
    }
    setString(text);
}

void KORVA_LabelTTF::toUpper() {
    // The lambda gives a plain int(int) function pointer, which avoids ambiguity with the
    // overloads of std::toupper.
    convertCase([](int c) { return std::toupper(c); });
}

void KORVA_LabelTTF::toLower() {
    convertCase([](int c) { return std::tolower(c); });
}

std::string KORVA_LabelTTF::customFont(const _csFont& font) {
    return systemScriptDevice() ? font.systemScriptFontFile : font.fontFile;
}

float KORVA_LabelTTF::customVOffset(const _csFont& font) {
    return systemScriptDevice() ? font.systemScriptVOffset : font.vOffset;
}

bool KORVA_LabelTTF::isOriental(const std::string& language) {
    return language == "zh" || language == "ru" || language == "ko" || language == "ja";
}

bool KORVA_LabelTTF::isArabic(const std::string& language) {
    return language == "ar";
}

void KORVA_LabelTTF::shrinkToFit(engine::Node* label, float width, float height) {
    const engine::Size size = label->getContentSize();
    // An empty label would otherwise divide by zero below; its scale is left as it was.
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    // The tighter direction wins, and the 1 prevents growing. A 300 x 40 label in a 200 x 50 box
    // gets min(1, 0.67, 1.25) = 0.67. This replaces the scale set before.
    label->setScale(std::min({1.0f, width / size.width, height / size.height}));
}
