/** @file PngCodec.cpp libpng behind PngCodec.h: reads from memory, writes into a vector.
 *
 * libpng reports errors by a long jump back to the function that armed it. Each function here that
 * arms one (setjmp) makes no object with a destructor after it, and the buffers it fills belong to
 * its caller, so a jump from deep inside libpng leaves nothing half-destroyed.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {
namespace png {
namespace {
constexpr int kChannels = 4;
constexpr size_t kSignatureBytes = 8;
/// Largest ancillary chunk (text, colour profile) libpng may allocate: ours carry none, a real
/// colour profile is a few kilobytes, and a stated length beyond this is refused, not allocated.
constexpr png_alloc_size_t kMaxChunkBytes = 1u << 20;
/// Ancillary chunks kept at most: thousands of tiny ones would each cost an allocation.
constexpr png_uint_32 kMaxCachedChunks = 128;
/// Room for a reason built from numbers.
constexpr size_t kMessageBytes = 128;

/// What libpng's callbacks share with their caller: the input and read position, the output of
/// the writer, and the reason decoding ended (with the last warning, which often says more).
struct Session {
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    size_t at = 0;
    std::vector<uint8_t>* output = nullptr;
    char error[kMessageBytes] = {};
    char warning[kMessageBytes] = {};
};

void keepText(char (&into)[kMessageBytes], png_const_charp text) {
    std::snprintf(into, sizeof into, "%s", text ? text : "");
}

[[noreturn]] void failWith(png_structp png, png_const_charp message) {
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    keepText(session->error, message);
    png_longjmp(png, 1);
}

void keepWarning(png_structp png, png_const_charp message) {
    keepText(static_cast<Session*>(png_get_error_ptr(png))->warning, message);
}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    if (length > session->inputSize - session->at) png_error(png, "the file ends inside the picture");
    std::memcpy(out, session->input + session->at, length);
    session->at += length;
}

void appendToOutput(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        session->output->insert(session->output->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

/// The reason for `error`: libpng's message, and the warning before it when there was one (a
/// header beyond the user limits is reported as a warning naming the limit, then "Invalid IHDR").
std::string reasonOf(const Session& session) {
    std::string reason = session.error;
    if (session.warning[0] != '\0') reason += std::string(" (") + session.warning + ")";
    return reason;
}

/// A read struct and its info struct, destroyed together.
class Reader final {
public:
    explicit Reader(Session& session)
        : m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, failWith, keepWarning)),
          m_info(m_png ? png_create_info_struct(m_png) : nullptr) {}
    ~Reader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool isValid() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png;
    png_infop m_info;
};

/// Reads the chunks up to the pixels and holds the size to `limits`: libpng's own user limits
/// refuse a side beyond them while it reads the header, the pixel count is checked after.
/// Leaves by a long jump on any error (armed by the caller).
void readHeaderWithin(png_structp png, png_infop info, Session& session, const DecodeLimits& limits) {
    png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide),
                        static_cast<png_uint_32>(limits.maxSide));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_read_fn(png, &session, readFromMemory);
    png_read_info(png, info);
    const uint64_t pixels =
        static_cast<uint64_t>(png_get_image_width(png, info)) * png_get_image_height(png, info);
    if (pixels > limits.maxPixels) {
        char message[kMessageBytes];
        std::snprintf(message, sizeof message, "%ux%u pixels is more than the %llu allowed",
                      png_get_image_width(png, info), png_get_image_height(png, info),
                      static_cast<unsigned long long>(limits.maxPixels));
        png_error(png, message);
    }
}

/// Every colour type, depth and interlacing as 8-bit RGBA.
void requestRgba8(png_structp png, png_infop info) {
    png_set_expand(png);    // palette to RGB, grey below 8 bits to 8, a transparent colour to alpha
    png_set_scale_16(png);  // 16-bit samples to 8, rounded
    if ((png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the source has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

bool readSteps(png_structp png, png_infop info, Session& session, const DecodeLimits& limits, int& width,
               int& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    readHeaderWithin(png, info, session, limits);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    return true;
}

bool decodeSteps(png_structp png, png_infop info, Session& session, const DecodeLimits& limits,
                 DecodedImage& out, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    readHeaderWithin(png, info, session, limits);
    const png_byte type = png_get_color_type(png, info);
    out.hasAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    requestRgba8(png, info);
    const size_t rowBytes = static_cast<size_t>(out.width) * kChannels;
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout after conversion");
    out.pixels.resize(rowBytes * static_cast<size_t>(out.height));
    rows.resize(static_cast<size_t>(out.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = out.pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);  // the chunks after the pixels: a damaged end is a damaged file
    return true;
}

bool writeSteps(png_structp png, png_infop info, Session& session, const uint8_t* rgba, int width,
                int height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &session, appendToOutput, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * kChannels;
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}
}  // namespace

bool isPng(const uint8_t* data, size_t size) {
    return data && size >= kSignatureBytes && png_sig_cmp(data, 0, kSignatureBytes) == 0;
}

bool readSize(const uint8_t* data, size_t size, const DecodeLimits& limits, int& width, int& height,
              std::string& error) {
    Session session;
    session.input = data;
    session.inputSize = size;
    Reader reader(session);
    if (!reader.isValid()) {
        error = "libpng could not start";
        return false;
    }
    if (!readSteps(reader.png(), reader.info(), session, limits, width, height)) {
        error = reasonOf(session);
        return false;
    }
    return true;
}

bool decode(const uint8_t* data, size_t size, const DecodeLimits& limits, DecodedImage& out,
            std::string& error) {
    Session session;
    session.input = data;
    session.inputSize = size;
    std::vector<png_bytep> rows;
    Reader reader(session);
    if (!reader.isValid()) {
        error = "libpng could not start";
        return false;
    }
    if (!decodeSteps(reader.png(), reader.info(), session, limits, out, rows)) {
        error = reasonOf(session);
        out = DecodedImage();
        return false;
    }
    return true;
}

std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> out;
    if (!rgba || width <= 0 || height <= 0) return out;
    Session session;
    session.output = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, failWith, keepWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || !writeSteps(png, info, session, rgba, width, height)) out.clear();
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return out;
}

}  // namespace png
}  // namespace engine
