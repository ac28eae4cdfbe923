/** @file FamilyShelf.cpp Pages of family cards after the built-in pictures. */
#include "game/FamilyShelf.h"

#include <algorithm>
#include <cmath>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "game/content/KORVA_PictureFrame.h"
#include "game/family/FamilyPictureIntake.h"
#include "game/family/FamilyPictures.h"

namespace {

namespace card = picture_frame::card;
constexpr const char* kTag = "menu";
constexpr const char* kHowToAddKey = "family_how_to_add";
constexpr float kPageEaseRate = 2.0f;
constexpr int kPageActionTag = 4711;
/// The remove button sits on the card's top-left corner (the palette badge takes the top-right).
constexpr float kRemoveX = 0.1f, kRemoveY = 0.86f;
/// Between the arrows and the size cards, of an arrow's size.
constexpr float kArrowGap = 0.35f;
/// Without size cards the arrows stand in the bottom band, at these shares of the width.
constexpr float kArrowBandY = 0.07f, kPreviousX = 0.25f, kNextX = 0.75f;
constexpr float kArrowHeightShare = 0.1f;  ///< of the window height when there is no size row

float scaleToHeight(const engine::Node* node, float height) {
    const float own = node->getContentSize().height;
    return own > 0.0f ? height / own : 0.0f;
}

}  // namespace

FamilyShelf* FamilyShelf::create(const engine::Size& window, const std::vector<engine::Vec2>& cells,
                                 float cardHeight, const engine::Rect& besideArea) {
    auto* shelf = new FamilyShelf();
    if (!shelf->init(window, cells, cardHeight, besideArea)) {
        shelf->release();
        return nullptr;
    }
    shelf->autorelease();
    return shelf;
}

bool FamilyShelf::init(const engine::Size& window, const std::vector<engine::Vec2>& cells, float cardHeight,
                       const engine::Rect& besideArea) {
    if (cells.empty() || cardHeight <= 0.0f) return false;
    m_window = window;
    m_cells = cells;
    m_cardHeight = std::max(cardHeight, kMinTarget);
    const bool hasRow = besideArea.size.width > 0.0f && besideArea.size.height > 0.0f;
    const float size =
        std::max(kMinTarget, hasRow ? besideArea.size.height : kArrowHeightShare * window.height);
    float y = hasRow ? besideArea.getMidY() : kArrowBandY * window.height;
    const float reach = size * (0.5f + kArrowGap);
    float previousX = hasRow ? besideArea.getMinX() - reach : kPreviousX * window.width;
    float nextX = hasRow ? besideArea.getMaxX() + reach : kNextX * window.width;
    // No room beside the row (a narrow, tall window, whose cards reach down to the row): the arrows
    // stand in the top corners, beside the title.
    const float edge = size * (0.5f + kArrowGap);
    if (previousX < edge || nextX > window.width - edge) {
        previousX = edge;
        nextX = window.width - edge;
        if (hasRow) y = window.height - edge;
    }
    m_previous =
        makeArrow(card::kPreviousPageFile, engine::Vec2(previousX, y), size, &FamilyShelf::previousReleased);
    m_next = makeArrow(card::kNextPageFile, engine::Vec2(nextX, y), size, &FamilyShelf::nextReleased);
    return true;
}

KORVA_Button* FamilyShelf::makeArrow(const char* image, const engine::Vec2& at, float size,
                                     void (FamilyShelf::*handler)(engine::Ref*)) {
    KORVA_Button* arrow = KORVA_Button::create(image);
    if (arrow == nullptr) return nullptr;
    arrow->setScale(scaleToHeight(arrow, size));
    arrow->setPosition(at);
    arrow->setSelectorRelease(this, handler);
    addChild(arrow);
    return arrow;
}

void FamilyShelf::onEnter() {
    engine::Node::onEnter();
    // On the next frame: the change may come from a button of this shelf, still in its handler.
    engine::NotificationCenter::sharedInstance().addObserver(
        this, [this](engine::Ref*) { runAction(engine::CallFunc::create([this] { layOut(); })); },
        FamilyPictureIntake::kChanged);
}

void FamilyShelf::onExit() {
    engine::NotificationCenter::sharedInstance().removeObserver(this, FamilyPictureIntake::kChanged);
    engine::Node::onExit();
}

int FamilyShelf::getPageCount() const {
    const size_t items = m_cards.size() + (m_addButton != nullptr ? 1 : 0);
    return 1 + static_cast<int>((items + m_cells.size() - 1) / m_cells.size());
}

int FamilyShelf::pageOf(size_t index) const {
    return 1 + static_cast<int>(index / m_cells.size());
}

engine::Vec2 FamilyShelf::placeOf(size_t index) const {
    const size_t page = static_cast<size_t>(pageOf(index));
    return m_cells[index % m_cells.size()] + engine::Vec2(m_window.width * static_cast<float>(page), 0.0f);
}

void FamilyShelf::clearCards() {
    for (engine::Node* node : m_paged) {
        // A gate opened from a button may still call it when it closes: the button stays alive.
        m_retired.emplace_back(node);
        removeChild(node, true);
    }
    m_paged.clear();
    m_pageOf.clear();
    m_cards.clear();
    m_removeButtons.clear();
    m_addButton = nullptr;
}

void FamilyShelf::layOut() {
    clearCards();
    const std::vector<int> pictures = FamilyPictures::keys();
    for (size_t i = 0; i < pictures.size(); ++i) {
        addCard(pictures[i], placeOf(i));
        m_pageOf.resize(m_paged.size(), pageOf(i));
    }
    addAddButton(placeOf(pictures.size()));
    m_pageOf.resize(m_paged.size(), pageOf(pictures.size()));
    // The new cards stand where the page shown puts them.
    const engine::Vec2 shift(-m_window.width * static_cast<float>(m_page), 0.0f);
    for (engine::Node* node : m_paged) node->setPosition(node->getPosition() + shift);
    if (m_page >= getPageCount()) showPage(getPageCount() - 1, false);
    if (getActionByTag(kPageActionTag) == nullptr) showOnlyThePage();
    updateArrows();
}

void FamilyShelf::addCard(int picture, const engine::Vec2& at) {
    KORVA_Button* face = KORVA_Button::create(card::kFamilyCardFile);
    if (face == nullptr) return;
    const float scale = scaleToHeight(face, m_cardHeight);
    face->setScale(scale);
    face->setPosition(at);
    face->setTag(picture);
    face->setSelectorRelease(this, &FamilyShelf::cardReleased);
    // The picture shows through the card's window, behind the frame.
    if (engine::Sprite* thumbnail = engine::Sprite::create(FamilyPictures::thumbnailFile(picture))) {
        const engine::Size window(static_cast<float>(card::kWindowWidth),
                                  static_cast<float>(card::kWindowHeight));
        const engine::Size own = thumbnail->getContentSize();
        thumbnail->setScale(std::max(window.width / own.width, window.height / own.height));
        thumbnail->setPosition(card::kWindowX + window.width / 2.0f,
                               static_cast<float>(card::kHeight) - (card::kWindowY + window.height / 2.0f));
        face->addChild(thumbnail, -1);
    } else {
        ENGINE_LOG_WARN(kTag, "family picture %d has no thumbnail", picture);
    }
    if (m_decorate) m_decorate(face);
    addChild(face, kZOrder);
    m_paged.push_back(face);
    m_cards.push_back(face);

    KORVA_KidsControlButton2* remove = KORVA_KidsControlButton2::create(card::kRemoveFile);
    if (remove == nullptr) return;
    remove->setScale(scaleToHeight(remove, std::max(kMinTarget, kRemoveShareOfCard * m_cardHeight)));
    const engine::Size faceSize = face->getContentSize();
    remove->setPosition(at + engine::Vec2((kRemoveX - 0.5f) * faceSize.width * scale,
                                          (kRemoveY - 0.5f) * faceSize.height * scale));
    remove->setTag(picture);
    remove->setSelectorRelease(this, &FamilyShelf::removeUnlocked);
    addChild(remove, kZOrder + 1);
    m_paged.push_back(remove);
    m_removeButtons.push_back(remove);
}

void FamilyShelf::addAddButton(const engine::Vec2& at) {
    m_addButton = KORVA_KidsControlButton2::create(card::kAddFile);
    if (m_addButton == nullptr) return;
    m_addButton->setScale(scaleToHeight(m_addButton, std::max(kMinTarget, kAddShareOfCard * m_cardHeight)));
    m_addButton->setPosition(at);
    m_addButton->setSelectorRelease(this, &FamilyShelf::addUnlocked);
    addChild(m_addButton, kZOrder);
    m_paged.push_back(m_addButton);
}

KORVA_KidsControlButton2* FamilyShelf::getRemoveButton(int picture) const {
    for (KORVA_KidsControlButton2* button : m_removeButtons) {
        if (button->getTag() == picture) return button;
    }
    return nullptr;
}

void FamilyShelf::showPage(int page, bool animated) {
    page = std::clamp(page, 0, getPageCount() - 1);
    const engine::Vec2 shift(m_window.width * static_cast<float>(m_page - page), 0.0f);
    m_page = page;
    std::vector<engine::Node*> sliding = m_firstPage;
    sliding.insert(sliding.end(), m_paged.begin(), m_paged.end());
    // Both pages show while they slide; once there, only the page shown takes touches.
    for (engine::Node* node : sliding) node->setVisible(true);
    stopActionByTag(kPageActionTag);
    if (animated) {
        engine::Action* settle = engine::Sequence::create(
            engine::DelayTime::create(kPageSeconds), engine::CallFunc::create([this] { showOnlyThePage(); }));
        settle->setTag(kPageActionTag);
        runAction(settle);
    }
    for (engine::Node* node : sliding) {
        // A slide under way ends where it was going before the next one starts.
        if (engine::Action* running = node->getActionByTag(kPageActionTag)) {
            node->stopAction(running);
        }
        const engine::Vec2 to = node->getPosition() + shift;
        if (!animated) {
            node->setPosition(to);
            continue;
        }
        engine::Action* slide =
            engine::EaseInOut::create(engine::MoveTo::create(kPageSeconds, to), kPageEaseRate);
        slide->setTag(kPageActionTag);
        node->runAction(slide);
    }
    if (!animated) showOnlyThePage();
    updateArrows();
}

void FamilyShelf::showOnlyThePage() {
    // What a page off the window holds can be neither seen nor touched.
    for (engine::Node* node : m_firstPage) node->setVisible(m_page == 0);
    for (size_t i = 0; i < m_paged.size(); ++i) m_paged[i]->setVisible(m_pageOf[i] == m_page);
}

void FamilyShelf::updateArrows() {
    if (m_previous != nullptr) m_previous->setVisible(m_page > 0);
    if (m_next != nullptr) m_next->setVisible(m_page + 1 < getPageCount());
}

void FamilyShelf::cardReleased(engine::Ref* sender) {
    m_play(sender);
}

void FamilyShelf::addUnlocked(engine::Ref* /*sender*/) {
    // The device's own picker where there is one (the browser's: files and the camera); elsewhere
    // a picture comes by a drop on the window or from the command line, as the box says.
    if (!KORVA_Bridge::sharedBridge()->pickFamilyPicture())
        FamilyPictureIntake::tell(KORVA_LocalizedString(kHowToAddKey, ""));
}

void FamilyShelf::removeUnlocked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || !FamilyPictures::remove(button->getTag())) return;
    engine::NotificationCenter::sharedInstance().postNotification(FamilyPictureIntake::kChanged, nullptr);
}

void FamilyShelf::nextReleased(engine::Ref* /*sender*/) {
    showPage(m_page + 1, true);
}

void FamilyShelf::previousReleased(engine::Ref* /*sender*/) {
    showPage(m_page - 1, true);
}
