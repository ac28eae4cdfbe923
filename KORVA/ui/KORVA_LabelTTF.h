/** @file KORVA_LabelTTF.h The game's text label: an engine label in one of the font presets, drawn
 * with the system font in the languages whose scripts the decorative fonts lack.
 *
 * Main thread. `create` returns an autoreleased label, or nullptr when the preset's font file is
 * missing (system-font labels cannot fail that way). The vertical offset is what buttons add to
 * the label's position so that the text looks centred in the chosen font.
 */
#pragma once

#include <string>

#include "engine/scene/Label.h"

/// A font preset, passed by value.
struct _csFont {
    std::string fontFile;              ///< TrueType file among the assets
    float vOffset;                     ///< × font size = the label's vertical offset
    std::string systemScriptFontFile;  ///< used in its place in system-script languages
    float systemScriptVOffset;         ///< the offset factor that goes with it
};

extern const _csFont csFontTitle;
extern const _csFont csFontText;
extern const _csFont csFontTitleAllScripts;
extern const _csFont csFontHeavy;

class KORVA_LabelTTF : public engine::Label {
public:
    KORVA_LabelTTF(engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment);

    /// Sized to its text, centred horizontally, aligned to the top.
    static KORVA_LabelTTF* create(const std::string& text, const _csFont& font, float size, bool shadow);
    static KORVA_LabelTTF* create(const std::string& text, const _csFont& font, float size, bool shadow,
                                  const engine::Size& dimensions, engine::TextHAlignment hAlignment);
    static KORVA_LabelTTF* create(const std::string& text, const _csFont& font, float size, bool shadow,
                                  const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                  engine::TextVAlignment vAlignment);
    /// `arabicWithSystemFont`: an Arabic device draws this label with the system font too.
    static KORVA_LabelTTF* create(const std::string& text, const _csFont& font, float size, bool shadow,
                                  const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                                  engine::TextVAlignment vAlignment, bool arabicWithSystemFont);

    float getVerticalOffset() const { return m_verticalOffset; }  ///< points; 0 with the system font

    /// ASCII letters to upper (lower) case, byte by byte; other UTF-8 characters keep their case.
    /// Does nothing in a system-script language.
    void toUpper();
    void toLower();

    static std::string customFont(const _csFont& font);   ///< the file the device language draws with
    static float customVOffset(const _csFont& font);      ///< the offset factor that goes with it
    static bool isOriental(const std::string& language);  ///< "zh", "ru", "ko", "ja"
    static bool isArabic(const std::string& language);    ///< "ar"
    /// Scales `label` down (never up) so that it fits `width` x `height` points, for a text that
    /// even wrapped would overrun its box.
    static void shrinkToFit(engine::Node* label, float width, float height);

private:
    void convertCase(int (*convert)(int));

    float m_verticalOffset = 0.0f;
};
