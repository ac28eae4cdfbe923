/** @file ScrollView.cpp Dragging, the bounce at the ends and the glide after release. */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/ScrollWheelListener.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
/// A finger that moves less than this (points) is still a tap for the items inside.
constexpr float kDragThreshold = 7.0f;
/// Past either end the content follows the finger this much, so the pull feels elastic.
constexpr float kOverPullResistance = 0.5f;
/// ...and never further than this share of the view: the last row stays in sight.
constexpr float kMostOverPull = 0.12f;
/// A glide starts no faster than this many views a second: a flick of a mouse lands in one
/// frame and would otherwise read as a throw across the whole list.
constexpr float kMostGlideViewsPerSecond = 3.0f;
/// One wheel notch moves the content this share of the view (a touchpad sends fractions).
constexpr float kWheelStepOfView = 0.15f;
// The bar that shows where the view is in its content: its width and margin in points, its least
// length as a share of the view.
constexpr float kIndicatorWidth = 5.0f;
constexpr float kIndicatorMargin = 3.0f;
constexpr float kIndicatorLeast = 0.1f;
/// Seconds of the spring back to the nearest end, and of an animated offset change.
constexpr float kBounceSeconds = 0.3f;
/// Velocity kept per 1/60 s of glide, and the speed (points per second) at which the glide stops.
constexpr float kGlideFriction = 0.92f;
constexpr float kGlideStopSpeed = 10.0f;
// Serves both to turn the last drag step into a speed and to scale friction to the real frame
// time.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Maps 0 to 0 and 1 to 1, moving fast at first: halfway through the time, 0.75 of the way is done.
float easeOut(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* content) {
    auto* view = new ScrollView();
    view->init(viewSize, content);
    view->autorelease();
    return view;
}

bool ScrollView::init(const Size& viewSize, Node* content) {
    m_viewSize = viewSize;
    m_container = content ? content : Node::create();
    m_container->setAnchorPoint(Vec2::zero());
    m_container->setPosition(Vec2::zero());
    addChild(m_container);
    setContentSize(m_container->getContentSize());
    m_listener = OneByOneTouchListener::create();
    m_listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    m_listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    m_listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    m_listener->onTouchCancelled = [this](Touch* t) { onTouchEnded(t); };
    Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(m_listener, this);
    m_wheel = ScrollWheelListener::create();
    m_wheel->onScroll = [this](const Vec2& at, const Vec2& notches) { return onScroll(at, notches); };
    Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(m_wheel, this);
    scheduleUpdate();
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // The range depends on the view size, so the new size is stored before the old offset is
    // clamped again.
    m_container->setPosition(clamp(m_container->getPosition()));
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // m_container is null until init assigns it; before that only the node's own size can be set.
    if (!m_container) return;
    m_container->setContentSize(size);
    m_container->setPosition(clamp(m_container->getPosition()));
}

void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    m_listener->setEnabled(enabled);
    m_wheel->setEnabled(enabled);
    if (!enabled && m_dragging) {
        m_dragging = false;
        springBackIfNeeded();
    }
}

// Gives the lowest offset, using the scaled content size. A 100 by 200 view over 300 by 500
// content gives (-200, -300). Only x is capped at 0: content 50 high gives y = 150, which holds
// its top at the view's top.
Vec2 ScrollView::minContainerOffset() const {
    const Size content(m_contentSize.width * m_container->getScaleX(),
                       m_contentSize.height * m_container->getScaleY());
    const float x = std::min(0.0f, m_viewSize.width - content.width);
    return Vec2(x, m_viewSize.height - content.height);
}

Vec2 ScrollView::maxContainerOffset() const {
    const Vec2 low = minContainerOffset();
    // For short content low.y is positive and becomes the upper limit too, so the vertical range
    // shrinks to one point. This also keeps low from exceeding high, which std::clamp requires.
    return Vec2(0.0f, std::max(0.0f, low.y));
}

Vec2 ScrollView::clamp(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

Vec2 ScrollView::alongAxes(const Vec2& delta) const {
    switch (m_direction) {
        case ScrollDirection::Vertical:
            return Vec2(0.0f, delta.y);
        case ScrollDirection::Horizontal:
            return Vec2(delta.x, 0.0f);
        case ScrollDirection::Both:
            break;
    }
    return delta;
}

Vec2 ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceSeconds);
        return;
    }
    // Both motions are stopped, or the next update would move the content away from this offset.
    m_animating = m_gliding = false;
    m_container->setPosition(clamp(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    m_gliding = false;
    startAnimation(clamp(offset), seconds);
}

void ScrollView::startAnimation(const Vec2& to, float seconds) {
    m_animFrom = m_container->getPosition();
    m_animTo = to;
    m_animTime = 0.0f;
    // A negative duration counts as zero, and update then reaches the target in its next call.
    m_animDuration = std::max(seconds, 0.0f);
    m_animating = true;
}

void ScrollView::springBackIfNeeded() {
    const Vec2 now = m_container->getPosition();
    const Vec2 inRange = clamp(now);
    // clamp returns an offset in range unchanged, so exact comparison is enough to tell whether
    // the content lies past an end.
    if (inRange != now) startAnimation(inRange, kBounceSeconds);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // While one finger drags, further fingers are refused, so a single touch drives the drag
    // state.
    if (!m_touchEnabled || m_dragging || !isVisibleInHierarchy()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    // The test uses the view size because this node's content size is that of the whole content.
    if (!Rect(Vec2::zero(), m_viewSize).containsPoint(local)) return false;
    m_dragging = true;
    m_moved = false;
    // Touching down catches content that is still gliding or springing back.
    m_animating = m_gliding = false;
    m_velocity = m_lastMove = Vec2::zero();
    m_dragStartOffset = m_container->getPosition();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!m_dragging) return;
    const AffineTransform toLocal = getWorldToNodeTransform();
    const Vec2 travelled =
        alongAxes(toLocal.apply(touch->getLocation()) - toLocal.apply(touch->getStartLocation()));
    if (!m_moved && travelled.length() < kDragThreshold) return;
    m_moved = true;
    // Where the finger would put the content; past the ends only part of the pull is followed.
    const Vec2 wanted = m_dragStartOffset + travelled;
    const Vec2 inRange = clamp(wanted);
    Vec2 past = (wanted - inRange) * kOverPullResistance;
    const float mostX = m_viewSize.width * kMostOverPull, mostY = m_viewSize.height * kMostOverPull;
    past = Vec2(std::clamp(past.x, -mostX, mostX), std::clamp(past.y, -mostY, mostY));
    const Vec2 next = m_bounceable ? inRange + past : inRange;
    m_lastMove = next - m_container->getPosition();
    m_container->setPosition(next);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!m_dragging) return;
    m_dragging = false;
    const Vec2 position = m_container->getPosition();
    if (clamp(position) != position) {
        if (m_bounceable) springBackIfNeeded();
        return;
    }
    m_velocity = m_lastMove / kFrameSeconds;
    const float fastest = kMostGlideViewsPerSecond * std::max(m_viewSize.width, m_viewSize.height);
    if (m_velocity.length() > fastest) m_velocity = m_velocity * (fastest / m_velocity.length());
    m_gliding = m_moved && m_velocity.length() > kGlideStopSpeed;
}

void ScrollView::update(float dt) {
    advance(dt);
    placeIndicator();
}

void ScrollView::advance(float dt) {
    if (m_animating) {
        m_animTime += dt;
        const float t = m_animDuration > 0.0f ? std::min(1.0f, m_animTime / m_animDuration) : 1.0f;
        m_container->setPosition(m_animFrom + (m_animTo - m_animFrom) * easeOut(t));
        m_animating = t < 1.0f;
        return;
    }
    if (!m_gliding) return;
    const Vec2 position = m_container->getPosition() + m_velocity * dt;
    m_velocity *= std::pow(kGlideFriction, dt / kFrameSeconds);
    const Vec2 inRange = clamp(position);
    if (inRange != position) {
        // A glide stops at the end: thrown past it, the list would show nothing below its last row.
        m_gliding = false;
        m_container->setPosition(inRange);
        return;
    }
    m_container->setPosition(position);
    m_gliding = m_velocity.length() > kGlideStopSpeed;
}

bool ScrollView::onScroll(const Vec2& location, const Vec2& notches) {
    if (!m_touchEnabled || m_dragging || !isVisibleInHierarchy()) return false;
    if (!Rect(Vec2::zero(), m_viewSize).containsPoint(convertToNodeSpace(location))) return false;
    // Turning the wheel towards the top shows what lies above: the content moves down (and right
    // for a turn towards the left).
    const Vec2 along = alongAxes(Vec2(-notches.x * m_viewSize.width * kWheelStepOfView,
                                      -notches.y * m_viewSize.height * kWheelStepOfView));
    if (along == Vec2::zero()) return false;
    setContentOffset(m_container->getPosition() + along);
    return true;
}

void ScrollView::setIndicatorColor(const Color4B& color) {
    if (m_indicator == nullptr) {
        m_indicator = LayerColor::create(color, kIndicatorWidth, 0.0f);
        addChild(m_indicator, 1);
    }
    m_indicator->setColor(Color3B(color.r, color.g, color.b));
    m_indicator->setOpacity(color.a);
    placeIndicator();
}

void ScrollView::placeIndicator() {
    if (m_indicator == nullptr) return;
    const float content = m_contentSize.height * m_container->getScaleY();
    const bool longer = content > m_viewSize.height + 0.5f && m_direction != ScrollDirection::Horizontal;
    m_indicator->setVisible(longer);
    if (!longer) return;
    const float track = m_viewSize.height - 2.0f * kIndicatorMargin;
    const float length = std::max(track * kIndicatorLeast, track * m_viewSize.height / content);
    // 0 with the content's top in view, 1 with its bottom.
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    const float range = high.y - low.y;
    const float done =
        range > 0.0f ? std::clamp((m_container->getPositionY() - low.y) / range, 0.0f, 1.0f) : 0.0f;
    m_indicator->setContentSize(Size(kIndicatorWidth, length));
    m_indicator->setPosition(m_viewSize.width - kIndicatorMargin - kIndicatorWidth,
                             kIndicatorMargin + (track - length) * (1.0f - done));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) {
    if (!isVisible()) return;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The clip rectangle uses this node's world transform, while Node::visit below receives the
    // parent's unchanged. Each push needs its pop after the children have been drawn.
    renderer.pushScissor(world.applyToRect(Rect(Vec2::zero(), m_viewSize)));
    Node::visit(renderer, parentTransform, drawCounter);
    renderer.popScissor();
}

}  // namespace engine
