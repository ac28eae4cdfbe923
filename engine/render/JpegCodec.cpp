/** @file JpegCodec.cpp libjpeg-turbo behind JpegCodec.h, reading from memory.
 *
 * libjpeg reports errors through its error manager; ours records the message and jumps back to
 * the function that armed it (setjmp). Those functions make no object with a destructor after
 * arming, and the buffers they fill belong to their caller, so nothing is left half-destroyed.
 */
#include "engine/render/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>

namespace engine {
namespace jpeg {
namespace {
constexpr int kChannels = 4;
/// A progressive file is decoded once per scan and real encoders write about ten; a few kilobytes
/// with thousands of tiny scans would cost seconds, so reading stops beyond this many.
constexpr int kMaxScans = 100;
/// libjpeg's own working memory at most. A progressive picture keeps every coefficient until its
/// last scan, two bytes a sample: about 100 MB for the largest picture allowed at full colour.
constexpr long kMaxWorkingBytes = 256L * 1024L * 1024L;

struct ErrorManager {
    jpeg_error_mgr base;  // first: libjpeg hands back a pointer to it
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

ErrorManager& managerOf(j_common_ptr info) {
    return *reinterpret_cast<ErrorManager*>(info->err);
}

[[noreturn]] void failWithText(j_common_ptr info, const char* text) {
    ErrorManager& manager = managerOf(info);
    std::snprintf(manager.message, sizeof manager.message, "%s", text);
    std::longjmp(manager.jump, 1);
}

[[noreturn]] void failWith(j_common_ptr info) {
    ErrorManager& manager = managerOf(info);
    (*info->err->format_message)(info, manager.message);
    std::longjmp(manager.jump, 1);
}

/// Warnings that leave every pixel right: metadata libjpeg does not know, and stray bytes it
/// skipped between segments. Any other warning means damaged image data, which libjpeg would
/// paint grey and go on; such a picture is refused instead.
bool leavesPixelsWhole(int code) {
    return code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC ||
           code == JWRN_EXTRANEOUS_DATA;
}

void onMessage(j_common_ptr info, int level) {
    const bool isWarning = level < 0;  // levels of 0 and above are trace output
    if (isWarning && !leavesPixelsWhole(info->err->msg_code)) failWith(info);
}

void limitScans(j_common_ptr info) {
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        failWithText(info, "too many progressive scans");
}

/// A decompressor with our error manager; destroyed whatever state an error left it in.
struct Decompression {
    Decompression() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = failWith;
        errors.base.emit_message = onMessage;
        errors.progress.progress_monitor = limitScans;
    }
    ~Decompression() { jpeg_destroy_decompress(&info); }  // a no-op before creation
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;

    jpeg_decompress_struct info{};
    ErrorManager errors{};
};

/// Creates the decompressor, reads the header and holds its size to `limits`. Leaves by a long
/// jump on any error (armed by the caller).
void readHeaderWithin(Decompression& d, const uint8_t* data, size_t size, const DecodeLimits& limits) {
    jpeg_create_decompress(&d.info);
    d.info.mem->max_memory_to_use = kMaxWorkingBytes;
    d.info.progress = &d.errors.progress;
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.info, TRUE);  // with TRUE, a file of tables only is an error
    const JDIMENSION width = d.info.image_width;
    const JDIMENSION height = d.info.image_height;
    const auto side = static_cast<JDIMENSION>(limits.maxSide);
    if (width > side || height > side || static_cast<uint64_t>(width) * height > limits.maxPixels) {
        char text[JMSG_LENGTH_MAX];
        std::snprintf(text, sizeof text, "%ux%u pixels is beyond the limits", width, height);
        failWithText(reinterpret_cast<j_common_ptr>(&d.info), text);
    }
}

bool readSteps(Decompression& d, const uint8_t* data, size_t size, const DecodeLimits& limits) {
    if (setjmp(d.errors.jump)) return false;
    readHeaderWithin(d, data, size, limits);
    return true;
}

/// Print-ready files store ink amounts, inverted when an Adobe marker says so (as Adobe's own
/// programs write them); light is what the inks leave.
void cmykToRgba(uint8_t* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += kChannels) {
        const auto ink = [inverted](uint8_t v) { return inverted ? v : static_cast<uint8_t>(255 - v); };
        const unsigned keep = ink(row[3]);
        for (int c = 0; c < 3; ++c) row[c] = static_cast<uint8_t>((ink(row[c]) * keep + 127) / 255);
        row[3] = 255;
    }
}

bool decodeSteps(Decompression& d, const uint8_t* data, size_t size, const DecodeLimits& limits,
                 DecodedImage& out) {
    if (setjmp(d.errors.jump)) return false;
    readHeaderWithin(d, data, size, limits);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != kChannels)
        failWithText(reinterpret_cast<j_common_ptr>(&d.info), "unexpected output layout");
    out.width = static_cast<int>(d.info.output_width);
    out.height = static_cast<int>(d.info.output_height);
    out.hasAlpha = false;
    const size_t rowBytes = static_cast<size_t>(out.width) * kChannels;
    out.pixels.resize(rowBytes * static_cast<size_t>(out.height));
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = out.pixels.data() + static_cast<size_t>(d.info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&d.info, &row, 1);
        if (cmyk) cmykToRgba(row, d.info.output_width, d.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&d.info);  // reads on to the end: damage there is damage too
    return true;
}
}  // namespace

bool isJpeg(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool readSize(const uint8_t* data, size_t size, const DecodeLimits& limits, int& width, int& height,
              std::string& error) {
    Decompression d;
    if (!readSteps(d, data, size, limits)) {
        error = d.errors.message;
        return false;
    }
    width = static_cast<int>(d.info.image_width);
    height = static_cast<int>(d.info.image_height);
    return true;
}

bool decode(const uint8_t* data, size_t size, const DecodeLimits& limits, DecodedImage& out,
            std::string& error) {
    Decompression d;
    if (!decodeSteps(d, data, size, limits, out)) {
        error = d.errors.message;
        out = DecodedImage();
        return false;
    }
    return true;
}

}  // namespace jpeg
}  // namespace engine
