/** @file photoheader_fuzz.cpp The family pictures' header reader: any bytes as a whole file, and the
 * same bytes as the TIFF block of a JPEG's Exif segment. It must read within the bytes given and
 * only ever answer an orientation a picture can have. */
#include <cstdlib>

#include "game/family/PhotoHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const PhotoHeader header = PhotoHeader::read(bytes, size);
    if (header.orientation < PhotoHeader::kUpright || header.orientation > PhotoHeader::kLastOrientation)
        std::abort();
    if (header.width < 0 || header.height < 0) std::abort();
    if (header.format == PhotoHeader::Format::None && header.complete) std::abort();
    const int orientation = PhotoHeader::orientationInExif(bytes, size);
    if (orientation < PhotoHeader::kUpright || orientation > PhotoHeader::kLastOrientation) std::abort();
    return 0;
}
