/** @file BlendFunc.h How a drawn fragment combines with what is already on the target.
 *
 * The factors are GL enum values kept as plain integers so that headers stay free of GL; the
 * named constants cover what nodes use. Textures decoded by the engine are premultiplied.
 */
#pragma once

#include <cstdint>

namespace engine {

struct BlendFunc {
    uint32_t src = 1;       ///< GL_ONE
    uint32_t dst = 0x0303;  ///< GL_ONE_MINUS_SRC_ALPHA

    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSrcAlpha = 0x0302;
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr uint32_t kDstColor = 0x0306;
    static constexpr uint32_t kOneMinusDstColor = 0x0307;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    static constexpr BlendFunc disabled() { return {kOne, kZero}; }  ///< source replaces destination
};

}  // namespace engine
