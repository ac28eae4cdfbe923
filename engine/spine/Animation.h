/** @file Animation.h A named animation: timelines of keys that pose bones and slots over time.
 *
 * Values are relative to the setup pose the way the exports write them: rotate and translate
 * and shear keys add to the setup values, scale keys multiply them, colour and attachment keys
 * replace them. Before a timeline's first key its property is in the setup pose.
 */
#pragma once

#include <string>
#include <vector>

namespace engine {

class Skeleton;

enum class TimelineType { Rotate, Translate, Scale, Shear, Attachment, Color, Deform, DrawOrder };
enum class CurveType { Linear, Stepped, Bezier };

/// How a key moves towards the next one. Bézier control points are fractions of the interval.
struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;
    bool operator==(const Curve& o) const {
        return type == o.type && cx1 == o.cx1 && cy1 == o.cy1 && cx2 == o.cx2 && cy2 == o.cy2;
    }
    float apply(float percent) const;  ///< eased fraction for a time fraction in 0..1
};

struct Keyframe {
    float time = 0.0f;
    /// rotate: angle; translate, scale and shear: x, y; colour: r, g, b, a
    float values[4] = {};
    std::string name;            ///< attachment key: the attachment shown; empty for none
    std::vector<float> deform;   ///< deform key: full-length vertex offsets; empty means the setup vertices
    std::vector<int> drawOrder;  ///< draw-order key: slot indices back to front; empty means setup order
    Curve curve;

    bool operator==(const Keyframe& o) const {
        return time == o.time && values[0] == o.values[0] && values[1] == o.values[1] &&
               values[2] == o.values[2] && values[3] == o.values[3] && name == o.name && deform == o.deform &&
               drawOrder == o.drawOrder && curve == o.curve;
    }
};

struct Timeline {
    TimelineType type = TimelineType::Rotate;
    int target = 0;  ///< bone index (bone timelines) or slot index (the others; unused for draw order)
    int skin = 0;    ///< deform: index of the skin that holds the attachment
    std::string attachment;        ///< deform: the attachment's name in that skin
    std::vector<Keyframe> frames;  ///< ascending time

    bool operator==(const Timeline& o) const {
        return type == o.type && target == o.target && skin == o.skin && attachment == o.attachment &&
               frames == o.frames;
    }
};

struct Animation {
    std::string name;
    float duration = 0.0f;  ///< seconds: the time of the last key of any timeline
    std::vector<Timeline> timelines;

    /// Sets the duration from the keys and puts the timelines in one canonical order (attachment
    /// changes before deforms, so a deform keyed with its attachment applies in the same frame).
    void finish();
    /// Poses the skeleton at `time` seconds (wrapped into the duration when looping).
    void apply(Skeleton& skeleton, float time, bool loop) const;

    bool operator==(const Animation& o) const {
        return name == o.name && duration == o.duration && timelines == o.timelines;
    }
};

}  // namespace engine
