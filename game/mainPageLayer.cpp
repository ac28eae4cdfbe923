/** @file mainPageLayer.cpp */
#include "game/mainPageLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/popups/KORVA_PopupManager.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/remote/KORVA_Network.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "KORVA/ui/KORVA_ScreenShapes.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/ContentPacks.h"
#include "engine/platform/Device.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "game/FamilyShelf.h"
#include "game/GameManager.h"
#include "game/MenuLayout.h"
#include "game/PaintPageLayer.h"
#include "game/PictureLoadMark.h"
#include "game/PuzzleProgress.h"
#include "game/PuzzleSizeChooser.h"
#include "game/content/KORVA_ContentPacks.h"
#include "game/content/KORVA_PictureFiles.h"
#include "game/family/FamilyPictures.h"

namespace {
constexpr const char* kTag = "menu";
constexpr const char* kMoreGamesImage = "main_btn_adv.png";
constexpr const char* kInfoImage = "main_btn_settings.png";
constexpr const char* kAdvPlaceholder = "advplaceholder.png";
constexpr const char* kPaintingBadgeImage = "badge_palette.png";
constexpr float kPaintingBadgeOfButton = 0.3f;  ///< the badge's height, of the picture button's
// Set on the badge sprite itself; the picture button that carries it has the picture's key as its
// own tag.
constexpr int kPaintingBadgeTag = 4120;
constexpr const char* kAdvScheduleKey = "updateAndReplaceAdv";
// openWhenReady() schedules updateWaiting() under this key, and both methods stop the polling by
// it.
constexpr const char* kWaitingScheduleKey = "updateWaiting";
// panelOpen() looks for a direct child of the page with this tag.
constexpr int kParentalGateTag = 8238;
constexpr int kBackgroundZOrder = 0;
constexpr int kTitleZOrder = 0;
constexpr int kPictureZOrder = 1;
constexpr int kPaperToysZOrder = 1;
constexpr int kCornerButtonZOrder = 2;
constexpr int kExitBoxZOrder = 103;
constexpr float kOfflineNoticeSeconds = 4.0f;  ///< the no-connection notice closes by itself
// The quit confirmation: its picture, buttons and width in percent of the window width
constexpr const char* kExitBoxImage = "popupmessage.png";
constexpr float kExitBoxWidthPortrait = 60.0f;
constexpr float kExitBoxWidthLandscape = 40.0f;
constexpr int kSizeChooserZOrder = 1;
// Where the promoted image sits inside the more-games button, as fractions of its size
constexpr float kAdvX = 0.37f;
constexpr float kAdvY = 0.35f;
constexpr float kAdvHeight = 0.61f;
constexpr float kCornerDelay = 0.5f;
constexpr float kCornerMoveSeconds = 1.5f;
constexpr float kCornerEaseRate = 5.0f;
constexpr float kPopElasticPeriod = 0.5f;
// playSoundMainButton() draws a number from 0 to 3, so the files cunetta_up_0.mp3 to
// cunetta_up_3.mp3 have to exist; raising the count needs another file.
constexpr int kPopSounds = 4;
// Window shapes (longer / shorter side) where the next layout factor begins, and the factors
constexpr float kShapeBands[] = {1.45f, 1.69f, 1.92f};
// Holds one factor more than there are bounds, because the index is the number of bounds passed, 0
// to 3. A new bound needs a new factor with it.
constexpr float kLayoutFactors[] = {0.23f, 0.25f, 0.27f, 0.30f};

// The even scale that gives `node` a height of `share` times `windowHeight`. A node 200 high in a
// window of 1000 with a share of 0.25 gets 1.25 and so stands 250 high. A node without height gets
// 0 instead of a division by zero. The height passed need not be a window's: the more-games button
// passes its own.
float heightScale(const engine::Node* node, float windowHeight, float share) {
    const float h = node->getContentSize().height;
    return h > 0.0f ? windowHeight / h * share : 0.0f;
}

/// Scales `node` evenly into `box` and puts it there.
void place(engine::Node* node, const MenuLayout::Box& box) {
    node->setScale(box.scaleFor(node->getContentSize()));
    node->setAnchorPoint(box.anchor);
    node->setPosition(box.position);
}

// Waits half a second, then glides for a second and a half, so the node is at rest two seconds
// after the action starts. The move begins wherever the node stands, which is why the corner
// buttons are built at their start positions.
engine::TimedAction* cornerEntrance(const engine::Vec2& rest) {
    return engine::Sequence::create(
        engine::DelayTime::create(kCornerDelay),
        engine::EaseInOut::create(engine::MoveTo::create(kCornerMoveSeconds, rest), kCornerEaseRate));
}
}  // namespace

// A failed init() releases the half-built page and gives nullptr. A finished page is autoreleased,
// so a caller has to add it to a parent or retain it to keep it.
mainPageLayer* mainPageLayer::create() {
    auto* page = new mainPageLayer();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

mainPageLayer::mainPageLayer() {
    // Opening the menu is not playing: only the game pages count towards the pop-ups.
    countsAsGameAction = false;
}

// What has to be on the device for the menu to be drawn: its own pictures, the curtain for this
// window's shape, the title in the player's language and, for some scripts, the system fonts. The
// curtain and title names are put together here by hand, so they must stay in step with the names
// of the picture files.
std::vector<std::string> mainPageLayer::contentPacks() {
    const engine::Size window = engine::Stage::sharedInstance().getWinSize();
    const std::string curtain = std::string("trans_up") + curtainAspectFor(window).suffix + ".png";
    // The title in the player's language; addLocalizedSuffix() would fall back to English while the
    // language's own title is still on its way.
    const std::string title = std::string("title_") + currentLanguage() + ".png";
    std::vector<std::string> packs{content_packs::kMenu, content_packs::packOf(curtain),
                                   content_packs::packOf(title)};
    // Labels in these scripts are drawn with the system's faces, which a browser fetches.
    if (KORVA_LabelTTF::isOriental(currentLanguage()) ||
        KORVA_LabelTTF::isArabic(engine::Device::getLanguageCode()))
        packs.push_back(content_packs::kSystemFonts);
    return packs;
}

// The chosen size is read at the moment of the call. openWhenReady() stores the resulting list, so
// a wait goes on for the packs that were asked for at the tap.
std::vector<std::string> mainPageLayer::picturePacks(int picture) {
    // The cut chosen on the menu: the others come in the background, or when chosen.
    return {content_packs::kPuzzle, content_packs::picture(picture),
            content_packs::cut(picture, PuzzleProgress::chosenSize())};
}

// Picks the picture size factor from the window's shape, whichever way it is turned. 1920 x 1080
// has a ratio of about 1.78, which passes 1.45 and 1.69 but not 1.92, so the band is 2 and the
// factor 0.27; 1024 x 768, at 1.33, passes none and gets 0.23. A ratio equal to a bound belongs to
// the band above it.
float mainPageLayer::layoutFactorFor(const engine::Size& window) {
    const float shorter = std::min(window.width, window.height);
    const float longer = std::max(window.width, window.height);
    // A window with a side of 0 counts as square and gets the first factor.
    const float ratio = shorter > 0.0f ? longer / shorter : 1.0f;
    size_t band = 0;
    while (band < std::size(kShapeBands) && ratio >= kShapeBands[band]) ++band;
    return kLayoutFactors[band];
}

// Builds the fixed parts of the menu. Of the parts built here the background alone can fail the
// page, since stesuraBottoni() later reads its size without a null check; a missing title, button
// or chooser is left out and the page still opens. The picture buttons and the family shelf are
// not made here but in animationIn(), once the entrance transition is over.
bool mainPageLayer::init() {
    if (!KORVA_PageLayer::init()) return false;
    if (!buildBackground()) return false;
    buildTitle();
    buildMoreGamesButton();
    buildInfoButton();
    buildPaperToysButton();
    buildSizeChooser();
    KORVA_Bridge::sharedBridge()->trackScreen("Main Page");
    return true;
}

bool mainPageLayer::buildBackground() {
    // Its own picture on an upright window, sky above and ground below; the landscape one elsewhere.
    background = engine::Sprite::create(
        screen_shapes::backdropFile("bg_main", "jpg", screenSize.width, screenSize.height));
    // An upright window without an upright picture of its own falls back to the landscape one; in
    // other windows a missing picture ends the build.
    if (background == nullptr && screen_shapes::isUpright(screenSize.width, screenSize.height))
        background = engine::Sprite::create(kBackgroundImage);
    if (background == nullptr) return false;
    const engine::Size image = background->getContentSize();
    // Stretched, not cropped: the button file's coordinates follow the stretched picture.
    background->setScale(screenSize.width / image.width, screenSize.height / image.height);
    background->setPosition(screenMiddle);
    addChild(background, kBackgroundZOrder);
    return true;
}

void mainPageLayer::buildTitle() {
    engine::Sprite* title = engine::Sprite::create(addLocalizedSuffix("title", "png"));
    if (title == nullptr) return;
    // The second argument is the picture buttons' width divided by their height. No picture button
    // exists yet, so 1 stands in; stesuraBottoni() passes the real ratio.
    place(title, MenuLayout(screenSize, 1.0f).title());
    addChild(title, kTitleZOrder);
}

void mainPageLayer::buildMoreGamesButton() {
    const MenuLayout layout(screenSize, 1.0f);
    // Both positions are kept as members because the button waits at the start position until
    // animationIn() sends it to the rest position.
    m_moreGamesRest = layout.moreGames().position;
    m_moreGamesStart = layout.moreGamesStart();
    // The brightest tile of the menu leads out of the game: a parent answers the gate first.
    KORVA_KidsControlButton2* gated = KORVA_KidsControlButton2::create(kMoreGamesImage);
    moreGamesButton = gated;
    if (moreGamesButton == nullptr) return;
    // What opens behind the gate (the panel, or the no-connection notice) takes the back key over.
    gated->setEnabledManageKeyBackOnExit(false);
    place(moreGamesButton, layout.moreGames());
    // Has to follow place(), which has just put the button at its rest position.
    moreGamesButton->setPosition(m_moreGamesStart);
    moreGamesButton->setSelectorRelease(this, &mainPageLayer::altriGiochiButtonPressed);
    // A button switched off in the settings is still built and added, so
    // onMoreGamesSettingsChanged() can bring it back by visibility alone.
    moreGamesButton->setVisible(!settings_keys::readSetting(settings_keys::kMoreGamesDisabled));
    addChild(moreGamesButton, kCornerButtonZOrder);

    const engine::Size size = moreGamesButton->getContentSize();
    // Measured in the button's own unscaled pixels, because the image becomes its child and is
    // scaled along with it. On a button of 400 x 300 the image's lower left corner is at (148,
    // 105) and its height is 183.
    m_advPosition = engine::Vec2(kAdvX * size.width, kAdvY * size.height);
    engine::Sprite* placeholder = engine::Sprite::create(kAdvPlaceholder);
    if (placeholder == nullptr) return;
    // Worked out once from the placeholder and reused by replaceAdvImage() for the promoted
    // images. An image with another pixel height than the placeholder therefore comes out taller
    // or shorter in proportion.
    m_advScale = heightScale(placeholder, size.height, kAdvHeight);
    placeholder->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    placeholder->setPosition(m_advPosition);
    placeholder->setScale(m_advScale);
    moreGamesButton->addChild(placeholder);
}

void mainPageLayer::buildInfoButton() {
    const MenuLayout layout(screenSize, 1.0f);
    m_infoRest = layout.info().position;
    m_infoStart = layout.infoStart();
    infoButton = KORVA_KidsControlButton2::create(kInfoImage);
    if (infoButton == nullptr) return;
    place(infoButton, layout.info());
    // Replaces the rest position set by place(); animationIn() brings the button back to it.
    infoButton->setPosition(m_infoStart);
    infoButton->setSelectorRelease(this, &mainPageLayer::infoButtonPressed);
    infoButton->setEnabledManageKeyBackOnExit(false);
    addChild(infoButton, kCornerButtonZOrder);
}

// Unlike the two corner buttons this one is built at its final place, and animationIn() does not
// move it.
void mainPageLayer::buildPaperToysButton() {
    const MenuLayout layout(screenSize, 1.0f);
    m_paperToysButton = KORVA_KidsControlButton2::create(layout.paperToysImage());
    if (m_paperToysButton == nullptr) return;
    place(m_paperToysButton, layout.paperToys());
    m_paperToysButton->setSelectorRelease(this, &mainPageLayer::btnPaperToysPressed);
    addChild(m_paperToysButton, kPaperToysZOrder);
}

void mainPageLayer::buildSizeChooser() {
    const MenuLayout::Box row = MenuLayout(screenSize, 1.0f).sizeCards();
    // Of the row's box the height alone is passed; buildFamilyShelf() asks the chooser itself how
    // wide the row became.
    m_sizeChooser = PuzzleSizeChooser::create(row.size.height);
    if (m_sizeChooser == nullptr) {
        ENGINE_LOG_WARN(kTag, "no puzzle-size cards: every puzzle keeps the size last chosen");
        return;
    }
    m_sizeChooser->setPosition(row.position);
    addChild(m_sizeChooser, kSizeChooserZOrder);
}

// Fills the list that stesuraBottoni() lays out and onProgressReset() clears progress for, so it
// has to run before either.
void mainPageLayer::loadButtonPositions() {
    MenuButtonPosObj::loadFromFile(kButtonPositionsFile, positionList);
}

// Builds the built-in picture buttons in two passes: first it makes the buttons that have an
// image, then it places them, because a grid cell depends on how many there are and on their
// shape. The old buttons are removed first, so a second call leaves no duplicates. The flag is
// ignored.
void mainPageLayer::stesuraBottoni(bool /*flag*/) {
    for (KORVA_Button* button : pictureButtons) removeChild(button, true);
    pictureButtons.clear();
    std::vector<KORVA_Button*> made;
    std::vector<const MenuButtonPosObj*> entries;
    for (const auto& entry : positionList) {
        const std::string image = picture_files::buttonImage(entry->getKey());
        KORVA_Button* button = KORVA_Button::create(image);
        if (button == nullptr) {
            ENGINE_LOG_WARN(kTag, "no picture button \"%s\": skipped", image.c_str());
            // A skipped picture leaves no hole in the upright grid, whose cells are counted over
            // the buttons really made.
            continue;
        }
        // The two lists grow together, so made[i] always belongs to entries[i] even after a
        // skipped entry.
        made.push_back(button);
        entries.push_back(entry.get());
    }
    // The first button's shape stands for the whole set. With no button made, a 1 x 1 size keeps
    // front() off an empty list and the ratio at 1.
    const engine::Size face = made.empty() ? engine::Size(1.0f, 1.0f) : made.front()->getContentSize();
    const MenuLayout layout(screenSize, face.width / face.height);
    const float factor = layoutFactorFor(screenSize);
    // A landscape window has the landscape background, whose pixels the file's coordinates count.
    const engine::Size backgroundSize = background->getContentSize();
    for (size_t i = 0; i < made.size(); ++i) {
        KORVA_Button* button = made[i];
        const MenuButtonPosObj& entry = *entries[i];
        if (layout.isTall()) {
            // The grid's cells in file order; a scale of 0 still hides a picture.
            place(button, layout.pictureCell(i, made.size()));
            // Has to come after place(), which sets the scale. In the upright grid the rest of the
            // entry's scale and its position are not used.
            if (entry.getScalatura() <= 0.0f) button->setScale(0.0f);
        } else {
            // The entry's scale multiplies the factor for the window's shape: at a factor of 0.27
            // and an entry scale of 1, a window 1080 high gives a button about 292 high, whatever
            // the image's own size.
            button->setScale(heightScale(button, screenSize.height, factor * entry.getScalatura()));
            const engine::Vec2& at = entry.getPosition();
            // The file counts y down from the top of the background, the window counts it up from
            // the bottom. With a background of 2000 x 1000 and a window of 1000 x 800, the entry
            // (500, 250) lands at x = 250 and y = 800 - 200 = 600.
            button->setPosition(screenSize.width * at.x / backgroundSize.width,
                                screenSize.height - screenSize.height * at.y / backgroundSize.height);
        }
        button->setSelectorRelease(this, &mainPageLayer::menuButtonRelease);
        // The tag carries the picture's key from here on: menuButtonRelease(), addPaintingBadge()
        // and onProgressReset() read it back. It has to be set before the badge is added below.
        button->setTag(entry.getKey());
        PuzzleProgress::decoratePictureButton(button, entry.getKey());
        addChild(button, kPictureZOrder);
        pictureButtons.push_back(button);
        addPaintingBadge(button);
    }
}

// Works for a built-in button and for a family card alike, as long as the button's tag already
// holds the picture's key.
void mainPageLayer::addPaintingBadge(KORVA_Button* button) {
    // A palette on the picture's top-right corner: its colouring is waiting where the child left it.
    if (!PaintPageLayer::hasKeptPainting(button->getTag())) return;
    engine::Sprite* badge = engine::Sprite::create(kPaintingBadgeImage);
    if (badge == nullptr) return;
    const engine::Size face = button->getContentSize();
    // Sizes and positions are in the button's unscaled pixels, so the badge grows and shrinks with
    // it during the pop. On a button 300 high a badge image 120 high gets 0.3 * 300 / 120 = 0.75.
    badge->setScale(kPaintingBadgeOfButton * face.height / badge->getContentSize().height);
    badge->setPosition(face.width * 0.88f, face.height * 0.86f);
    badge->setTag(kPaintingBadgeTag);
    button->addChild(badge);
}

// Builds the shelf from the picture buttons as they stand, so it has to run after stesuraBottoni()
// and before animationIn() sets their scales to 0; later than that the card height would come out
// as 0. An earlier shelf is removed first.
void mainPageLayer::buildFamilyShelf() {
    if (m_familyShelf != nullptr) removeChild(m_familyShelf, true);
    m_familyShelf = nullptr;
    std::vector<engine::Vec2> cells;
    std::vector<engine::Node*> firstPage;
    float cardHeight = 0.0f;
    for (KORVA_Button* button : pictureButtons) {
        cells.push_back(button->getPosition());
        firstPage.push_back(button);
        // The tallest button as drawn sets the height. A button hidden by a scale of 0 adds
        // nothing here, though its position still counts as a cell.
        cardHeight = std::max(cardHeight, button->getContentSize().height * button->getScale());
    }
    // Stays an empty rectangle when there is no size chooser or it has no Normal card.
    engine::Rect row;
    if (m_sizeChooser != nullptr) {
        if (const KORVA_Button* card = m_sizeChooser->getButton(KORVA_PuzzleSize::Normal)) {
            const float height = card->getContentSize().height * card->getScale();
            const engine::Vec2 at = m_sizeChooser->getPosition();
            // The chooser's position is taken as the middle of the row's lower edge. At x = 500
            // with a row 300 wide, the rectangle runs from 350 to 650.
            row = engine::Rect(at.x - m_sizeChooser->getRowWidth() * 0.5f, at.y, m_sizeChooser->getRowWidth(),
                               height);
        }
    }
    m_familyShelf = FamilyShelf::create(screenSize, cells, cardHeight, row);
    if (m_familyShelf == nullptr) return;
    m_familyShelf->setFirstPage(firstPage);
    // Family cards open through the same handler as the built-in pictures, which relies on their
    // tag being the picture's key too.
    m_familyShelf->setPlaySelector(KORVA_Selector(this, &mainPageLayer::menuButtonRelease));
    // The function captures the page, so it must not be called once the page is gone; the shelf
    // being the page's child ties the two together.
    m_familyShelf->setDecorator([this](KORVA_Button* card) {
        PuzzleProgress::decoratePictureButton(card, card->getTag());
        addPaintingBadge(card);
    });
    m_familyShelf->layOut();
    addChild(m_familyShelf, FamilyShelf::kZOrder);
}

void mainPageLayer::onAllEnterTransitionFinished() {
    animationIn();
    // The menu is showing: what the other pages need may come now, while the child looks.
    engine::ContentPacks::sharedInstance().fetchRestInBackground();
}

// Makes the picture buttons and the shelf, then starts the entrances. The order is fixed: the
// positions feed the buttons, the buttons' positions and scales feed the shelf, and only then may
// the scales be set to 0 for the pop.
void mainPageLayer::animationIn() {
    loadButtonPositions();
    stesuraBottoni(false);
    buildFamilyShelf();
    for (size_t i = 0; i < pictureButtons.size(); ++i) {
        KORVA_Button* button = pictureButtons[i];
        // The final scale is saved before it is zeroed, as the target of the pop. The buttons
        // start one interval apart in list order, the first at once; one hidden by a scale of 0
        // has 0 as its target and stays hidden.
        const float scale = button->getScale();
        button->setScale(0.0f);
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(kButtonPopInterval * static_cast<float>(i)),
            engine::CallFunc::create(this, &mainPageLayer::playSoundMainButton),
            engine::EaseElasticOut::create(engine::ScaleTo::create(kButtonPopSeconds, scale),
                                           kPopElasticPeriod)));
    }
    if (infoButton != nullptr) infoButton->runAction(cornerEntrance(m_infoRest));
    // Shows a first image straight away, so the timer below has only to change it.
    replaceAdvImage();
    schedule([this](float dt) { updateAndReplaceAdv(dt); }, kAdvScheduleKey, kAdvRotationSeconds);
    if (moreGamesButton != nullptr) moreGamesButton->runAction(cornerEntrance(m_moreGamesRest));
    KORVA_PopupManager::sharedInstance()->chooseAndShowPopup();
}

void mainPageLayer::playSoundMainButton() {
    KORVA_AudioEngine::sharedInstance()->playEffect("cunetta_up_" + std::to_string(std::rand() % kPopSounds) +
                                                    ".mp3");
}

void mainPageLayer::updateAndReplaceAdv(float /*dt*/) {
    replaceAdvImage();
}

void mainPageLayer::replaceAdvImage() {
    if (moreGamesButton == nullptr) return;
    // Removes whatever the button holds, not just the last image, so nothing lasting can be added
    // as its child.
    moreGamesButton->removeAllChildren();
    // Each call moves the rotation on to the next promoted app, or gives the placeholder.
    engine::Sprite* image = KORVA_AdvManager::sharedInstance()->loadCurrentAdvImage();
    // With no image the button stays bare until the next turn of the rotation.
    if (image == nullptr) return;
    image->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    image->setPosition(m_advPosition);
    image->setScale(m_advScale);
    moreGamesButton->addChild(image);
}

// Shared by the built-in pictures and the family cards; the sender's tag says which picture to
// open. A sender that is not a KORVA_Button is ignored.
void mainPageLayer::menuButtonRelease(engine::Ref* sender) {
    auto* button = dynamic_cast<KORVA_Button*>(sender);
    if (button == nullptr) return;
    openWhenReady(button, picturePacks(button->getTag()), ScenePuzzle);
}

void mainPageLayer::btnPaperToysPressed(engine::Ref* /*sender*/) {
    openWhenReady(m_paperToysButton, {content_packs::kPaperToys}, ScenePaperToys);
}

// Opens `scene` at once if its packs are on the device. Otherwise it asks for them, marks the
// button and lets updateWaiting() poll, which calls back here when they have arrived. One button
// is waited for at a time, and the latest tap wins.
void mainPageLayer::openWhenReady(KORVA_Button* button, const std::vector<std::string>& packs, int scene) {
    engine::ContentPacks& content = engine::ContentPacks::sharedInstance();
    if (button != m_waitingButton) {
        // The child changed their mind: the earlier download goes on, unmarked.
        PictureLoadMark::removeFrom(m_waitingButton);
        m_waitingButton = nullptr;
    }
    // Content that needs only unpacking (kept from an earlier visit, or just arrived) is unpacked
    // while the curtains close.
    const engine::ContentPacks::Status status = content.status(packs);
    // A failed state goes on to the new request below even if onDevice is set.
    if (status.state != engine::ContentPacks::State::Failed && status.onDevice) {
        // Stops the polling before the scene changes, so updateWaiting() cannot open the scene a
        // second time while the curtains close.
        unschedule(kWaitingScheduleKey);
        PictureLoadMark::removeFrom(button);
        if (scene == ScenePuzzle && button != nullptr) {
            const int picture = button->getTag();
            KORVA_Bridge::sharedBridge()->trackEvent("Puzzle", "Play", std::to_string(picture).c_str(), 0);
            // runSceneWithContent() is given the scene and its packs but not the picture, so the
            // key has to be set before it is called. The paper toys button has no picture key and
            // skips this step.
            GameManager::sharedInstance()->setKey(picture);
        }
        runSceneWithContent(scene, packs);
        return;
    }
    // A tap on a tile that failed asks again; one still loading just goes on.
    content.request(packs);
    m_waitingButton = button;
    // Kept for updateWaiting(), which has no arguments of its own to tell it what was tapped. When
    // that method calls here, `packs` is this very member and the assignment changes nothing.
    m_waitingPacks = packs;
    m_waitingScene = scene;
    if (PictureLoadMark* mark = PictureLoadMark::on(button)) mark->show(content.status(packs));
    // The interval of 0 polls on each frame, which also keeps the progress mark on the button
    // moving.
    schedule([this](float dt) { updateWaiting(dt); }, kWaitingScheduleKey, 0.0f);
}

// The panels are found by their tags among the page's direct children. The quit box is added
// without a tag, so it is found through exitBox; the parent test is needed because that member
// still holds a box that has been closed.
bool mainPageLayer::panelOpen() const {
    for (const int tag : {kInfoLayerTag, KORVA_MoreGamesPanel::kTag, kParentalGateTag}) {
        if (getChildByTag(tag) != nullptr) return true;
    }
    return exitBox && exitBox->getParent() == this;
}

// Polls the packs of the waiting button and has three outcomes: nothing is waited for and the
// polling stops, the packs are there and the scene opens, or the mark is brought up to date.
void mainPageLayer::updateWaiting(float /*dt*/) {
    if (m_waitingButton == nullptr) {
        unschedule(kWaitingScheduleKey);
        return;
    }
    const engine::ContentPacks::Status status = engine::ContentPacks::sharedInstance().status(m_waitingPacks);
    if (status.state != engine::ContentPacks::State::Failed && status.onDevice) {
        KORVA_Button* button = m_waitingButton;
        // Cleared first, so that whichever branch follows, a later tick finds nothing to wait for
        // and ends the polling. If a panel is in the way the mark goes and the scene stays shut;
        // another tap then opens it at once, as its packs are on the device.
        m_waitingButton = nullptr;
        // Opens only while the menu still takes touches: not behind a panel or the quit box.
        if (engine::Stage::sharedInstance().getEventDispatcher().isEnabled() && !panelOpen())
            openWhenReady(button, m_waitingPacks, m_waitingScene);
        else
            PictureLoadMark::removeFrom(button);
        return;
    }
    // Reached after a failure as well: the polling goes on and the mark is given the failed status
    // until a tap asks again.
    if (PictureLoadMark* mark = PictureLoadMark::on(m_waitingButton)) mark->show(status);
}

void mainPageLayer::infoButtonPressed(engine::Ref* /*sender*/) {
    // A second tap while the panel is open does nothing.
    if (getChildByTag(kInfoLayerTag) != nullptr) return;
    showInfoLayer();
    // showInfoLayer() hands nothing back, so the panel is fetched by its tag to connect its
    // callbacks; if it did not open, nothing is connected.
    if (auto* info = dynamic_cast<KORVA_InfoLayer*>(getChildByTag(kInfoLayerTag))) {
        info->setSelectorMoreGamesChanged(this, &mainPageLayer::onMoreGamesSettingsChanged);
        info->setSelectorButtonResetMapClicked(this, &mainPageLayer::onProgressReset);
    }
}

void mainPageLayer::altriGiochiButtonPressed(engine::Ref* /*sender*/) {
    if (getChildByTag(KORVA_MoreGamesPanel::kTag) != nullptr) return;
    // Offline the panel could only show pictures that lead nowhere: say why instead.
    if (!KORVA_Network::checkConnection()) {
        showMessageBox(KORVA_LocalizedString("noconnessione", ""), kOfflineNoticeSeconds, "", false, false,
                       KORVA_MessageBox::kTag);
        return;
    }
    KORVA_MoreGamesPanel* panel = KORVA_MoreGamesPanel::create();
    if (panel == nullptr) return;
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(engine::Vec2::zero());
    addChild(panel, kMessageBoxZOrder, KORVA_MoreGamesPanel::kTag);
    // Counts panels that were opened, not taps: the offline notice and a panel that could not be
    // made return earlier.
    KORVA_Bridge::sharedBridge()->trackEvent("Store", "Main", "Click", 0);
}

void mainPageLayer::onMoreGamesSettingsChanged(engine::Ref* /*sender*/) {
    if (moreGamesButton != nullptr) {
        moreGamesButton->setVisible(!settings_keys::readSetting(settings_keys::kMoreGamesDisabled));
    }
}

// The keys come from the position list rather than from the buttons, so a picture skipped for want
// of its image is cleared as well. Progress is cleared before the buttons are decorated, or they
// would show the old state again.
void mainPageLayer::onProgressReset(engine::Ref* /*sender*/) {
    std::vector<int> pictures = FamilyPictures::keys();
    for (const auto& entry : positionList) pictures.push_back(entry->getKey());
    PuzzleProgress::clear(pictures);
    for (KORVA_Button* button : pictureButtons)
        PuzzleProgress::decoratePictureButton(button, button->getTag());
    if (m_familyShelf != nullptr) m_familyShelf->layOut();
}

void mainPageLayer::onKeyReleased(engine::KeyCode code) {
    if (code != engine::KeyCode::Back) return;
    // A box already on the page means the key is ignored, so two boxes never stack.
    if (exitBox && exitBox->getParent() == this) return;
    // A square window counts as portrait and gets the box of 60 percent.
    const bool landscape = screenSize.width > screenSize.height;
    KORVA_MessageBox* box =
        KORVA_MessageBox::create(KORVA_LocalizedString("exit", "Really sure to quit?"), kExitBoxImage,
                                 landscape ? kExitBoxWidthLandscape : kExitBoxWidthPortrait,
                                 KORVA_MessageBox::kOkImage, KORVA_MessageBox::kCancelImage);
    if (box == nullptr) {
        ENGINE_LOG_WARN(kTag, "quit confirmation could not be built: the back key is ignored");
        return;
    }
    box->setYesButtonPressedSelector(this, &mainPageLayer::messageBox_exit_result);
    box->setManageKeyBack(true);
    // Replaces any earlier closed box. Together with the box's parent this tells onKeyReleased()
    // and panelOpen() whether the question is still on screen.
    exitBox = box;
    addChild(box, kExitBoxZOrder);
}

void mainPageLayer::messageBox_exit_result(engine::Ref* /*sender*/) {
    // The host ends the process after this frame; on a desktop the window closes.
    engine::Stage::sharedInstance().end();
}
