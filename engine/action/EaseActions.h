/** @file EaseActions.h The easing actions: an interval action run with its progress reshaped by one
 * of the curves of Easing.h.
 *
 * An eased action keeps its inner action's duration; every curve ends exactly at 1, so the end
 * state stays exact. Each easing is one row of the table in EaseActions.cpp: its curve and the
 * partner its reverse() is made of. The names pages use are at the bottom:
 *   EaseIn / EaseOut / EaseInOut            t^rate, its mirror, both halves; create(action, rate)
 *   EaseSineIn / EaseSineOut / EaseSineInOut  quarter and half sine waves; create(action)
 *   EaseElasticIn / EaseElasticOut          swings around the start or the end; create(action, period = 0.3)
 *   EaseBounceIn / EaseBounceOut / EaseBounceInOut  bounces on the start, the end or both; create(action)
 * Every create returns an autoreleased action, or nullptr (logged) for a null action. Main thread only.
 */
#pragma once

#include <type_traits>

#include "engine/action/IntervalAction.h"

namespace engine {

/// Base of the easings: runs the inner action with its progress put through ease().
class EaseAction : public IntervalAction {
public:
    ~EaseAction() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    IntervalAction* getInnerAction() const { return m_inner; }
    virtual float ease(float t) const = 0;  ///< the curve

protected:
    explicit EaseAction(IntervalAction* action);  ///< action must not be null (factories check)
    IntervalAction* m_inner;                      // retained
};

enum class EaseCurve {
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    ElasticIn,
    ElasticOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

/// What a curve's one parameter means, which decides its factory's arguments.
enum class EaseParameter { None, Rate, Period };

constexpr EaseParameter parameterOf(EaseCurve curve) {
    switch (curve) {
        case EaseCurve::In:
        case EaseCurve::Out:
        case EaseCurve::InOut:
            return EaseParameter::Rate;
        case EaseCurve::ElasticIn:
        case EaseCurve::ElasticOut:
            return EaseParameter::Period;
        default:
            return EaseParameter::None;
    }
}

/// One easing action on curve `C`; its parameter is the rate or the period, or unused.
template <EaseCurve C>
class Ease final : public EaseAction {
public:
    static constexpr float kDefaultPeriod = 0.3f;  ///< in units of the action's normalised time

    template <EaseCurve K = C, std::enable_if_t<parameterOf(K) == EaseParameter::None, int> = 0>
    static Ease* create(IntervalAction* action) {
        return make(action, 0.0f);
    }
    template <EaseCurve K = C, std::enable_if_t<parameterOf(K) == EaseParameter::Rate, int> = 0>
    static Ease* create(IntervalAction* action, float rate) {
        return make(action, rate);
    }
    template <EaseCurve K = C, std::enable_if_t<parameterOf(K) == EaseParameter::Period, int> = 0>
    static Ease* create(IntervalAction* action, float period = kDefaultPeriod) {
        return make(action, period);
    }
    /// The factory behind every create: nullptr (logged) for a null action; autoreleased.
    static Ease* make(IntervalAction* action, float parameter);

    float ease(float t) const override;
    Ease* clone() const override;
    /// the partner easing of the reversed action; nullptr if it has none
    IntervalAction* reverse() const override;
    float getParameter() const { return m_parameter; }  ///< the rate or the period

private:
    Ease(IntervalAction* action, float parameter) : EaseAction(action), m_parameter(parameter) {}
    float m_parameter;
};

using EaseIn = Ease<EaseCurve::In>;
using EaseOut = Ease<EaseCurve::Out>;
using EaseInOut = Ease<EaseCurve::InOut>;
using EaseSineIn = Ease<EaseCurve::SineIn>;
using EaseSineOut = Ease<EaseCurve::SineOut>;
using EaseSineInOut = Ease<EaseCurve::SineInOut>;
using EaseElasticIn = Ease<EaseCurve::ElasticIn>;
using EaseElasticOut = Ease<EaseCurve::ElasticOut>;
using EaseBounceIn = Ease<EaseCurve::BounceIn>;
using EaseBounceOut = Ease<EaseCurve::BounceOut>;
using EaseBounceInOut = Ease<EaseCurve::BounceInOut>;

extern template class Ease<EaseCurve::In>;
extern template class Ease<EaseCurve::Out>;
extern template class Ease<EaseCurve::InOut>;
extern template class Ease<EaseCurve::SineIn>;
extern template class Ease<EaseCurve::SineOut>;
extern template class Ease<EaseCurve::SineInOut>;
extern template class Ease<EaseCurve::ElasticIn>;
extern template class Ease<EaseCurve::ElasticOut>;
extern template class Ease<EaseCurve::BounceIn>;
extern template class Ease<EaseCurve::BounceOut>;
extern template class Ease<EaseCurve::BounceInOut>;

}  // namespace engine
