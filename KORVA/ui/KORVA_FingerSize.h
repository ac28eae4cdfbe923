/** @file KORVA_FingerSize.h How large a control must be for a small child's finger, in points.
 *
 * Children of five or six need targets of about a centimetre: every control a child uses is at least
 * kSmallestDip device-independent pixels across (44, a 9 mm square on a phone), kComfortableDip where
 * the screen has room, with kGapDip between two neighbours; text a child or parent must read is at
 * least kSmallestTextDip high. A device-independent pixel is a CSS pixel in a browser and a window
 * coordinate on a desktop; the stage knows how many points one is (engine::Stage::getPointsPerDip),
 * so these answers hold on every screen density. Main thread only (they read the stage).
 */
#pragma once

class KORVA_FingerSize final {
public:
    static constexpr float kSmallestDip = 44.0f;
    static constexpr float kComfortableDip = 48.0f;
    static constexpr float kGapDip = 8.0f;
    static constexpr float kSmallestTextDip = 16.0f;

    static float smallest();      ///< kSmallestDip in points
    static float comfortable();   ///< kComfortableDip in points
    static float gap();           ///< kGapDip in points
    static float smallestText();  ///< kSmallestTextDip in points
    /// `preferred` (points), grown to the comfortable size when smaller.
    static float atLeastComfortable(float preferred);

    KORVA_FingerSize() = delete;
};
