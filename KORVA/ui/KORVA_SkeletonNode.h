/** @file KORVA_SkeletonNode.h A skeletal animation that can be touched: the splash logo, the balloons.
 *
 * Wraps one engine::SkeletonAnimationNode (its child at the origin, scale 1) and adds a one-by-one
 * touch listener with pressed, released and cancelled selectors, a hit test against the
 * skeleton's bounds or, with checkSingleSlots, against each slot's outline, and a delayed
 * self-removal. Owners drive the animation through getSkeleton(). Main thread only.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class OneByOneTouchListener;
class SkeletonAnimationNode;
class Touch;
struct Slot;
}  // namespace engine

class KORVA_SkeletonNode : public engine::Node {
public:
    /// A member function of the target taking the sender; cast with static_cast when registering.
    using SelectorMethod = void (engine::Ref::*)(engine::Ref* sender);
    /// Outline points the slot hit test can hold (the 1000-float scratch buffer).
    static constexpr int kMaxOutlinePoints = 500;

    /// From a JSON skeleton and its atlas at scale 1. Autoreleased; nullptr when either cannot be loaded.
    static KORVA_SkeletonNode* create(const std::string& skeletonFile, const std::string& atlasFile);
    /// The same; with `disableDispatcher` no touch listener is ever registered.
    static KORVA_SkeletonNode* create(const std::string& skeletonFile, const std::string& atlasFile,
                                      bool disableDispatcher);
    /// From a binary skeleton and its atlas. Autoreleased; nullptr when either cannot be loaded.
    static KORVA_SkeletonNode* createWithBinary(const std::string& skeletonFile,
                                                const std::string& atlasFile);
    static KORVA_SkeletonNode* createWithBinary(const std::string& skeletonFile, const std::string& atlasFile,
                                                bool disableDispatcher);

    engine::SkeletonAnimationNode* getSkeleton() const { return m_skeleton; }

    void setSelectorPressed(engine::Ref* target, SelectorMethod method);
    void setSelectorReleased(engine::Ref* target, SelectorMethod method);
    void setSelectorCancelled(engine::Ref* target, SelectorMethod method);

    /// Whether a touch hits the skeleton (bounds, or slot outlines with checkSingleSlots). Never when hidden.
    bool skeletonContainsTouch(engine::Touch* touch);
    /// Winding-number test of `point` (skeleton space) against the slot's outline. False for a slot
    /// without a region, mesh or bounding box, and for outlines over kMaxOutlinePoints points.
    bool slotContainsPoint(const engine::Slot* slot, const engine::Vec2& point);
    /// One second from now the node removes itself from its parent, with cleanup.
    void removeSkeletonFromParentWithDelay();

    // Hooks for subclasses (empty here)
    virtual void eventPressedInternal(engine::Touch* touch) {}
    virtual void eventReleasedInternal(engine::Touch* touch) {}
    virtual void eventCancelledInternal(engine::Touch* touch) {}
    // Touch handlers, called by the node's own listener
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);

    virtual bool getIsPressed() const { return m_isPressed; }
    virtual void setIsPressed(bool pressed) { m_isPressed = pressed; }
    virtual bool getEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    virtual bool getNotPassThrough() const { return m_notPassThrough; }
    virtual void setNotPassThrough(bool notPassThrough);
    virtual bool getCheckSingleSlots() const { return m_checkSingleSlots; }
    virtual void setCheckSingleSlots(bool check) { m_checkSingleSlots = check; }
    virtual bool getDisableCheckTouchInside() const { return m_disableCheckTouchInside; }
    virtual void setDisableCheckTouchInside(bool disable) { m_disableCheckTouchInside = disable; }
    virtual int getCurrTouchId() const { return m_currTouchId; }
    virtual engine::Touch* getLastTouch() const { return m_lastTouch.get(); }

    void onEnter() override;

protected:
    KORVA_SkeletonNode();
    ~KORVA_SkeletonNode() override;
    bool initWithSkeleton(engine::SkeletonAnimationNode* skeleton, bool disableDispatcher);

private:
    struct Selector {
        engine::Ref* target = nullptr;
        SelectorMethod method = nullptr;
        void call(engine::Ref* sender) const {
            if (target && method) (target->*method)(sender);
        }
    };
    static KORVA_SkeletonNode* build(engine::SkeletonAnimationNode* skeleton, bool disableDispatcher);
    void resetTouch();

    float m_vertices[kMaxOutlinePoints * 2] = {};
    bool m_dispatcherDisabled = false;
    engine::SkeletonAnimationNode* m_skeleton = nullptr;       ///< a child: retained by the hierarchy
    engine::OneByOneTouchListener* m_touchListener = nullptr;  ///< retained from construction to destruction
    Selector m_pressed, m_released, m_cancelled;
    bool m_isPressed = false;
    bool m_enabled = true;
    bool m_notPassThrough = false;
    bool m_checkSingleSlots = false;
    bool m_disableCheckTouchInside = false;
    int m_currTouchId = -1;
    engine::RefPtr<engine::Touch> m_lastTouch;
};
