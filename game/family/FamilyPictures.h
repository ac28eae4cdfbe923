/** @file FamilyPictures.h The family's own pictures: a parent adds a photograph or a drawing, the
 * game keeps it and plays it as a jigsaw, and a drawing as a colouring page too.
 *
 * A picture added is checked from its header first (PNG or JPEG, complete, at most kMaxPixels),
 * decoded by the engine's readers, turned upright by its orientation tag, fitted to the game's
 * picture size (KORVA_PictureFrame.h) and judged: line art (light paper, dark lines) also gets an
 * outline for the colouring page. Everything stays on the device: the picture and its outline are
 * PNG files in the writable folder under names the game makes ("Family_<id>.png",
 * "Family_<id>_dc.png", and its menu card's "Family_<id>_card.png"), each written atomically, and the list of
 * pictures is kept in the settings store, written after the files so it never names a picture that is not
 * there.
 *
 * Each picture has a picture number of its own (kFirstKey and up), which the menu hands to the
 * puzzle and colouring pages as it does a built-in picture's; its stars and kept painting are kept
 * under that number. Removing a picture takes all of them.
 *
 * prepare() is plain work on bytes (any thread, so a large photograph can be decoded off the
 * main thread); keep(), remove() and the readers use the settings store and the writable folder:
 * main thread only.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FamilyPictures final {
public:
    /// Picture numbers of family pictures start here; the built-in pictures' are far below.
    static constexpr int kFirstKey = 1000;
    /// Pictures of more pixels are refused, from the header, before anything is decoded.
    static constexpr int64_t kMaxPixels = 50'000'000;
    /// A picture narrower or lower than this has too little in it for even six pieces.
    static constexpr int kMinSide = 64;
    /// A file larger than this is not read at all: a 50-megapixel PNG stays well under it.
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

    /// Why a picture was not added; None when it was.
    enum class Refusal {
        None,
        NotAPicture,  ///< neither PNG nor JPEG
        CutShort,     ///< the file ends before its picture does
        TooLarge,     ///< more than kMaxPixels, or a file beyond kMaxFileBytes
        TooSmall,     ///< a side under kMinSide
        Undecodable,  ///< the header is fine, the picture data is not
        NotKept,      ///< it could not be written to the device
    };
    /// The localized-text key that tells a parent what became of a picture (added, or why not).
    static const char* messageKeyFor(Refusal refusal);

    /// A picture made ready to keep: its PNG bytes, and its outline's when it is line art.
    struct Prepared {
        Refusal refusal = Refusal::None;
        int width = 0, height = 0;  ///< of the fitted picture
        std::vector<uint8_t> picturePng;
        std::vector<uint8_t> outlinePng;    ///< empty unless line art
        std::vector<uint8_t> thumbnailPng;  ///< the picture on its menu card
    };
    /// Checks, decodes, turns, fits and judges the `size` bytes of a file. Any thread.
    static Prepared prepare(const uint8_t* data, size_t size);
    /// Writes a prepared picture and lists it last; returns its picture number, or 0 when it was
    /// refused or could not be written (`refusal` then says why; nothing is left behind).
    static int keep(const Prepared& prepared, Refusal& refusal);
    /// Reads the file at `path` whole into `bytes` (a file beyond kMaxFileBytes is not read).
    /// False with `refusal` set when it cannot be read or is too large.
    static bool readFile(const std::string& path, std::vector<uint8_t>& bytes, Refusal& refusal);
    /// prepare() and keep() together, for a file on the device (the desktop's --add-picture and a
    /// dropped file). Returns the picture number or 0 with `refusal` set.
    static int addFile(const std::string& path, Refusal& refusal);

    /// Forgets picture `key`: out of the list, its files, stars and kept painting gone. False when
    /// it is no family picture.
    static bool remove(int key);

    static std::vector<int> keys();  ///< the picture numbers, in the order they were added
    static bool contains(int key);   ///< a family picture is listed under `key`
    static bool isFamilyKey(int key) { return key >= kFirstKey; }
    static std::string pictureFile(int key);    ///< its picture's full path; "" without a writable folder
    static std::string outlineFile(int key);    ///< its outline's full path; "" when it is no line art
    static std::string thumbnailFile(int key);  ///< its menu card's picture's full path
    static unsigned cutSeed(int key);           ///< the seed of its jigsaw's tabs

    FamilyPictures() = delete;

private:
    static void writeList(const std::vector<int>& keys);
};
