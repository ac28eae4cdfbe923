/** @file KORVA_MoreGamesPanel.cpp The grid of the maker's apps, its category headers, the empty
 * state and the way to an app's store page. */
#include "KORVA/panels/KORVA_MoreGamesPanel.h"

#include <algorithm>

#include "KORVA/panels/KORVA_PanelStyle.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_CacheFolder.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "generated/BuildSettings.h"

namespace {
constexpr const char* kLogTag = "moregames";
constexpr const char* kTitleKey = "altrigiochi_titolo";
constexpr const char* kEmptyKey = "altrigiochi_vuoto";

// The same proportions as the info panel, so the two read as one family
using namespace panel_style;
/// The panel's title fills the band above the grid, clear of the close button.
constexpr float kHeaderY = 0.345f;
// The title starts at 1.8 times the section title size and is then held to 62% of the background's
// width and 20% of its height, so a long translation ends up smaller.
constexpr float kHeaderOfTitle = 1.8f;
constexpr float kHeaderOfWidth = 0.62f;
constexpr float kHeaderOfHeight = 0.2f;
// The grid
constexpr int kColumnsLandscape = 4;
constexpr int kColumnsPortrait = 3;
constexpr float kCategoryOfTitle = 1.6f;  ///< height of a category's header row
/// An app's name, a little smaller than body text, takes at most three lines under its picture;
/// a longer one is drawn smaller still.
constexpr float kNameOfText = 0.8f;
constexpr float kNameLines = 3.0f;
// Each tile reserves 3 lines × 1.3 × 0.8, or 3.12 body text sizes, for its name even when the name
// is short, so tiles in a row stay equally high.
constexpr float kLineOfText = 1.3f;
// The empty state, in parts of the view
constexpr float kEmptyPictureOfView = 0.45f;
// Heights are centres measured up from the view's bottom. The picture spans 0.415 to 0.865 of the
// view and the text at most 0.07 to 0.37, so the two cannot overlap; changing one share means
// checking this again.
constexpr float kEmptyPictureY = 0.64f;
constexpr float kEmptyTextY = 0.22f;
constexpr float kEmptyTextOfWidth = 0.8f;
constexpr float kEmptyTextOfHeight = 0.3f;
constexpr int kRootZOrder = 1;
constexpr int kHeaderZOrder = 3;
constexpr int kCloseZOrder = 4;

const engine::Color3B kHeaderColor(255, 226, 140);
const engine::Color3B kNameColor(52, 40, 72);
const engine::Color3B kMessageColor(255, 255, 255);

// A link holding the literal text "null" counts as no link, just like an empty one.
bool hasStoreLink(const KORVA_MoreGamesEntry& entry) {
    return !entry.linkAndroid.empty() && entry.linkAndroid != "null";
}

/// Whether the panel lists `entry`: another app of the maker that has a store page.
bool isListed(const KORVA_MoreGamesEntry& entry) {
    return hasStoreLink(entry) && entry.name != build_settings::kAppPackage;
}
}  // namespace

KORVA_MoreGamesPanel* KORVA_MoreGamesPanel::create() {
    auto* layer = new KORVA_MoreGamesPanel();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The order matters: the background sets the sizes everything else is measured by, and the list
// must be read before choosing between grid and empty state. The rows are needed only while
// building; the apps stay in m_apps for the taps that come later.
bool KORVA_MoreGamesPanel::init() {
    if (!KORVA_PanelLayer::init()) return false;
    if (!buildBackground()) return false;
    buildTitleAndClose();
    std::vector<Row> rows;
    readList(rows);
    if (m_apps.empty()) {
        buildEmptyMessage();
    } else {
        buildGrid(rows);
    }
    scheduleUpdate();
    KORVA_Bridge::sharedBridge()->trackScreen("MoreGames");
    return true;
}

// Width and height use their own scale because an upright background may be stretched vertically.
// Call it only once m_background exists and has been scaled.
engine::Size KORVA_MoreGamesPanel::backgroundSize() const {
    const engine::Size image = m_background->getContentSize();
    return engine::Size(image.width * m_background->getScaleX(), image.height * m_background->getScaleY());
}

bool KORVA_MoreGamesPanel::buildBackground() {
    panel = engine::Node::create();
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The panel node stands at the screen's middle, so its children's positions count from the
    // centre: negative x is left, negative y is down.
    panel->setPosition(screenMiddle);
    addChild(panel, kRootZOrder);
    m_background = engine::Sprite::create(kBackgroundImage);
    if (m_background == nullptr) {
        ENGINE_LOG_WARN(kLogTag, "no \"%s\": the more-games panel is not shown", kBackgroundImage);
        return false;
    }
    const engine::Size image = m_background->getContentSize();
    const bool landscape = screenSize.width > screenSize.height;
    // A wide screen fits the background by height, an upright or square one by width.
    const float scale = landscape ? kScreenShare * screenSize.height / image.height
                                  : kScreenShare * screenSize.width / image.width;
    // Upright, it stretches taller, as far as its frame looks right.
    const float tall =
        screenSize.height > screenSize.width
            ? std::min(kUprightHeightShare * screenSize.height / image.height, kUprightMostStretch * scale)
            : scale;
    // The vertical scale never drops below the horizontal one. If the width gives 0.50 and the
    // height share only 0.45, both stay 0.50; if the height share gives 0.55 and the stretch limit
    // allows it, only the height grows.
    m_background->setScale(scale, std::max(scale, tall));
    panel->addChild(m_background);
    const engine::Size bg = backgroundSize();
    // These sizes follow the scaled background, so they must come after setScale. Only body text
    // has a lower limit; titles, margins and gaps shrink with the panel.
    m_textSize = std::max(kTextOfHeight * bg.height, KORVA_FingerSize::smallestText());
    m_titleSize = kTitleOfHeight * bg.height;
    m_margin = kMarginOfWidth * kViewOfWidth * bg.width;
    m_gap = kGapOfTitle * m_titleSize;
    return true;
}

void KORVA_MoreGamesPanel::buildTitleAndClose() {
    const engine::Size bg = backgroundSize();
    m_title = KORVA_LabelTTF::create(
        KORVA_LocalizedString(kTitleKey, ""), csFontTitle, kHeaderOfTitle * m_titleSize, true,
        engine::Size(kHeaderOfWidth * bg.width, 0.0f), engine::TextHAlignment::Center);
    if (m_title) {
        m_title->setColor(kHeaderColor);
        KORVA_LabelTTF::shrinkToFit(m_title, kHeaderOfWidth * bg.width, kHeaderOfHeight * bg.height);
        m_title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_title->setPosition(0.0f, kHeaderY * bg.height);
        panel->addChild(m_title, kHeaderZOrder);
    }
    m_closeButton = KORVA_Button::create(kCloseImage);
    if (m_closeButton == nullptr) return;
    // The target height is the larger of the design's share and a comfortable finger size, the
    // latter enlarged by the drawn share: with 40 points and a share of 0.8, the whole image
    // becomes 50 points high. Dividing by the image's height turns that into a scale.
    m_closeButton->setScale(
        std::max(kCloseOfHeight * bg.height, KORVA_FingerSize::comfortable() / kCloseDrawnShare) /
        m_closeButton->getContentSize().height);
    m_closeButton->setPosition(kCloseX * bg.width, kCloseY * bg.height);
    m_closeButton->setSelectorPressed(this, &KORVA_MoreGamesPanel::onBtnCloseClick);
    panel->addChild(m_closeButton, kCloseZOrder);
}

// Fills m_apps and the rows together. A row holds either a header or indices into m_apps; indices
// stay valid while that vector grows, where pointers to its elements would not.
void KORVA_MoreGamesPanel::readList(std::vector<Row>& rows) {
    const std::string path = KORVA_CacheFolder::file(KORVA_AdvManager::sharedInstance()->storeListFileName());
    KORVA_MoreGamesList list;
    if (path.empty() || !list.readFile(path)) {
        return;  // nothing cached yet, or a file that does not read: the empty state
    }
    // buildGrid works out the tile width from the same column rule; if the two differed, rows
    // would overrun the view or leave it partly empty.
    const size_t columns = screenSize.width > screenSize.height ? kColumnsLandscape : kColumnsPortrait;
    auto addApps = [&](const std::vector<KORVA_MoreGamesEntry>& entries) {
        for (const KORVA_MoreGamesEntry& entry : entries) {
            if (!isListed(entry)) continue;
            // A new row starts when there is none yet, when the last one is a header, or when the
            // last one is full. With 4 columns, 6 listed apps give rows of 4 and 2, and the next
            // category's header closes the short one.
            if (rows.empty() || !rows.back().header.empty() || rows.back().apps.size() == columns)
                rows.push_back({});
            rows.back().apps.push_back(m_apps.size());
            m_apps.push_back(entry);
        }
    };
    addApps(list.getEntries());
    for (const KORVA_MoreGamesCategory& category : list.getCategories()) {
        // A category whose apps are all filtered out gets no header, so no heading stands over
        // nothing.
        if (std::none_of(category.entries.begin(), category.entries.end(), isListed)) continue;
        // An empty header marks a row of apps, so an untitled category gets a space instead. Left
        // empty, its row would take in apps and no header band would be drawn.
        rows.push_back({category.title.empty() ? " " : category.title, {}});
        addApps(category.entries);
    }
}

// Needs m_scrollGuard, which buildGrid creates before the first tile.
engine::Node* KORVA_MoreGamesPanel::buildTile(size_t index, float width) {
    const KORVA_MoreGamesEntry& app = m_apps[index];
    const float side = width - 2.0f * m_margin;
    const float nameSize = kNameOfText * m_textSize;
    const float nameHeight = kNameLines * kLineOfText * nameSize;
    // From the bottom: one margin, the name's area, half a margin, the square picture and one
    // margin, which makes the 2.5 margins.
    const float height = side + nameHeight + 2.5f * m_margin;
    engine::Node* tile = engine::Node::create();
    tile->setContentSize(engine::Size(width, height));
    if (engine::Scale9Sprite* cell = engine::Scale9Sprite::create(kCellImage)) {
        cell->setAnchorPoint(engine::Vec2::zero());
        cell->setContentSize(tile->getContentSize());
        tile->addChild(cell, 0);
    }

    const std::string cached = KORVA_AdvManager::sharedInstance()->getCachePath() + app.fileName;
    const bool present =
        !app.fileName.empty() && KORVA_Bridge::sharedBridge()->existCacheFile(app.fileName.c_str());
    // The panel opens only through the parental gate: its pictures lead out at once.
    KORVA_Button* picture = present ? KORVA_Button::create(cached) : nullptr;
    // The placeholder covers both a picture that is not in the cache and a cached file no button
    // could be made from.
    if (picture == nullptr) picture = KORVA_Button::create(kPlaceholderImage);
    if (picture != nullptr) {
        const engine::Size image = picture->getContentSize();
        // The smaller ratio keeps the whole picture inside the square: a 200 by 100 image in a
        // side of 100 is scaled by 0.5 to 100 by 50.
        picture->setScale(std::min(side / image.width, side / image.height));
        picture->setPosition(width * 0.5f, height - m_margin - side * 0.5f);
        // The tag carries the app's index in m_apps, which onAppUnlocked reads back.
        picture->setTag(static_cast<int>(index));
        picture->setSelectorRelease(this, &KORVA_MoreGamesPanel::onAppUnlocked);
        tile->addChild(picture, 1);
        m_scrollGuard->add(picture);
    }
    // Added even when null, so that positions here match m_apps. That holds because the rows list
    // the indices in rising order and the tiles are built in that order.
    m_appButtons.push_back(picture);

    const std::string& name = app.title.empty() ? app.name : app.title;
    KORVA_LabelTTF* label = KORVA_LabelTTF::create(name, csFontText, nameSize, false,
                                                   engine::Size(side, 0.0f), engine::TextHAlignment::Center);
    if (label) {
        label->setColor(kNameColor);
        KORVA_LabelTTF::shrinkToFit(label, side, nameHeight);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(width * 0.5f, m_margin + nameHeight * 0.5f);
        tile->addChild(label, 1);
    }
    return tile;
}

void KORVA_MoreGamesPanel::buildGrid(const std::vector<Row>& rows) {
    const engine::Size bg = backgroundSize();
    const engine::Size view(kViewOfWidth * bg.width, kViewOfHeight * bg.height);
    m_scrollView = engine::ScrollView::create(view);
    m_scrollView->setDirection(engine::ScrollDirection::Vertical);
    m_scrollView->setBounceable(true);
    m_scrollView->setPosition(-view.width * 0.5f, kViewBottom * bg.height);
    panel->addChild(m_scrollView, kRootZOrder);
    m_scrollGuard = std::make_unique<KORVA_ScrollTouchGuard>(m_scrollView);

    const size_t columns = screenSize.width > screenSize.height ? kColumnsLandscape : kColumnsPortrait;
    // There is one margin more than there are columns, counting both outer edges. With a view of
    // 400, a margin of 8 and 4 columns, a tile is (400 − 40) / 4 = 90 wide, and the last one ends
    // at 392.
    const float tileWidth =
        (view.width - static_cast<float>(columns + 1) * m_margin) / static_cast<float>(columns);
    // Built top-down; the content's height is known only at the end, so rows hang from its top.
    engine::Node* hanger = engine::Node::create();
    m_scrollView->getContainer()->addChild(hanger);
    // The cursor is the top edge of the next row, counted downwards from the hanger, so it only
    // becomes more negative.
    float cursor = -m_gap;
    for (const Row& row : rows) {
        if (!row.header.empty()) {
            const float height = kCategoryOfTitle * m_titleSize;
            KORVA_LabelTTF* header = KORVA_LabelTTF::create(row.header, csFontTitle, m_titleSize, true,
                                                            engine::Size(view.width - 2.0f * m_margin, 0.0f),
                                                            engine::TextHAlignment::Left);
            if (header) {
                header->setColor(kHeaderColor);
                KORVA_LabelTTF::shrinkToFit(header, view.width - 2.0f * m_margin, height);
                header->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
                header->setPosition(m_margin, cursor - height * 0.5f);
                hanger->addChild(header);
            }
            // The cursor moves on even when the label could not be created, so the rows below keep
            // their places.
            cursor -= height + m_gap;
            continue;
        }
        float rowHeight = 0.0f;
        for (size_t column = 0; column < row.apps.size(); ++column) {
            engine::Node* tile = buildTile(row.apps[column], tileWidth);
            rowHeight = std::max(rowHeight, tile->getContentSize().height);
            // Anchored at its top left corner, each tile hangs down from the cursor.
            tile->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
            tile->setPosition(m_margin + static_cast<float>(column) * (tileWidth + m_margin), cursor);
            hanger->addChild(tile);
        }
        cursor -= rowHeight + m_gap;
    }
    // With a gap of 10, a header of 30 and tiles of 120, the cursor goes −10, −50, −180, so the
    // content is 180 high. Lifting the hanger by 180 puts every row at a positive height, and in a
    // view of 150 the offset of −30 shows the top first.
    const float contentHeight = -cursor;
    hanger->setPosition(0.0f, contentHeight);
    m_scrollView->setContentSize(engine::Size(view.width, contentHeight));
    m_scrollView->setContentOffset(engine::Vec2(0.0f, view.height - contentHeight));
}

// Uses the same view rectangle as the grid but creates no scroll view or touch guard, so both stay
// null in this state.
void KORVA_MoreGamesPanel::buildEmptyMessage() {
    const engine::Size bg = backgroundSize();
    const engine::Size view(kViewOfWidth * bg.width, kViewOfHeight * bg.height);
    const float bottom = kViewBottom * bg.height;
    m_emptyPicture = engine::Sprite::create(kPlaceholderImage);
    if (m_emptyPicture) {
        const engine::Size image = m_emptyPicture->getContentSize();
        m_emptyPicture->setScale(kEmptyPictureOfView * view.height / image.height);
        m_emptyPicture->setPosition(0.0f, bottom + kEmptyPictureY * view.height);
        panel->addChild(m_emptyPicture, kRootZOrder);
    }
    const float width = kEmptyTextOfWidth * view.width;
    m_emptyMessage = KORVA_LabelTTF::create(KORVA_LocalizedString(kEmptyKey, ""), csFontText, m_titleSize,
                                            true, engine::Size(width, 0.0f), engine::TextHAlignment::Center);
    if (m_emptyMessage) {
        m_emptyMessage->setColor(kMessageColor);
        KORVA_LabelTTF::shrinkToFit(m_emptyMessage, width, kEmptyTextOfHeight * view.height);
        m_emptyMessage->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_emptyMessage->setPosition(0.0f, bottom + kEmptyTextY * view.height);
        panel->addChild(m_emptyMessage, kRootZOrder);
    }
}

// Returns nullptr past the end, for a tile that got no picture, and for any index in the empty
// state.
KORVA_Button* KORVA_MoreGamesPanel::getAppButton(size_t index) const {
    return index < m_appButtons.size() ? m_appButtons[index] : nullptr;
}

void KORVA_MoreGamesPanel::onAppUnlocked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // A negative tag turns into a huge unsigned value, so the single range check below rejects it
    // too.
    const size_t index = static_cast<size_t>(button->getTag());
    if (index >= m_apps.size()) return;
    const KORVA_MoreGamesEntry& app = m_apps[index];
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    bridge->trackEvent("Store", "MoreGames", app.name.c_str(), 0);
    // The link is neither empty nor "null" here, since readList keeps only entries that pass
    // isListed.
    bridge->openStore(app.linkAndroid.c_str());
}

void KORVA_MoreGamesPanel::update(float /*dt*/) {
    // Updates are scheduled in the empty state as well, where there is no guard, hence the check.
    if (m_scrollGuard) m_scrollGuard->update();
}
