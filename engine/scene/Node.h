/** @file Node.h The scene-graph node: transform, children in z-order, colour and opacity, lifecycle.
 *
 * Main thread only. A parent retains its children. Rotation is in degrees, clockwise positive;
 * the position is where the anchor point (a fraction of the content size) sits in the parent.
 * Children with equal local z-order keep the order in which they were added.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scheduler;
class ActionManager;
class EventDispatcher;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();  ///< an empty node; autoreleased

    // Transform
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);  ///< (0,0) bottom-left .. (1,1) top-right
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);  ///< both axes
    void setScale(float x, float y) {
        setScaleX(x);
        setScaleY(y);
    }
    virtual void setScaleX(float x);
    virtual void setScaleY(float y);
    float getScale() const { return m_scaleX; }  ///< the x scale; equal to y unless set apart
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }
    /// When set, the anchor does not shift the node: position is its bottom-left corner (scenes, layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  ///< relative to the anchor point
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Rect getBoundingBox() const;  ///< the content rectangle in the parent's space

    // Hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return m_parent; }
    const std::vector<Node*>& getChildren() const;  ///< in drawing order (z, then arrival)
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    bool isAncestorOf(const Node* node) const;  ///< true for the node itself too
    /// Position among all nodes in the last frame's drawing order (higher = drawn later = on top).
    uint64_t getDrawOrder() const { return m_drawOrder; }

    // Appearance
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    bool isVisibleInHierarchy() const;  ///< visible and every ancestor visible
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Lifecycle: the running scene calls these down the tree
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();  ///< stops actions and timers of this node and its children
    bool isRunning() const { return m_running; }

    // Timers (through the stage's scheduler)
    void scheduleUpdate();  ///< calls update(dt) every frame
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0.0f);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    virtual void pause();  ///< timers, actions and event listeners of this node stop
    virtual void resume();

    // Actions (through the stage's action manager)
    Action* runAction(Action* action);  ///< returns the action; nullptr in, nullptr out
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Drawing
    /// Walks the subtree in drawing order: children below 0 first, then this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter);
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}

    static int64_t liveNodeCount();  ///< nodes constructed and not yet deleted
    /// Counts every change to which nodes are drawn and in what order (a child added, removed or
    /// reordered, a node shown or hidden), so that what follows the drawing order can tell it is stale.
    static uint64_t drawingOrderGeneration();

protected:
    Node();
    ~Node() override;
    virtual bool init() { return true; }
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    bool m_ignoreAnchor = false;

    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenNeedSort = false;
    int m_localZOrder = 0;
    uint64_t m_arrivalOrder = 0;
    uint64_t m_drawOrder = 0;
    int m_tag = kInvalidTag;
    std::string m_name;
    void* m_userData = nullptr;

    bool m_visible = true;
    bool m_running = false;
    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    Color3B m_realColor;
    Color3B m_displayedColor;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
};

}  // namespace engine
