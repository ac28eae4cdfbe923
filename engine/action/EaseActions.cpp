/** @file EaseActions.cpp The easing table: each curve with its name and its reverse partner. */
#include "engine/action/EaseActions.h"

#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Defines the easings from one table, whose rows give a curve's log name, function and reverse
// partner. A running easing passes its progress through its row's function and hands the result to
// the inner action, which it retains and starts and stops along with itself. The table is constant
// at compile time, so reverse() can use the partner as a template argument.
struct EaseRow {
    EaseCurve curve;
    const char* name;                       ///< for the log
    float (*at)(float t, float parameter);  ///< the eased progress
    EaseCurve reverse;                      ///< the curve reverse() runs the reversed action on
};

// clang-format off
constexpr EaseRow kRows[] = {
    {EaseCurve::In,          "EaseIn",          [](float t, float rate) { return easing::powerIn(t, rate); },      EaseCurve::Out},
    {EaseCurve::Out,         "EaseOut",         [](float t, float rate) { return easing::powerOut(t, rate); },     EaseCurve::In},
    {EaseCurve::InOut,       "EaseInOut",       [](float t, float rate) { return easing::powerInOut(t, rate); },   EaseCurve::InOut},
    {EaseCurve::SineIn,      "EaseSineIn",      [](float t, float) { return easing::sineIn(t); },                  EaseCurve::SineOut},
    {EaseCurve::SineOut,     "EaseSineOut",     [](float t, float) { return easing::sineOut(t); },                 EaseCurve::SineIn},
    {EaseCurve::SineInOut,   "EaseSineInOut",   [](float t, float) { return easing::sineInOut(t); },               EaseCurve::SineInOut},
    {EaseCurve::ElasticIn,   "EaseElasticIn",   [](float t, float period) { return easing::elasticIn(t, period); },  EaseCurve::ElasticOut},
    {EaseCurve::ElasticOut,  "EaseElasticOut",  [](float t, float period) { return easing::elasticOut(t, period); }, EaseCurve::ElasticIn},
    {EaseCurve::BounceIn,    "EaseBounceIn",    [](float t, float) { return easing::bounceIn(t); },                EaseCurve::BounceOut},
    {EaseCurve::BounceOut,   "EaseBounceOut",   [](float t, float) { return easing::bounceOut(t); },               EaseCurve::BounceIn},
    {EaseCurve::BounceInOut, "EaseBounceInOut", [](float t, float) { return easing::bounceInOut(t); },             EaseCurve::BounceInOut},
};
// clang-format on

constexpr const EaseRow& rowOf(EaseCurve curve) {
    // The curve's value is the row index, which holds only while the rows follow the enum's order;
    // the assertions below enforce it.
    return kRows[static_cast<int>(curve)];
}

constexpr bool rowsInCurveOrder() {
    for (int i = 0; i < static_cast<int>(sizeof(kRows) / sizeof(kRows[0])); ++i) {
        if (static_cast<int>(kRows[i].curve) != i) return false;
    }
    return true;
}
static_assert(rowsInCurveOrder(), "one row per curve, in the order of EaseCurve");
// The order check passes even if the last rows are absent, so the count is checked too:
// BounceInOut is 10, hence 11 rows. A curve appended to the enum must take its place here.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == static_cast<size_t>(EaseCurve::BounceInOut) + 1,
              "every curve has its row");

}  // namespace

// The duration is read from the action before anything else, so a null must be turned away by the
// caller, as make() does.
EaseAction::EaseAction(IntervalAction* action) : IntervalAction(action->getDuration()), m_inner(action) {
    m_inner->retain();
}

EaseAction::~EaseAction() {
    m_inner->release();
}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseAction::stop() {
    m_inner->stop();
    IntervalAction::stop();
}

void EaseAction::update(float t) {
    // After stop() the target is null and late updates do nothing.
    if (m_target) m_inner->update(ease(t));
}

template <EaseCurve C>
Ease<C>* Ease<C>::make(IntervalAction* action, float parameter) {
    if (!action) {
        ENGINE_LOG_WARN("action", "%s: no action to ease", rowOf(C).name);
        return nullptr;
    }
    Ease* ease = new Ease(action, parameter);
    ease->autorelease();
    return ease;
}

template <EaseCurve C>
float Ease<C>::ease(float t) const {
    // Curves without a parameter ignore the one passed; their create() stores 0.
    return rowOf(C).at(t, m_parameter);
}

template <EaseCurve C>
Ease<C>* Ease<C>::clone() const {
    // The inner action is cloned too, so that the two easings never share the state of one run.
    return make(m_inner->clone(), m_parameter);
}

template <EaseCurve C>
IntervalAction* Ease<C>::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    // An EaseIn at rate 2 becomes an EaseOut at rate 2 around the reversed action. An inner action
    // without a reverse gives nullptr here, without make()'s warning.
    return reversed ? Ease<rowOf(C).reverse>::make(reversed, m_parameter) : nullptr;
}

// The member templates are defined only in this file, so each curve needs its instantiation here
// to link.
template class Ease<EaseCurve::In>;
template class Ease<EaseCurve::Out>;
template class Ease<EaseCurve::InOut>;
template class Ease<EaseCurve::SineIn>;
template class Ease<EaseCurve::SineOut>;
template class Ease<EaseCurve::SineInOut>;
template class Ease<EaseCurve::ElasticIn>;
template class Ease<EaseCurve::ElasticOut>;
template class Ease<EaseCurve::BounceIn>;
template class Ease<EaseCurve::BounceOut>;
template class Ease<EaseCurve::BounceInOut>;

}  // namespace engine
