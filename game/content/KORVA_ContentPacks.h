/** @file KORVA_ContentPacks.h Which pack of content each file travels in, written once.
 *
 * The browser build cannot download all of the content before the first frame: it sends the
 * splash's files first, the menu's while the splash plays, a picture's when the child taps it and
 * the rest in the background. The site builder (tools/webcontent) sorts every content file into its
 * pack with packOf(); the game asks engine::ContentPacks for the same names before it opens a page
 * that needs them. A file no rule names goes with the menu, so a new file is never missing from a
 * page, only sent a little early. Header only and free of the engine, like KORVA_PictureFiles.h.
 */
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>

#include "game/content/KORVA_PictureFiles.h"
#include "game/content/KORVA_PuzzleSizes.h"

namespace content_packs {

inline constexpr const char* kBoot = "boot";          ///< the splash's logo, jingle, background; the texts
inline constexpr const char* kMenu = "menu";          ///< menu, panels, curtains' sounds, fonts, music
inline constexpr const char* kPuzzle = "puzzle";      ///< the puzzle's night scene, celebration, paint page
inline constexpr const char* kPaperToys = "toys";     ///< the paper-toys page and its printable models
inline constexpr const char* kSystemFonts = "fonts";  ///< the browser's fallback faces (other scripts)

/// "picture-7": one picture's base, outline, layouts and sound.
inline std::string picture(int number) {
    return "picture-" + std::to_string(number);
}
/// "picture-7-easy": the pieces of one of its cuts (only the one the child plays is fetched first).
inline std::string cut(int number, KORVA_PuzzleSize size) {
    return picture(number) + "-" + puzzle_sizes::nameOf(size);
}
/// "shape-16_9": the title picture and the curtains of one window shape ("_16_9" or "16_9").
inline std::string shape(const std::string& suffix) {
    return "shape-" + (suffix.empty() || suffix[0] != '_' ? suffix : suffix.substr(1));
}
/// "language-de": the menu's title written in one language.
inline std::string language(const std::string& code) {
    return "language-" + code;
}

namespace detail {
inline bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}
inline bool endsWith(const std::string& text, const char* suffix) {
    const size_t length = std::char_traits<char>::length(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}
/// The text between `prefix` and `suffix` of `file`, or "" when it is not so framed.
inline std::string between(const std::string& file, const char* prefix, const char* suffix) {
    if (!startsWith(file, prefix) || !endsWith(file, suffix)) return "";
    const size_t begin = std::char_traits<char>::length(prefix);
    const size_t end = file.size() - std::char_traits<char>::length(suffix);
    return end > begin ? file.substr(begin, end - begin) : "";
}

/// The picture pack `file` belongs to (its files all begin with the picture's number), or "".
inline std::string picturePackOf(const std::string& file) {
    size_t digits = 0;
    while (digits < file.size() && std::isdigit(static_cast<unsigned char>(file[digits]))) ++digits;
    if (digits == 0 || digits > 4) return "";
    const int n = std::atoi(file.substr(0, digits).c_str());
    if (file == picture_files::baseImage(n) || file == picture_files::outlineImage(n) ||
        file == picture_files::sound(n))
        return picture(n);
    // A piece names its number after the last '_'; the names are rebuilt, never parsed alone.
    const size_t underscore = file.rfind('_');
    const int piece = underscore == std::string::npos ? 0 : std::atoi(file.c_str() + underscore + 1);
    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        if (file == picture_files::layoutFile(n, size)) return picture(n);
        if (piece > 0 && file == picture_files::pieceImage(n, size, piece)) return cut(n, size);
    }
    return "";
}

inline bool oneOf(const std::string& file, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (file == name) return true;
    }
    return false;
}
}  // namespace detail

/// The pack `file` (a content file's name, as the pages ask for it) travels in.
inline std::string packOf(const std::string& file) {
    using namespace detail;
    // The texts are read once, at launch, before the first frame.
    if (startsWith(file, "Localized_") || oneOf(file, {"bg_white.png", "LogoSpine.json", "LogoSpine.atlas",
                                                       "LogoSpine.png", "logoSoundTrack.mp3"}))
        return kBoot;
    const std::string picturePack = picturePackOf(file);
    if (!picturePack.empty()) return picturePack;
    for (const char* framed : {"splash_", "trans_up_", "trans_down_"}) {
        const std::string suffix = between(file, framed, framed[0] == 's' ? ".jpg" : ".png");
        if (!suffix.empty()) return shape(suffix);
    }
    // English is every language's fallback, so its title goes with the menu.
    const std::string title = between(file, "title_", ".png");
    if (!title.empty() && title != "papertoys" && title != "en") return language(title);
    if (startsWith(file, "PaperToys_") || startsWith(file, "btn_papertoys_") ||
        oneOf(file,
              {"bg_papertoys.jpg", "bg_papertoys_9_16.jpg", "title_papertoys.png", "PaperButtonsPos.xml"}))
        return kPaperToys;
    // The puzzle's night scene and celebration, and the colouring page it leads to.
    if (startsWith(file, "sanim") || startsWith(file, "balloon") || startsWith(file, "pen_") ||
        startsWith(file, "Brush_") || startsWith(file, "barra_dx") || startsWith(file, "magic-icon") ||
        oneOf(file, {"bg_puzzle.jpg",
                     "bg_puzzle_9_16.jpg",
                     "bg_paint.jpg",
                     "bg_paint_9_16.jpg",
                     "luna_moonfable.png",
                     "casa_moonfable.png",
                     "anim1_2_monster.png",
                     "btn_paint.png",
                     "btn_undo.png",
                     "btn_redo.png",
                     "btn_print.png",
                     "btn_1.png",
                     "btn_1_pop.png",
                     "btn_2.png",
                     "btn_2_pop.png",
                     "Eraser-icon.png",
                     "save.png",
                     "pens_more.png",
                     "applausi.mp3",
                     "happy_win_long.mp3",
                     "wow.mp3",
                     "servicebell.mp3",
                     "piecetap.mp3",
                     "strega_volante.mp3",
                     "pipistrelli.mp3",
                     "serpente.mp3",
                     "porta.mp3",
                     "zucca_grr.mp3",
                     "zucca_buona.mp3",
                     "vento.mp3",
                     "toctoc_dindon.mp3",
                     "cucu.mp3",
                     "leccalecca.mp3",
                     "mano_giu.mp3",
                     "sole.mp3"}))
        return kPuzzle;
    return kMenu;
}

/// True for pictures whose every pixel matters (an outline decides the colouring's regions, a
/// brush stamp is the stroke's own mask): the browser gets them losslessly.
inline bool keepsExactPixels(const std::string& file) {
    const int number = std::atoi(file.c_str());
    return (!file.empty() && std::isdigit(static_cast<unsigned char>(file[0])) &&
            file == picture_files::outlineImage(number)) ||
           detail::startsWith(file, "Brush_");
}

}  // namespace content_packs
