/** @file FamilyShelf.h The family's own pictures on the main menu: their cards on the pages after the
 * built-in pictures, the add button after the last card, and the arrows between the pages.
 *
 * The menu's first page is the built-in pictures as the menu lays them out; each page after it
 * puts family cards in the same places (so a page of them looks like the first), the add button
 * (a photograph with a plus) in the place after the last card. The arrows beside the size cards
 * (in the top corners of a narrow window) slide every page's cards along together. A card shows the family's
 * picture in a frame of the built-in cards' shape, with the same stars and palette badge, and a remove button
 * in its corner; adding and removing are behind the parental gate. Every control is at least kMinTarget
 * points.
 *
 * The shelf listens for FamilyPictureIntake::kChanged and lays itself out again. It is a node of
 * the menu page. Main thread only.
 */
#pragma once

#include <functional>
#include <vector>

#include "KORVA/ui/KORVA_Selector.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class KORVA_Button;
class KORVA_KidsControlButton2;

class FamilyShelf final : public engine::Node {
public:
    static constexpr float kPageSeconds = 0.45f;       ///< one page's slide
    static constexpr float kMinTarget = 44.0f;         ///< the smallest control a finger can hit, points
    static constexpr float kAddShareOfCard = 0.7f;     ///< the add button's height, of a card's
    static constexpr float kRemoveShareOfCard = 0.3f;  ///< the remove button's, of a card's
    static constexpr int kZOrder = 1;                  ///< as the menu's picture cards

    /// A shelf for a menu of `window` size whose built-in cards stand at `cells` (their centres,
    /// in file order) `cardHeight` points high; the arrows stand either side of `besideArea` (the
    /// size cards' row), or in the window's top corners where the row leaves no room. nullptr when there are
    /// no cells. Autoreleased.
    static FamilyShelf* create(const engine::Size& window, const std::vector<engine::Vec2>& cells,
                               float cardHeight, const engine::Rect& besideArea);

    /// The nodes of the first page (the built-in cards): they slide with the pages.
    void setFirstPage(const std::vector<engine::Node*>& nodes) { m_firstPage = nodes; }
    /// Called with a family card when it is tapped; its tag is the picture number.
    void setPlaySelector(const KORVA_Selector& selector) { m_play = selector; }
    /// Dresses each card as the menu dresses a built-in one (stars, palette badge).
    void setDecorator(std::function<void(KORVA_Button*)> decorate) { m_decorate = std::move(decorate); }

    void layOut();  ///< the cards (again) from FamilyPictures, on the page shown
    void showPage(int page, bool animated);
    int getPage() const { return m_page; }
    int getPageCount() const;

    const std::vector<KORVA_Button*>& getCards() const { return m_cards; }
    KORVA_KidsControlButton2* getAddButton() const { return m_addButton; }
    KORVA_KidsControlButton2* getRemoveButton(int picture) const;  ///< nullptr for no such card
    KORVA_Button* getNextButton() const { return m_next; }
    KORVA_Button* getPreviousButton() const { return m_previous; }

    void cardReleased(engine::Ref* sender);
    void addUnlocked(engine::Ref* sender);
    void removeUnlocked(engine::Ref* sender);
    void nextReleased(engine::Ref* sender);
    void previousReleased(engine::Ref* sender);

    void onEnter() override;
    void onExit() override;

private:
    FamilyShelf() = default;
    bool init(const engine::Size& window, const std::vector<engine::Vec2>& cells, float cardHeight,
              const engine::Rect& besideArea);
    KORVA_Button* makeArrow(const char* image, const engine::Vec2& at, float size,
                            void (FamilyShelf::*handler)(engine::Ref*));
    void addCard(int picture, const engine::Vec2& at);
    void addAddButton(const engine::Vec2& at);
    /// Where item `index` (cards, then the add button) stands with the first page shown.
    engine::Vec2 placeOf(size_t index) const;
    int pageOf(size_t index) const;  ///< the page item `index` is on (1 and up)
    void clearCards();
    void updateArrows();
    void showOnlyThePage();  ///< hides every card and button of the pages not shown

    engine::Size m_window;
    std::vector<engine::Vec2> m_cells;
    float m_cardHeight = 0.0f;
    int m_page = 0;
    std::vector<engine::Node*> m_firstPage;  // children of the page
    std::vector<engine::Node*> m_paged;      // this shelf's children that slide: cards, badges, add
    std::vector<int> m_pageOf;               // beside m_paged: the page each is on
    std::vector<KORVA_Button*> m_cards;      // children of this shelf, in the order added
    std::vector<KORVA_KidsControlButton2*> m_removeButtons;  // beside m_cards
    KORVA_KidsControlButton2* m_addButton = nullptr;
    KORVA_Button* m_next = nullptr;
    KORVA_Button* m_previous = nullptr;
    std::vector<engine::RefPtr<engine::Node>> m_retired;  // cards laid out before, kept for their gates
    KORVA_Selector m_play;
    std::function<void(KORVA_Button*)> m_decorate;
};
