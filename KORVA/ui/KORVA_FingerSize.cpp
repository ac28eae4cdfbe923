/** @file KORVA_FingerSize.cpp */
#include "KORVA/ui/KORVA_FingerSize.h"

#include <algorithm>

#include "engine/stage/Stage.h"

namespace {
// Turns sizes given in device-independent pixels into points, asking the stage for the ratio on
// each call, so an answer should not be kept across a change of that ratio.
float points(float dip) {
    return dip * engine::Stage::sharedInstance().getPointsPerDip();
}
}  // namespace

float KORVA_FingerSize::smallest() {
    return points(kSmallestDip);
}

float KORVA_FingerSize::comfortable() {
    return points(kComfortableDip);
}

float KORVA_FingerSize::gap() {
    return points(kGapDip);
}

float KORVA_FingerSize::smallestText() {
    return points(kSmallestTextDip);
}

float KORVA_FingerSize::atLeastComfortable(float preferred) {
    return std::max(preferred, comfortable());
}
