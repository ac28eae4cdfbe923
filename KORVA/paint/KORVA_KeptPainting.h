/** @file KORVA_KeptPainting.h One picture's painting kept between visits: a PNG in the writable
 * folder, in the outline picture's own pixels.
 *
 * Every file the colouring page keeps goes through here, so writing, reading and what is done with a
 * bad file live in one place:
 * - write() replaces the file atomically (temp file, fsync, rename: a crash leaves the old one);
 * - read() checks the PNG's header before decoding anything: a painting of the picture's size is
 *   decoded; a file of the older window-sized kind (any other size a window could have had) is
 *   decoded, fitted onto the picture by the caller's rule for where the picture sat in that window,
 *   and written anew in the picture's pixels; anything else (not a PNG, cut short, a size no
 *   window had, too large a file, not a regular file, undecodable) is moved aside as one
 *   "<name>.damaged" copy before anything can replace it, and the caller starts empty.
 * Nothing is ever deleted but by remove() (erase-all).
 *
 * Needs no GL: pixels are engine::Image's (RGBA8, top row first, straight alpha). A plain value
 * object; main thread, like the writable folder it resolves through.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Image;
}

class KORVA_KeptPainting final {
public:
    /// Appended to the name of a file moved aside: one copy, a newer bad file replaces an older one.
    static constexpr const char* kDamagedSuffix = ".damaged";
    /// The older kind of file was the window's size: no window was ever wider or taller than this.
    static constexpr int kLargestWindowSide = 8192;
    /// ... nor larger than this many pixels (8K UHD is 33 million): about 160 MB decoded at most.
    static constexpr int64_t kLargestWindowPixels = int64_t{40} << 20;

    /// What read() found.
    enum class Found {
        None,     ///< no file: a picture never painted
        Picture,  ///< a painting of the picture's size
        Fitted,   ///< an older window-sized painting, fitted onto the picture and written anew
        Damaged,  ///< a file that is no painting of this picture: moved aside
    };
    struct Reading {
        Found found = Found::None;
        engine::RefPtr<engine::Image> painting;  ///< picture-sized for Picture and Fitted, else null
    };
    /// Where the picture sat in a window of the given size, in that window's pixels (origin
    /// bottom-left, y up): the rule the older files were drawn by. An empty rect: it did not show.
    using OldFrame = std::function<engine::Rect(const engine::Size& window)>;

    /// The painting kept under `fileName`, a plain file name in the writable folder.
    explicit KORVA_KeptPainting(std::string fileName);

    const std::string& getFileName() const { return m_fileName; }
    std::string getPath() const;  ///< the full path; "" without a writable folder
    bool exists() const;          ///< a file (of any kind) stands under the name

    /// Reads the painting for a picture of `width` × `height` (see the file comment). `oldFrame`
    /// places an older window-sized file; without it such a file counts as damaged.
    Reading read(int width, int height, const OldFrame& oldFrame = nullptr) const;
    /// Replaces the kept file by `painting` (PNG with alpha), atomically. False when it could not be
    /// written (logged): the older file is then untouched.
    bool write(const engine::Image& painting) const;
    bool remove() const;     ///< the painting is gone (erase-all); true when no file is left
    bool moveAside() const;  ///< the file becomes "<name>.damaged"; false when it could not be moved

    /// The width and height a PNG file's header states, read from its first 24 bytes. False when the
    /// file cannot be opened or does not start like a PNG.
    static bool readPngSize(const std::string& path, int& width, int& height);
    /// `painting` (of any size) drawn onto a `width` × `height` picture: each picture pixel takes the
    /// painting at the point `frame` maps it to, filtered; outside the painting stays transparent.
    /// Null when a size is not positive. Autoreleased.
    static engine::Image* fitOnto(const engine::Image& painting, const engine::Rect& frame, int width,
                                  int height);

private:
    std::string m_fileName;
};
