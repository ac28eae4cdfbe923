/** @file PaperToysScene.cpp */
#include "game/PaperToysScene.h"

#include <algorithm>
#include <string>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_ScreenShapes.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/SceneTypes.h"

namespace {
constexpr const char* kTag = "papertoys";
constexpr const char* kBackgroundStem = "bg_papertoys";
constexpr const char* kBackground = "bg_papertoys.jpg";
/// The landscape background's height in pixels, which the title's size is drawn for.
constexpr float kLandscapeBackgroundHeight = 1536.0f;
constexpr float kTallTitleWidth = 0.7f;  ///< of the width at most, on a narrow screen
constexpr size_t kTallColumns = 2;
constexpr float kTallGapOfWidth = 0.04f;
constexpr const char* kTitle = "title_papertoys.png";
constexpr int kBackgroundZOrder = 0;
constexpr int kTitleZOrder = 0;
constexpr int kToyZOrder = 1;
constexpr int kBackZOrder = 2;
constexpr float kTitleTop = 0.98f;  ///< of the window height
// Window shapes (longer / shorter side) where the next divisor begins, and the divisors
constexpr float kShapeBands[] = {1.45f, 1.69f, 1.92f};
// One entry more than kShapeBands, because a shape past the last limit still needs a divisor: n
// limits make n + 1 bands.
constexpr float kHeightDivisors[] = {5.6f, 5.0f, 4.8f, 4.4f};
}  // namespace

// A page whose init fails is released here, before it was ever handed to autorelease, so the
// caller gets either a complete page or nullptr.
PaperToysScene* PaperToysScene::create() {
    auto* page = new PaperToysScene();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

// Counts how many limits in kShapeBands the window's longer-to-shorter ratio has reached and takes
// the divisor at that index. A 1920 x 1080 window has ratio 1.78, past 1.45 and 1.69 but short of
// 1.92, so it gets 4.8; 1024 x 768 (1.33) gets 5.6. A ratio equal to a limit belongs to the next
// band. A window with a zero side counts as square.
float PaperToysScene::heightDivisorFor(const engine::Size& window) {
    const float shorter = std::min(window.width, window.height);
    const float longer = std::max(window.width, window.height);
    const float ratio = shorter > 0.0f ? longer / shorter : 1.0f;
    size_t band = 0;
    while (band < std::size(kShapeBands) && ratio >= kShapeBands[band]) ++band;
    return kHeightDivisors[band];
}

// The order of the steps matters: stesuraBottoni reads the background's size, m_tall, the title's
// lower edge in m_titleBottom and the loaded positions, so all four must be set before it runs. A
// missing title or back button does not stop the page; a missing background does.
bool PaperToysScene::init() {
    if (!KORVA_PageLayer::init()) return false;
    m_tall = screen_shapes::isTall(screenSize.width, screenSize.height);
    // Its own picture on an upright window, sky above and the craft table below.
    if (screen_shapes::isUpright(screenSize.width, screenSize.height))
        m_background = engine::Sprite::create(
            screen_shapes::backdropFile(kBackgroundStem, "jpg", screenSize.width, screenSize.height));
    // Reached with nullptr both on a window that is not upright and when the upright picture could
    // not be loaded, so the landscape picture serves either case.
    if (m_background == nullptr) m_background = engine::Sprite::create(kBackground);
    if (m_background == nullptr) return false;
    const engine::Size image = m_background->getContentSize();
    // Width and height are stretched separately, so the picture fills the window exactly even if
    // its proportions change. The landscape layout scales the toys' positions by the same two
    // factors, which keeps them on the same spots of the picture.
    m_background->setScale(screenSize.width / image.width, screenSize.height / image.height);
    m_background->setPosition(screenMiddle);
    addChild(m_background, kBackgroundZOrder);

    if (engine::Sprite* title = engine::Sprite::create(kTitle)) {
        // As large as on the landscape page's background, or on a narrow screen as its width allows.
        const float landscape = screenSize.height / kLandscapeBackgroundHeight;
        const float fits = kTallTitleWidth * screenSize.width / title->getContentSize().width;
        title->setScale(m_tall ? std::min(landscape, fits) : landscape);
        // Anchored by the middle of its top edge, so the position below is where the title's top
        // sits and its lower edge is that height less the scaled title height.
        title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        title->setPosition(screenSize.width * 0.5f, screenSize.height * kTitleTop);
        addChild(title, kTitleZOrder);
        m_titleBottom = screenSize.height * kTitleTop - title->getContentSize().height * title->getScale();
    }
    m_backButton = createBackButton(KORVA_Selector(this, &PaperToysScene::buttonIndietroCallback));
    if (m_backButton != nullptr) addChild(m_backButton, kBackZOrder);
    loadButtonPositions();
    stesuraBottoni(false);
    KORVA_Bridge::sharedBridge()->trackScreen("PaperToys Page");
    return true;
}

void PaperToysScene::loadButtonPositions() {
    MenuButtonPosObj::loadFromFile(kButtonPositionsFile, m_positions);
}

// Can be called again: the buttons of the previous layout are taken off the page first.
// m_lastTapped is cleared with them, as it may point at one of the buttons just removed.
void PaperToysScene::stesuraBottoni(bool /*flag*/) {
    for (KORVA_Button* button : m_buttons) removeChild(button, true);
    m_buttons.clear();
    m_lastTapped = nullptr;
    if (m_tall) {
        layOutTall();
        return;
    }
    const float divisor = heightDivisorFor(screenSize);
    const engine::Size backgroundSize = m_background->getContentSize();
    for (const auto& entry : m_positions) {
        const std::string image = "btn_papertoys_" + std::to_string(entry->getKey()) + ".png";
        KORVA_Button* button = KORVA_Button::create(image);
        if (button == nullptr) {
            ENGINE_LOG_WARN(kTag, "no toy button \"%s\": skipped", image.c_str());
            continue;
        }
        // The image's own height cancels out, leaving a button of window height / divisor x the
        // entry's scale. At 1920 x 1080 with scale 1 that is 1080 / 4.8 = 225 high, whatever the
        // image's resolution.
        button->setScale(screenSize.height / button->getContentSize().height / divisor *
                         entry->getScalatura());
        const engine::Vec2& at = entry->getPosition();
        // Entries are in background pixels with y counted down from the top, while the page's y
        // grows upwards, hence the subtraction. For a 2048 x 1536 picture in a 1024 x 768 window,
        // entry (512, 384) lands at (256, 576).
        button->setPosition(screenSize.width * at.x / backgroundSize.width,
                            screenSize.height - screenSize.height * at.y / backgroundSize.height);
        button->setSelectorRelease(this, &PaperToysScene::menuButtonRelease);
        button->setTag(entry->getKey());
        addChild(button, kToyZOrder);
        m_buttons.push_back(button);
    }
}

// Uses only the entries' order and keys; their positions and scales belong to the landscape
// layout. The buttons are all made before any is placed, because the grid depends on how many
// images were found, and a skipped one then leaves no hole.
void PaperToysScene::layOutTall() {
    // Two columns of toys filling the width under the title, as large as the room allows.
    std::vector<KORVA_Button*> made;
    for (const auto& entry : m_positions) {
        const std::string image = "btn_papertoys_" + std::to_string(entry->getKey()) + ".png";
        KORVA_Button* button = KORVA_Button::create(image);
        if (button == nullptr) {
            ENGINE_LOG_WARN(kTag, "no toy button \"%s\": skipped", image.c_str());
            continue;
        }
        button->setTag(entry->getKey());
        made.push_back(button);
    }
    if (made.empty()) return;
    // The first button's size stands for all: one scale and one cell size are worked out from it
    // and applied to every toy.
    const engine::Size face = made.front()->getContentSize();
    const float gap = std::max(KORVA_FingerSize::gap(), kTallGapOfWidth * screenSize.width);
    const size_t columns = std::min<size_t>(kTallColumns, made.size());
    // Rounds up, so an odd toy gets a row of its own: 7 toys in 2 columns make (7 + 1) / 2 = 4
    // rows.
    const size_t rows = (made.size() + columns - 1) / columns;
    const float top = m_titleBottom - gap;
    const float bottom = gap;
    const float byWidth =
        (screenSize.width - gap * static_cast<float>(columns + 1)) / static_cast<float>(columns);
    const float byHeight = (top - bottom - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    // The tighter of the two directions decides. The room left can come out negative when the gaps
    // use it up, and the floor at zero keeps the scale from turning negative.
    const float scale = std::max(0.0f, std::min(byWidth / face.width, byHeight / face.height));
    const engine::Size cell(face.width * scale, face.height * scale);
    const float gridHeight = cell.height * static_cast<float>(rows) + gap * static_cast<float>(rows - 1);
    // The centre of the top row: from the middle of the free space up half the grid, then down
    // half a cell. Later rows are subtracted from it.
    const float firstY = (top + bottom) * 0.5f + gridHeight * 0.5f - cell.height * 0.5f;
    for (size_t i = 0; i < made.size(); ++i) {
        KORVA_Button* button = made[i];
        const size_t row = i / columns;
        // Only the last row can be short. With 7 toys in 4 rows it holds 7 - 6 = 1, and its
        // narrower rowWidth centres that toy in the window.
        const size_t inRow = row + 1 < rows ? columns : made.size() - row * columns;
        const float rowWidth = cell.width * static_cast<float>(inRow) + gap * static_cast<float>(inRow - 1);
        const float x = (screenSize.width - rowWidth) * 0.5f +
                        (cell.width + gap) * static_cast<float>(i % columns) + cell.width * 0.5f;
        button->setScale(scale);
        button->setPosition(x, firstY - (cell.height + gap) * static_cast<float>(row));
        button->setSelectorRelease(this, &PaperToysScene::menuButtonRelease);
        addChild(button, kToyZOrder);
        m_buttons.push_back(button);
    }
}

// A sender that is not a KORVA_Button leaves m_lastTapped null, and showPdf then does nothing.
void PaperToysScene::menuButtonRelease(engine::Ref* sender) {
    m_lastTapped = dynamic_cast<KORVA_Button*>(sender);
    showPdf();
}

void PaperToysScene::showPdf() {
    if (m_lastTapped == nullptr) return;
    // The tag is the entry's key, set when the button was made; the same number names its image
    // and picks the toy asked of the bridge.
    const int toy = m_lastTapped->getTag();
    KORVA_Bridge::sharedBridge()->trackEvent("PaperToys", "Play", std::to_string(toy).c_str(), 0);
    KORVA_Bridge::sharedBridge()->getPaperToy(toy);
}

void PaperToysScene::buttonIndietroCallback(engine::Ref* /*sender*/) {
    runScene(SceneMainMenu, true, TransitionCurtain);
}

void PaperToysScene::pauseBtnBackClick() {
    runScene(SceneMainMenu, true, TransitionCurtain);
}
