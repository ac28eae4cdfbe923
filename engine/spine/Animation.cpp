/** @file Animation.cpp Evaluates timelines at a time and writes the result into a skeleton. */
#include "engine/spine/Animation.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/spine/Skeleton.h"

namespace engine {
namespace {

/// Bisection steps to invert the curve's time axis: 2^-24 is below float precision of a fraction.
constexpr int kBezierSteps = 24;

// One coordinate of a cubic Bezier curve whose ends are fixed at 0 and 1, which is why the term
// for the start point is absent.
float bezierAt(float p1, float p2, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

/// Where `time` falls: the key before it and how far towards the next (0..1). False before the first key.
bool locate(const std::vector<Keyframe>& frames, float time, size_t& index, float& percent) {
    if (frames.empty() || time < frames.front().time) return false;
    size_t lo = 0, hi = frames.size();
    // Keeps frames[lo] at or before the time and frames[hi], if there is one, after it, so keys
    // must be in ascending time. With keys at 0, 1 and 2 and time 1.5, lo ends at 1. Among keys of
    // equal time the last is chosen.
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (frames[mid].time <= time)
            lo = mid;
        else
            hi = mid;
    }
    index = lo;
    percent = 0.0f;
    // Past the last key there is nothing to move towards, so percent stays 0 and the last key's
    // value holds.
    if (lo + 1 < frames.size()) {
        const float span = frames[lo + 1].time - frames[lo].time;
        const float linear = span > 0.0f ? (time - frames[lo].time) / span : 0.0f;
        percent = frames[lo].curve.apply(std::fmin(1.0f, std::fmax(0.0f, linear)));
    }
    return true;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Value `v` of the key pair around the located time.
float value(const std::vector<Keyframe>& frames, size_t i, float percent, int v) {
    if (i + 1 >= frames.size()) return frames[i].values[v];
    return lerp(frames[i].values[v], frames[i + 1].values[v], percent);
}

float angle(const std::vector<Keyframe>& frames, size_t i, float percent) {
    const float from = frames[i].values[0];
    if (i + 1 >= frames.size()) return from;
    // The short way round, as an animator dragging the bone would expect.
    float delta = frames[i + 1].values[0] - from;
    // Brings the difference into -180 up to but not including 180. From 350 to 10 it is -340, the
    // floor gives -1, and the bone turns +20 through 360.
    delta -= 360.0f * std::floor(delta / 360.0f + 0.5f);
    return from + delta * percent;
}

// Keys are relative to the setup pose: offsets for rotation, translation and shear, factors for
// scale. The result is computed from the setup values and not from the bone's current ones, so
// repeated calls do not accumulate, and a time before the first key restores the setup value.
void applyBone(const Timeline& tl, Bone& bone, float time) {
    const BoneData& setup = *bone.data;
    size_t i = 0;
    float p = 0.0f;
    const bool keyed = locate(tl.frames, time, i, p);
    switch (tl.type) {
        case TimelineType::Rotate:
            bone.rotation = setup.rotation + (keyed ? angle(tl.frames, i, p) : 0.0f);
            break;
        case TimelineType::Translate:
            bone.x = setup.x + (keyed ? value(tl.frames, i, p, 0) : 0.0f);
            bone.y = setup.y + (keyed ? value(tl.frames, i, p, 1) : 0.0f);
            break;
        case TimelineType::Scale:
            bone.scaleX = setup.scaleX * (keyed ? value(tl.frames, i, p, 0) : 1.0f);
            bone.scaleY = setup.scaleY * (keyed ? value(tl.frames, i, p, 1) : 1.0f);
            break;
        case TimelineType::Shear:
            bone.shearX = setup.shearX + (keyed ? value(tl.frames, i, p, 0) : 0.0f);
            bone.shearY = setup.shearY + (keyed ? value(tl.frames, i, p, 1) : 0.0f);
            break;
        default:
            break;
    }
}

void showAttachment(Skeleton& skeleton, int slotIndex, const std::string& name) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(slotIndex)];
    const Attachment* next = name.empty() ? nullptr : skeleton.getAttachment(slotIndex, name);
    // Deform offsets belong to the vertices of one attachment, so they must not carry over to
    // another; showing the same one again keeps them.
    if (next != slot.attachment) slot.deform.clear();
    slot.attachment = next;
}

void applyDeform(const Timeline& tl, Skeleton& skeleton, float time) {
    Slot& slot = skeleton.getSlots()[static_cast<size_t>(tl.target)];
    const SkeletonData& data = skeleton.getData();
    const Attachment* target = data.skins[static_cast<size_t>(tl.skin)].find(tl.target, tl.attachment);
    // Tests what the slot shows at this moment, so an attachment timeline for the same slot has to
    // be applied before this one.
    if (!target || slot.attachment != target) return;
    size_t i = 0;
    float p = 0.0f;
    if (!locate(tl.frames, time, i, p)) {
        slot.deform.clear();
        return;
    }
    const size_t n = static_cast<size_t>(target->deformLength());
    const std::vector<float>& from = tl.frames[i].deform;
    const std::vector<float>* to = i + 1 < tl.frames.size() ? &tl.frames[i + 1].deform : nullptr;
    slot.deform.assign(n, 0.0f);
    for (size_t k = 0; k < n; ++k) {
        // A key with an empty deform list means no offsets at all, so it blends as zeros. After
        // the last key b equals a and the shape holds. A list that is not empty must have at least
        // n entries.
        const float a = from.empty() ? 0.0f : from[k];
        const float b = !to ? a : (to->empty() ? 0.0f : (*to)[k]);
        slot.deform[k] = lerp(a, b, p);
    }
}

void applyDrawOrder(const Timeline& tl, Skeleton& skeleton, float time) {
    size_t i = 0;
    float p = 0.0f;
    std::vector<int>& order = skeleton.getDrawOrder();
    // Orders cannot be blended, so the located key's order holds until the next key and p goes
    // unused. Before the first key, or at a key with an empty list, slots return to their index
    // order.
    const std::vector<int>* keyed = locate(tl.frames, time, i, p) ? &tl.frames[i].drawOrder : nullptr;
    if (keyed && !keyed->empty()) {
        order = *keyed;
        return;
    }
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
}

}  // namespace

float Curve::apply(float percent) const {
    switch (type) {
        case CurveType::Linear:
            return percent;
        case CurveType::Stepped:
            // Zero progress holds the earlier key's value until the next key is reached.
            return 0.0f;
        case CurveType::Bezier:
            break;
    }
    // The curve gives time and progress both as functions of t, so t is first found by bisection
    // on the time axis and then put into the progress axis. This needs the time axis to rise with
    // t. With cx1 = 1/3 and cx2 = 2/3 time equals t, so with cy1 = cy2 = 0 a percent of 0.5 gives
    // 0.125.
    float lo = 0.0f, hi = 1.0f, t = percent;
    for (int k = 0; k < kBezierSteps; ++k) {
        t = (lo + hi) * 0.5f;
        if (bezierAt(cx1, cx2, t) < percent)
            lo = t;
        else
            hi = t;
    }
    return bezierAt(cy1, cy2, t);
}

// Run this once the timelines are filled and before a looped apply, which wraps by the duration
// set here. Each timeline's last key is taken as its latest.
void Animation::finish() {
    duration = 0.0f;
    for (const Timeline& tl : timelines) {
        if (!tl.frames.empty()) duration = std::fmax(duration, tl.frames.back().time);
    }
    // Type is compared first, so apply handles all timelines of one type before the next, in the
    // order the enum declares them.
    std::stable_sort(timelines.begin(), timelines.end(), [](const Timeline& a, const Timeline& b) {
        return std::tie(a.type, a.target, a.skin, a.attachment) <
               std::tie(b.type, b.target, b.skin, b.attachment);
    });
}

// Writes only to what the timelines target; bones and slots without one keep whatever pose they
// had before the call.
void Animation::apply(Skeleton& skeleton, float time, bool loop) const {
    // With duration 2, time 5 becomes 1 and time 2 becomes 0, so a loop shows its start at the
    // exact end. The duration test avoids a NaN from dividing by zero.
    if (loop && duration > 0.0f) time = std::fmod(time, duration);
    for (const Timeline& tl : timelines) {
        switch (tl.type) {
            case TimelineType::Rotate:
            case TimelineType::Translate:
            case TimelineType::Scale:
            case TimelineType::Shear:
                applyBone(tl, skeleton.getBones()[static_cast<size_t>(tl.target)], time);
                break;
            case TimelineType::Attachment: {
                size_t i = 0;
                float p = 0.0f;
                const Slot& slot = skeleton.getSlots()[static_cast<size_t>(tl.target)];
                // Attachments switch at their key without blending; before the first key the
                // slot's setup attachment returns, and an empty name hides the slot's picture.
                showAttachment(skeleton, tl.target,
                               locate(tl.frames, time, i, p) ? tl.frames[i].name : slot.data->attachment);
                break;
            }
            case TimelineType::Color: {
                size_t i = 0;
                float p = 0.0f;
                Slot& slot = skeleton.getSlots()[static_cast<size_t>(tl.target)];
                if (!locate(tl.frames, time, i, p)) {
                    slot.color = slot.data->color;
                    break;
                }
                slot.color = Color4F(value(tl.frames, i, p, 0), value(tl.frames, i, p, 1),
                                     value(tl.frames, i, p, 2), value(tl.frames, i, p, 3));
                break;
            }
            case TimelineType::Deform:
                applyDeform(tl, skeleton, time);
                break;
            case TimelineType::DrawOrder:
                applyDrawOrder(tl, skeleton, time);
                break;
        }
    }
}

}  // namespace engine
