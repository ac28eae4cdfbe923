/** @file KORVA_PdfPage.h One A4 page as a PDF document: a picture fitted under a small title line.
 *
 * For printing a coloured picture: the page is white and landscape when the picture is wider than
 * tall, the title sits in a band at the top, the picture is centred in what is left inside the
 * margins and keeps its proportions. A picture too small to print sharply at its size there is
 * enlarged with a smooth filter to kPrintPixelsPerInch first, so a printer never shows its pixels as
 * blocks. Drawn with cairo where the build has it; elsewhere isAvailable() is false and makeA4 gives
 * nothing. Plain functions of no state; any thread.
 */
#pragma once

#include <string>
#include <vector>

class KORVA_PdfPage final {
public:
    static constexpr double kA4ShortPoints = 595.28;  ///< 210 mm in PDF points (1/72 inch)
    static constexpr double kA4LongPoints = 841.89;   ///< 297 mm
    static constexpr double kMarginPoints = 36.0;     ///< half an inch: inside every printer's reach
    static constexpr double kTitlePoints = 16.0;      ///< the title's type size
    static constexpr double kTitleBandPoints = 36.0;  ///< the title's band above the picture
    static constexpr double kPointsPerInch = 72.0;
    /// Below this a print shows its pixels; a smaller picture is enlarged to kPrintPixelsPerInch.
    static constexpr double kLeastPixelsPerInch = 200.0;
    /// A little above the least, so no rounding of the enlarged size falls under it.
    static constexpr double kPrintPixelsPerInch = 220.0;

    static bool isAvailable();  ///< whether this build can write PDF pages
    /// The PDF bytes of the page for `rgba` (width × height, straight alpha, top row first; drawn
    /// over white) and `title` (UTF-8; may be empty). Empty on bad input or when the page cannot be
    /// made (logged).
    static std::vector<unsigned char> makeA4(const unsigned char* rgba, int width, int height,
                                             const std::string& title);

    KORVA_PdfPage() = delete;
};
