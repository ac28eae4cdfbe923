/** @file MenuItemImage.h A tappable picture inside a Menu: a normal image, an optional selected image
 * shown while a finger is on it, and a handler called when the finger is lifted on it.
 *
 * Main thread. The item's content size is its normal image's; its anchor is its centre. The menu
 * drives selected / unselected / activate; the item does no touch handling of its own.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class MenuItemImage : public Node {
public:
    using Handler = std::function<void(MenuItemImage* sender)>;

    /// Images by file name through the texture cache; an empty selected name shows the normal image
    /// while selected. Autoreleased; nullptr when an image cannot be loaded (logged by the cache).
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Handler handler = nullptr);
    /// From two sprites (the selected one may be nullptr). Autoreleased; nullptr without a normal sprite.
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Handler handler = nullptr);

    void setCallback(Handler handler) { m_handler = std::move(handler); }
    Sprite* getNormalImage() const { return m_normal; }
    Sprite* getSelectedImage() const { return m_selected; }

    virtual void selected();    ///< a finger went down on the item (or slid onto it)
    virtual void unselected();  ///< the finger left it, or the touch ended or was cancelled
    virtual void activate();    ///< the finger was lifted on it: calls the handler
    bool isSelected() const { return m_isSelected; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// True when `worldPoint` falls inside the item's content rectangle, edges included.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItemImage() = default;
    bool initWithSprites(Sprite* normal, Sprite* selected, Handler handler);

private:
    void showState();

    Sprite* m_normal = nullptr;  ///< children: owned by the node tree
    Sprite* m_selected = nullptr;
    Handler m_handler;
    bool m_isSelected = false;
    bool m_enabled = true;
};

}  // namespace engine
