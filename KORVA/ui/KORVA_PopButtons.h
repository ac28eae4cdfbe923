/** @file KORVA_PopButtons.h A compact chooser: one face shows the current choice, a tap pops the others out.
 *
 * Every choice has two buttons: its face, stacked with the other faces on the node's centre (only
 * the current one is opaque and answers touches), and its pop-out button, folded to scale 0 until
 * the row opens. Tapping the face opens the row in `direction`, each choice springing out in turn
 * with "pop.mp3"; tapping a choice makes it current (the faces cross-fade), reports the change and
 * folds the row back. The buttons' own sounds are off: the node plays the pop itself.
 *
 * While a choice still runs its open or close animation (action tag 1345123) taps on choices and
 * show/hide requests are ignored. Ownership as for any node: `create` returns an autoreleased
 * node, the buttons are its children, selector targets are not retained. Main thread only.
 */
#pragma once

#include <string>
#include <vector>

#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_Selector.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

enum KORVA_CardinalDirection {
    directionNorth = 0,  ///< the row goes up
    directionSouth = 1,  ///< down
    directionWest = 2,   ///< left
    directionEast = 3,   ///< right
};

class KORVA_PopButtons : public engine::Node {
public:
    static constexpr int kAnimationActionTag = 1345123;  ///< the choices' open and close animations
    static constexpr const char* kSoundPop = "pop.mp3";
    static constexpr float kDefaultPadding = 2.0f;  ///< percent of the face's extent along the row

    static KORVA_PopButtons* create();  ///< an empty chooser opening north; autoreleased

    virtual bool getMenuVisible() const { return menuVisible; }  ///< the row is open
    virtual bool getEnabled() const { return enabled; }
    /// Off: tapping the face does nothing, and faces with a disabled image show it.
    virtual void setEnabled(bool value);

    /// Adds one choice. Without a selected image a face shrinks while pressed and a pop-out button
    /// keeps its own image; without a disabled image the face looks the same when disabled. Does
    /// nothing when the face or pop-out image cannot be loaded (logged by the texture cache).
    void addButton(const std::string& faceImage, const std::string& faceSelectedImage,
                   const std::string& popImage, const std::string& popSelectedImage,
                   const std::string& disabledImage, int tag);
    /// The same with one set of images for face and pop-out button.
    void addButton(const std::string& image, const std::string& selectedImage,
                   const std::string& disabledImage, int tag);
    /// Drops the first choice and face with `tag` and lays the row out again; when it was the
    /// current one, the first remaining choice becomes current (no change selector).
    void removeButton(int tag);
    KORVA_Button* getButton(int tag) const;  ///< the pop-out button with `tag`; nullptr when none
    KORVA_Button* getActiveButton() const { return activeButton; }  ///< the face shown; nullptr when empty
    const std::vector<engine::RefPtr<KORVA_Button>>& getPopButtons() const { return popButtons; }
    const std::vector<engine::RefPtr<KORVA_Button>>& getActiveFaces() const { return activeFaces; }

    /// Makes the face of `choice` current, cross-fading over 0.5 s; true when the face changed,
    /// false when it was already current or `choice` is not one of this node's choices.
    bool setActiveButton(KORVA_Button* choice);

    void setDirection(KORVA_CardinalDirection value);  ///< stores it and lays the row out again
    KORVA_CardinalDirection getDirection() const { return direction; }
    void setPadding(float percent);  ///< stores it and lays the row out again
    float getPadding() const { return padding; }

    // Selectors of the owner, each called with a face as the sender
    void setSelectorChangeActiveButton(const KORVA_Selector& selector) { m_selectorChangeActive = selector; }
    void setSelectorMenuDisplayed(const KORVA_Selector& selector) { m_selectorMenuDisplayed = selector; }
    void setSelectorMenuHidden(const KORVA_Selector& selector) { m_selectorMenuHidden = selector; }
    template <typename T, typename M>
    void setSelectorChangeActiveButton(T* target, M method) {
        setSelectorChangeActiveButton(KORVA_Selector(target, method));
    }
    template <typename T, typename M>
    void setSelectorMenuDisplayed(T* target, M method) {
        setSelectorMenuDisplayed(KORVA_Selector(target, method));
    }
    template <typename T, typename M>
    void setSelectorMenuHidden(T* target, M method) {
        setSelectorMenuHidden(KORVA_Selector(target, method));
    }

    void showPopButtons();          ///< opens the row, one choice every 0.1 s; nothing while animating
    void hidePopButtons();          ///< folds every choice at once in 0.2 s; nothing while animating
    bool isAnitionRunning() const;  ///< a choice still runs its tagged animation
    void playEffect();              ///< "pop.mp3"

    void onBtnActiveClick(engine::Ref* sender);  ///< release handler of the faces
    void onBtnPopClick(engine::Ref* sender);     ///< release handler of the pop-out buttons

    void onEnter() override;

protected:
    KORVA_PopButtons() = default;
    bool init() override;
    void setupButtonPosition();

private:
    void makeFaceCurrent(KORVA_Button* face, bool current);
    void showDisabledLook(KORVA_Button* face, bool disabled);
    int indexOfTag(int tag) const;

protected:
    std::vector<engine::RefPtr<KORVA_Button>> popButtons;
    std::vector<engine::RefPtr<KORVA_Button>> activeFaces;
    KORVA_Button* activeButton = nullptr;  ///< one of activeFaces
    float padding = kDefaultPadding;

private:
    KORVA_Selector m_selectorChangeActive;
    KORVA_Selector m_selectorMenuDisplayed;
    KORVA_Selector m_selectorMenuHidden;

protected:
    KORVA_CardinalDirection direction = directionNorth;
    bool menuVisible = false;
    bool enabled = true;

private:
    std::vector<std::string> m_disabledImages;  ///< per face, same order as activeFaces; may be empty
};
