/** @file PhotoHeader.h What the first bytes of a picture file from outside say: PNG or JPEG, its
 * size, which way up it was taken, and whether it ends as its format ends.
 *
 * A family's picture is refused from these facts before any pixel is decoded: a file that is no
 * picture, one cut short, one of more pixels than the game takes. For a JPEG the orientation comes
 * from the Exif block (APP1, TIFF tag 0x0112) a camera writes; every offset in it is checked
 * against the block's own length, so a damaged block reads as "upright", never past its end.
 *
 * Plain code over a byte buffer, no engine and no decoder: any thread.
 */
#pragma once

#include <cstddef>
#include <cstdint>

class PhotoHeader final {
public:
    enum class Format { None, Png, Jpeg };

    /// How the stored pixels are turned to stand upright, as Exif numbers it: 1 as stored, 2
    /// mirrored, 3 half a turn, 4 flipped top to bottom, 5 mirrored along the main diagonal, 6 a
    /// quarter turn clockwise, 7 mirrored along the other diagonal, 8 a quarter turn anticlockwise.
    static constexpr int kUpright = 1;
    static constexpr int kLastOrientation = 8;

    Format format = Format::None;
    int width = 0;  ///< as stored, before the orientation is applied; 0 when unknown
    int height = 0;
    int orientation = kUpright;
    /// The file reaches its format's end (a PNG's IEND chunk, a JPEG's end-of-image marker after its
    /// picture data): false for a file cut short.
    bool complete = false;

    /// Reads the header of `size` bytes at `data`; format None for anything that is not a PNG or
    /// JPEG with a readable size.
    static PhotoHeader read(const uint8_t* data, size_t size);
    /// The orientation in a JPEG's Exif block: `tiff` points at the TIFF header just after
    /// "Exif\0\0" and `size` bytes of it may be read. kUpright when the block is damaged or says
    /// nothing (and for a value outside 1 … 8).
    static int orientationInExif(const uint8_t* tiff, size_t size);

    /// Whether the stored width and height trade places when the picture stands upright.
    bool turnsSideways() const { return orientation >= 5 && orientation <= kLastOrientation; }
    int uprightWidth() const { return turnsSideways() ? height : width; }
    int uprightHeight() const { return turnsSideways() ? width : height; }
    int64_t pixels() const { return static_cast<int64_t>(width) * height; }

private:
    static PhotoHeader readPng(const uint8_t* data, size_t size);
    static PhotoHeader readJpeg(const uint8_t* data, size_t size);
};
