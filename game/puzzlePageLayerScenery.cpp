/** @file puzzlePageLayerScenery.cpp The puzzle page's night scene, its monsters, and the
 * celebration: balloons, the happy tune over ducked music, the paint button's pulse. */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FactoryAnimation.h"
#include "KORVA/ui/KORVA_SkeletonNode.h"
#include "KORVA/ui/KORVA_TouchObject.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "game/content/KORVA_PuzzleScenery.h"
#include "game/puzzlePageLayer.h"

namespace {
constexpr const char* kTag = "puzzle";
constexpr int kOverlayZOrder = 1;
constexpr int kOnBackgroundZOrder = 1;
// Passed as the rate to the ease actions in this file, both the one-way flights and the in-and-out
// moves.
constexpr float kEaseRate = 2.0f;
constexpr float kFlightSeconds = 3.0f;  ///< witch and clouds
constexpr float kReturnPause = 1.0f;
constexpr float kFadeBackSeconds = 1.0f;
constexpr float kSpiderSeconds = 1.5f;       ///< each way
constexpr float kSpiderDrop = 1.0f / 25.0f;  ///< of the screen height
constexpr float kCuckooWait = 2.55f;
constexpr float kCuckooShown = 2.5f;
constexpr float kLollipopSeconds = 3.2f;
constexpr float kLollipopAngle = 1180.0f;
constexpr float kBatsSeconds = 1.5f;
constexpr float kBatsGrowth = 1.1f;
/// The height a 4:3 landscape screen has for its width: the scenery's size on a narrower one.
constexpr float kLandscapeHeightOfWidth = 0.75f;
// Balloons
constexpr const char* kBalloonSkeleton = "balloon.json";
constexpr const char* kBalloonAtlas = "balloon.atlas";
// The three animations run on separate tracks, so a balloon keeps its look while it rises, and a
// pop is laid over the ascent without replacing it.
constexpr int kAscentTrack = 0;
constexpr int kLookTrack = 1;
constexpr int kPopTrack = 2;
constexpr float kBalloonFirstX = 0.16f;  ///< of the screen width
constexpr float kBalloonSpanX = 0.8f;    ///< shared by the columns
constexpr float kWaveSeconds = 0.75f;    ///< × columns between waves
constexpr float kNearSquareBelow = 1.45f;
constexpr float kStartBelowNearSquare = -0.15f;  ///< of the screen height
constexpr float kStartBelow = -0.2f;
constexpr float kDeflateSlowdown = 0.8f;
constexpr float kTuneTail = 6.0f;    ///< after the last balloon leaves
constexpr float kPulseDelay = 2.0f;  ///< after the applause
constexpr float kDuckedVolume = 0.0001f;
// stopHappyMusic sets this fixed level; the volume in force before the ducking is not remembered.
constexpr float kMusicVolume = 0.2f;
// Paint pulse
constexpr float kPulseReturn = 0.25f;
constexpr float kPulseRest = 8.0f;
constexpr float kPulseStep = 0.2f;
constexpr float kPulseBig = 1.2f;
constexpr float kPulseSmall = 1.1f;

/// rand() / 2^31: [0, 1).
float random01() {
    return static_cast<float>(std::rand()) / 2147483648.0f;
}

KORVA_AudioEngine* audio() {
    return KORVA_AudioEngine::sharedInstance();
}

/// The overlay of a two-state monster, when `sender` is one and the overlay is idle.
engine::Node* idleOverlay(engine::Ref* sender) {
    auto* owner = dynamic_cast<engine::Node*>(sender);
    if (owner == nullptr) return nullptr;
    auto* overlay = dynamic_cast<engine::Sprite*>(owner->getChildByTag(puzzlePageLayer::kOverlayTag));
    if (overlay == nullptr || overlay->getNumberOfRunningActions() > 0) return nullptr;
    return overlay;
}

/// `sender` as an idle single-image monster.
KORVA_TouchObject* idleMonster(engine::Ref* sender) {
    // A monster with an action still running is refused, so a second tap during an animation has
    // no effect. The handlers rely on this: the spider's, for example, takes its current position
    // as the place to return to, which would be wrong halfway down.
    auto* monster = dynamic_cast<KORVA_TouchObject*>(sender);
    if (monster == nullptr || monster->getNumberOfRunningActions() > 0) return nullptr;
    return monster;
}

engine::TimedAction* easedInOut(engine::IntervalAction* action) {
    return engine::EaseInOut::create(action, kEaseRate);
}

engine::TimedAction* sineOutScale(float seconds, float scale) {
    return engine::EaseSineOut::create(engine::ScaleTo::create(seconds, scale));
}

// The lambda keeps the pointer and not a copy of the text, so `name` must outlive the action. The
// pulse repeats forever, which makes string literals the right argument.
engine::TimedAction* playEffectStep(const char* name) {
    return engine::CallFunc::create(
        [name] { KORVA_FactoryAnimation::sharedInstance()->funcPlayEffect(name); });
}
}  // namespace

// ---- scenery

engine::Vec2 puzzlePageLayer::backgroundPoint(float px, float py) const {
    // Converts a pixel of the background picture to a screen point, with each axis scaled
    // separately as if the picture were stretched over the whole screen. With a picture 2000
    // pixels wide on a screen 1000 points wide, px 500 gives x 250. Children of m_background take
    // the pixel unconverted.
    const engine::Size image = m_background->getContentSize();
    return engine::Vec2(screenSize.width * px / image.width, screenSize.height * py / image.height);
}

float puzzlePageLayer::sceneryHeight() const {
    // The night scene is as large on an upright screen as on a landscape one of the same width.
    return std::min(screenSize.height, kLandscapeHeightOfWidth * screenSize.width);
}

// Needs m_background, m_spots, m_picture and the screen size set beforehand. The moon, house,
// windows and cuckoo become children of the background and are placed in its pixels; the rest are
// children of the page, placed in screen points and sized by sceneryHeight(). An image that fails
// to load leaves a gap in the scene but does not stop the build.
void puzzlePageLayer::buildScenery() {
    const puzzle_scenery::Spots& at = *m_spots;
    for (const auto& plain :
         {std::make_pair("luna_moonfable.png", at.moon), std::make_pair("casa_moonfable.png", at.house)}) {
        if (engine::Sprite* sprite = engine::Sprite::create(plain.first)) {
            sprite->setPosition(plain.second.x, plain.second.y);
            m_background->addChild(sprite);
        }
    }
    // Kept in a member because the witch's flight ends by putting her back at this point.
    witchHome = backgroundPoint(at.witch.x, at.witch.y);
    addScenery("sanim7_monster.png", 6.0f, witchHome, &puzzlePageLayer::stregaAnimation_Monster);
    // The clouds are centred across the screen whatever the picture, so just the y of the
    // converted point is used and the 0 passed for x has no effect.
    cloudHome = engine::Vec2(screenSize.width * 0.5f, backgroundPoint(0, at.cloudY).y);
    addScenery("sanim10_monster.png", 10.0f, cloudHome, &puzzlePageLayer::nuvoleAnimation_Monster);
    addScenery("sanim11_monster.png", 10.0f, backgroundPoint(at.bats.x, at.bats.y), nullptr);
    addSceneryOnBackground("sanim4_monster.png", engine::Vec2(at.windows.x, at.windows.y),
                           "sanim3_monster.png", &puzzlePageLayer::finestreAnimation_Monster);
    addScenery("sanim2_monster.png", 4.0f, backgroundPoint(at.spider.x, at.spider.y),
               &puzzlePageLayer::ragnoAnimation_Monster);
    if (KORVA_TouchObject* cuckoo =
            addSceneryOnBackground("anim1_2_monster.png", engine::Vec2(at.cuckoo.x, at.cuckoo.y), nullptr,
                                   &puzzlePageLayer::mostroVerdeAnimation_Monster)) {
        // The cuckoo starts invisible; its handler shows it for a while after a tap and hides it
        // again.
        cuckoo->setOpacity(0);
    }
    // Picture 0 gets the hand in this corner, pictures from 1 up get the pumpkin. Image, overlay
    // and handler must be switched together, because each handler flips its own shown flag and
    // plays its own sounds.
    const bool pumpkin = m_picture >= 1;
    KORVA_TouchObject* corner = addScenery(
        pumpkin ? "sanim6_monster.png" : "sanim9_monster.png", 3.5f,
        backgroundPoint(at.corner.x, at.corner.y),
        pumpkin ? &puzzlePageLayer::zuccaAnimation_Monster : &puzzlePageLayer::manoAnimation_Monster);
    if (corner != nullptr) addOverlay(corner, pumpkin ? "sanim5_monster.png" : "sanim8_monster.png");
    // The divisor 1 / 0.12 makes the lollipop 12% of sceneryHeight().
    addScenery("sanim1_monster.png", 1.0f / 0.12f, backgroundPoint(at.lollipop.x, at.lollipop.y),
               &puzzlePageLayer::leccaleccaAnimation_Monster);
}

// Returns nullptr when the image cannot be loaded, so callers must check before using the result.
// A null handler leaves the object without a press reaction.
KORVA_TouchObject* puzzlePageLayer::addScenery(const char* image, float heightDivisor, const engine::Vec2& at,
                                               void (puzzlePageLayer::*handler)(engine::Ref*)) {
    KORVA_TouchObject* object = KORVA_TouchObject::create(image);
    if (object == nullptr) {
        ENGINE_LOG_WARN(kTag, "no scenery \"%s\": left out", image);
        return nullptr;
    }
    object->setDiscardTouchOnAlphaChannel(false);
    // The image ends up sceneryHeight() / heightDivisor tall with its proportions kept. For a
    // scenery height of 600, an image 200 high and a divisor of 6, the scale is 600 / 200 / 6 =
    // 0.5, which gives 100 points.
    object->setScale(sceneryHeight() / object->getContentSize().height / heightDivisor);
    object->setPosition(at);
    if (handler != nullptr) object->setSelectorPressed(this, handler);
    addChild(object, kSceneryZOrder);
    return object;
}

// For things that must stay fixed to a spot in the picture, such as the house windows. `pixel` is
// used directly as the position and no scale is set, since the object takes on the scaling of the
// background it hangs from.
KORVA_TouchObject* puzzlePageLayer::addSceneryOnBackground(const char* image, const engine::Vec2& pixel,
                                                           const char* overlay,
                                                           void (puzzlePageLayer::*handler)(engine::Ref*)) {
    KORVA_TouchObject* object = KORVA_TouchObject::create(image);
    if (object == nullptr) {
        ENGINE_LOG_WARN(kTag, "no scenery \"%s\": left out", image);
        return nullptr;
    }
    object->setDiscardTouchOnAlphaChannel(false);
    object->setPosition(pixel);
    object->setSelectorPressed(this, handler);
    m_background->addChild(object, kOnBackgroundZOrder);
    if (overlay != nullptr) addOverlay(object, overlay);
    return object;
}

// Lays the second image over the owner with their lower left corners together. It starts at
// opacity 0 to agree with the shown flags, which start false. If the image is missing no child
// carries kOverlayTag, so idleOverlay finds nothing and a tap on the owner neither toggles nor
// sounds.
void puzzlePageLayer::addOverlay(KORVA_TouchObject* owner, const char* overlay) {
    engine::Sprite* sprite = engine::Sprite::create(overlay);
    if (sprite == nullptr) return;
    sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    sprite->setPosition(0.0f, 0.0f);
    sprite->setOpacity(0);
    owner->addChild(sprite, kOverlayZOrder, kOverlayTag);
}

KORVA_TouchObject* puzzlePageLayer::getScenery(const std::string& image) const {
    // Scenery hangs from two parents, so both child lists are searched, the page's first. The
    // moon, the house and the overlays are plain sprites and are not found here.
    for (const engine::Node* parent :
         {static_cast<const engine::Node*>(this), static_cast<const engine::Node*>(m_background)}) {
        for (engine::Node* child : parent->getChildren()) {
            auto* object = dynamic_cast<KORVA_TouchObject*>(child);
            if (object != nullptr && object->getfilename() == image) return object;
        }
    }
    return nullptr;
}

void puzzlePageLayer::stregaAnimation_Monster(engine::Ref* sender) {
    KORVA_TouchObject* witch = idleMonster(sender);
    if (witch == nullptr) return;
    audio()->playEffect("strega_volante.mp3");
    // The target lies beyond the upper right corner, higher than the screen by the witch's own
    // height.
    const engine::Vec2 away(screenSize.width, screenSize.height + witch->getBoundingBox().size.height);
    // She is hidden before the pause and put back home while invisible, so the jump across the
    // screen is not seen; then she fades in. The whole sequence takes 3 + 1 + 1 = 5 seconds,
    // during which further taps are ignored.
    witch->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveTo::create(kFlightSeconds, away), kEaseRate),
        engine::FadeTo::create(0.0f, 0), engine::DelayTime::create(kReturnPause),
        engine::Place::create(witchHome), engine::FadeIn::create(kFadeBackSeconds)));
}

void puzzlePageLayer::nuvoleAnimation_Monster(engine::Ref* sender) {
    KORVA_TouchObject* clouds = idleMonster(sender);
    if (clouds == nullptr) return;
    audio()->playEffect("vento.mp3");
    // The clouds leave to the left at their current height, to one cloud width past the edge. The
    // return works as for the witch, with cloudHome as the resting place.
    const engine::Vec2 away(-clouds->getBoundingBox().size.width, clouds->getPositionY());
    clouds->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveTo::create(kFlightSeconds, away), kEaseRate),
        engine::FadeTo::create(0.0f, 0), engine::DelayTime::create(kReturnPause),
        engine::Place::create(cloudHome), engine::FadeIn::create(kFadeBackSeconds)));
}

// `shown` and `soundId` are the caller's members, so every two-state monster keeps its own state
// and its own running sound. Both must be passed by reference, as they are updated here for the
// next tap.
void puzzlePageLayer::toggleOverlay(engine::Ref* sender, bool& shown, int& soundId, const char* whenShown,
                                    const char* whenHidden) {
    engine::Node* overlay = idleOverlay(sender);
    if (overlay == nullptr) return;
    // Cuts off the sound of the previous tap, so quick tapping does not pile up sounds of the same
    // monster.
    audio()->stopEffect(soundId);
    // `shown` still holds the state before this tap: `whenShown` is the sound for hiding the
    // overlay and `whenHidden` the one for revealing it. On the pumpkin's first tap `shown` is
    // false, so zucca_grr.mp3 plays and the opacity becomes 255; the second tap plays
    // zucca_buona.mp3 and sets it to 0. Flipping `shown` earlier would swap the sounds.
    soundId = audio()->playEffect(shown ? whenShown : whenHidden);
    overlay->setOpacity(shown ? 0 : 255);
    shown = !shown;
}

void puzzlePageLayer::finestreAnimation_Monster(engine::Ref* sender) {
    toggleOverlay(sender, windowsOpen, windowsSoundId, "porta.mp3", "toctoc_dindon.mp3");
}

void puzzlePageLayer::zuccaAnimation_Monster(engine::Ref* sender) {
    toggleOverlay(sender, pumpkinShown, pumpkinSoundId, "zucca_buona.mp3", "zucca_grr.mp3");
}

void puzzlePageLayer::manoAnimation_Monster(engine::Ref* sender) {
    toggleOverlay(sender, handShown, handSoundId, "mano_giu.mp3", "zucca_grr.mp3");
}

void puzzlePageLayer::ragnoAnimation_Monster(engine::Ref* sender) {
    KORVA_TouchObject* spider = idleMonster(sender);
    if (spider == nullptr) return;
    audio()->playEffect("serpente.mp3");
    const engine::Vec2 start = spider->getPosition();
    // On a screen 1000 points high the spider sinks 40 points and climbs back, 1.5 seconds each
    // way. The way up goes to the recorded start and not by an offset, so repeated taps cannot
    // make it drift.
    spider->runAction(
        engine::Sequence::create(easedInOut(engine::MoveBy::create(
                                     kSpiderSeconds, engine::Vec2(0.0f, -screenSize.height * kSpiderDrop))),
                                 easedInOut(engine::MoveTo::create(kSpiderSeconds, start))));
}

void puzzlePageLayer::mostroVerdeAnimation_Monster(engine::Ref* sender) {
    KORVA_TouchObject* cuckoo = idleMonster(sender);
    if (cuckoo == nullptr) return;
    audio()->playEffect("cucu.mp3");
    // The zero-length fades act as switches: the cuckoo appears 2.55 seconds after its sound
    // starts and vanishes 2.5 seconds later. The tap is spent for the whole 5.05 seconds,
    // including the wait while nothing is visible yet.
    cuckoo->runAction(
        engine::Sequence::create(engine::DelayTime::create(kCuckooWait), engine::FadeTo::create(0.0f, 255),
                                 engine::DelayTime::create(kCuckooShown), engine::FadeTo::create(0.0f, 0)));
}

void puzzlePageLayer::leccaleccaAnimation_Monster(engine::Ref* sender) {
    KORVA_TouchObject* lollipop = idleMonster(sender);
    if (lollipop == nullptr) return;
    audio()->playEffect("leccalecca.mp3");
    lollipop->runAction(engine::RotateTo::create(kLollipopSeconds, kLollipopAngle));
}

void puzzlePageLayer::pipistrelliAnimation_Monster(engine::Ref* sender) {
    KORVA_TouchObject* bats = idleMonster(sender);
    if (bats == nullptr) return;
    audio()->playEffect("pipistrelli.mp3");
    const float scale = bats->getScale();
    bats->runAction(
        engine::Sequence::create(easedInOut(engine::ScaleTo::create(kBatsSeconds, scale * kBatsGrowth)),
                                 easedInOut(engine::ScaleTo::create(kBatsSeconds, scale))));
}

// ---- celebration

std::vector<KORVA_SkeletonNode*> puzzlePageLayer::getBalloons() const {
    std::vector<KORVA_SkeletonNode*> balloons;
    // Balloons are recognised by their type alone, so another KORVA_SkeletonNode added directly to
    // the page would be counted as one. The page keeps no list of its own, and balloons that have
    // been removed drop out by themselves.
    for (engine::Node* child : getChildren()) {
        if (auto* balloon = dynamic_cast<KORVA_SkeletonNode*>(child)) balloons.push_back(balloon);
    }
    return balloons;
}

void puzzlePageLayer::showBalloons() {
    // The first look is random; makeBalloon then moves `variant` on by one for each balloon.
    int variant = std::rand() % 3;
    float lastDelay = 0.0f;
    for (int wave = 0; wave < balloonWaves; ++wave) {
        // `lastDelay` is overwritten on each call and ends as the delay of the balloon made last.
        // With 3 waves of 5 columns that is column 4 of wave 2: 7.5 seconds plus 2 to 3, so about
        // 9.5 to 10.5.
        for (int column = 0; column < balloonColumns; ++column) makeBalloon(wave, column, variant, lastDelay);
    }
    // The tune is music: with the music switched off there is neither tune nor ducking.
    happyMusicId = audio()->playTune("happy_win_long.mp3");
    // Paired with stopHappyMusic, which raises the volume again. Both test the id against -1, so
    // without a tune the volume is touched by neither.
    if (happyMusicId != -1) audio()->setBackgroundMusicVolume(kDuckedVolume);
    // The tune ends 6 seconds after the last computed delay and the paint button starts pulsing 2
    // seconds later. Without a tune stopHappyMusic returns at once, but the pulse still follows.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(lastDelay + kTuneTail),
                                 engine::CallFunc::create(this, &puzzlePageLayer::stopHappyMusic),
                                 engine::DelayTime::create(kPulseDelay),
                                 engine::CallFunc::create(this, &puzzlePageLayer::startButtonPaintPulse)));
}

// `variant` and `delay` are in-out values shared across the calls of showBalloons. They are set
// before the skeleton is loaded, so a nullptr result still leaves them valid.
KORVA_SkeletonNode* puzzlePageLayer::makeBalloon(int wave, int column, int& variant, float& delay) {
    // The random numbers are drawn in a fixed order, so every balloon's timing is computed even
    // when its skeleton is missing: the tune and the pulse still follow the same schedule.
    const float scale =
        screenSize.width * (balloonSizeBase + balloonSizeSpread * random01()) / balloonDesignWidth;
    const float speed = balloonSpeedBase + balloonSpeedSpread * random01();
    const std::string look = "set " + std::to_string(variant + 1);
    // Cycles through "set 1" to "set 3", so balloons made one after the other differ in look.
    variant = (variant + 1) % 3;
    // The random part is multiplied by the column, so column 0 starts exactly with its wave, at 0,
    // 3.75 and 7.5 seconds for five columns. With a random number of 0.5, column 2 of wave 1
    // starts at 0.625 * 2 + 3.75 = 5 seconds.
    delay = (balloonDelayBase + balloonDelaySpread * random01()) * static_cast<float>(column) +
            kWaveSeconds * static_cast<float>(balloonColumns * wave);

    KORVA_SkeletonNode* balloon = KORVA_SkeletonNode::create(kBalloonSkeleton, kBalloonAtlas);
    if (balloon == nullptr) {
        ENGINE_LOG_WARN(kTag, "no balloon skeleton: balloon left out");
        return nullptr;
    }
    balloon->setSelectorPressed(
        this, static_cast<KORVA_SkeletonNode::SelectorMethod>(&puzzlePageLayer::balloonPressed));
    balloon->setNotPassThrough(true);
    addChild(balloon, kBalloonZOrder);
    // Stays disabled while it waits below the screen; startBalloon enables it when its delay is
    // over.
    balloon->setEnabled(false);
    const float shorter = std::min(screenSize.width, screenSize.height);
    // Long side over short side, so turning the screen does not change it. A 4:3 screen gives 1.33
    // and starts balloons 15% of the height below the edge, a 16:9 one gives 1.78 and starts them
    // 20% below. A zero-sized screen counts as square, which avoids dividing by zero.
    const float ratio = shorter > 0.0f ? std::max(screenSize.width, screenSize.height) / shorter : 1.0f;
    const float below = ratio < kNearSquareBelow ? kStartBelowNearSquare : kStartBelow;
    // With five columns the step is 0.8 / 5 = 0.16 of the width, so they stand at 0.16, 0.32,
    // 0.48, 0.64 and 0.80.
    balloon->setPosition(
        kBalloonFirstX * screenSize.width + kBalloonSpanX * screenSize.width / balloonColumns * column,
        below * screenSize.height);
    balloon->setScale(scale);
    // Sets the pace of the whole skeleton, so it governs the ascent, and later the pop, as well as
    // the look.
    balloon->getSkeleton()->setTimeScale(speed);
    balloon->getSkeleton()->setAnimation(kLookTrack, look, false);
    balloon->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create(this, &puzzlePageLayer::startBalloon)));
    return balloon;
}

void puzzlePageLayer::startBalloon(engine::Ref* sender) {
    auto* balloon = dynamic_cast<KORVA_SkeletonNode*>(sender);
    if (balloon == nullptr) return;
    balloon->setEnabled(true);
    const char* ascent = 2.0f * random01() - 1.0f > 0.0f ? "move up 1" : "move up 2";
    engine::TrackEntry* entry = balloon->getSkeleton()->setAnimation(kAscentTrack, ascent, false);
    // Without an ascent no completion would come to remove the balloon, so it is removed here.
    if (entry == nullptr) {
        balloon->removeSkeletonFromParentWithDelay();
        return;
    }
    // An untouched balloon goes when its ascent has played through once. The listener belongs to
    // this track entry, so the look finishing on its own track does not trigger it.
    balloon->getSkeleton()->setTrackCompleteListener(
        entry, [balloon](engine::TrackEntry&, int) { balloon->removeSkeletonFromParentWithDelay(); });
}

void puzzlePageLayer::balloonPressed(engine::Ref* sender) {
    auto* balloon = dynamic_cast<KORVA_SkeletonNode*>(sender);
    if (balloon == nullptr) return;
    // Disabled first, so a second tap cannot start another pop on the same balloon.
    balloon->setEnabled(false);
    static const char* const kPops[][2] = {
        {"explosion 1", "balloon_pop_1.mp3"},   {"explosion 2", "balloon_pop_2.mp3"},
        {"explosion 3", "balloon_pop_3.mp3"},   {"deflate", "balloon_deflating_1.mp3"},
        {"deflate", "balloon_deflating_2.mp3"}, {"deflate", "balloon_deflating_3.mp3"},
    };
    // The first three rows of the table are explosions and the last three deflations, which the `r
    // >= 3` test below depends on. Adding or reordering rows means changing both the 6 and the 3.
    const int r = std::rand() % 6;
    engine::SkeletonAnimationNode* skeleton = balloon->getSkeleton();
    engine::TrackEntry* entry = skeleton->setAnimation(kPopTrack, kPops[r][0], false);
    audio()->playEffect(kPops[r][1]);
    if (r >= 3) {
        // Tilts the balloon by up to deflateTilt to either side: a random number of 0.75 gives
        // (1.5 - 1) * 10 = 5. A skeleton without a bone called "root" simply stays upright.
        if (engine::Bone* root = skeleton->findBone("root"))
            root->rotation = (2.0f * random01() - 1.0f) * deflateTilt;
        // Multiplies the balloon's own speed instead of replacing it, for example 0.7 * 0.8 =
        // 0.56. The ascent slows down too, as the time scale covers all tracks.
        skeleton->setTimeScale(skeleton->getTimeScale() * kDeflateSlowdown);
    }
    if (entry == nullptr) {
        balloon->removeSkeletonFromParentWithDelay();
        return;
    }
    skeleton->setTrackCompleteListener(
        entry, [balloon](engine::TrackEntry&, int) { balloon->removeSkeletonFromParentWithDelay(); });
}

void puzzlePageLayer::stopHappyMusic() {
    // Makes repeated calls harmless: once the tune is stopped the id is -1, so the applause is not
    // played again. It also means there is no applause when no tune was started.
    if (happyMusicId == -1) return;
    audio()->playEffect("applausi.mp3");
    audio()->stopEffect(happyMusicId);
    happyMusicId = -1;
    audio()->setBackgroundMusicVolume(kMusicVolume);
}

void puzzlePageLayer::startButtonPaintPulse() {
    // The flag lets the endless pulse start once; a second one would compete for the same scale,
    // and would take a half-swollen button as its resting size.
    if (paintPulseStarted || paintButton == nullptr) return;
    paintPulseStarted = true;
    const float x = paintButton->getScale();
    // Each round ends at 1.2 times the resting scale, and the first step of the next round brings
    // it back. In the first round that step changes nothing, so the first ding comes after 0.25 +
    // 8 + 0.2 = 8.45 seconds. The scales are computed from the stored `x`, so the button does not
    // grow from round to round.
    paintButton->runAction(engine::RepeatForever::create(
        engine::Sequence::create(sineOutScale(kPulseReturn, x), engine::DelayTime::create(kPulseRest),
                                 sineOutScale(kPulseStep, kPulseBig * x), playEffectStep("ding.mp3"),
                                 sineOutScale(kPulseStep, kPulseSmall * x),
                                 sineOutScale(kPulseStep, kPulseBig * x), playEffectStep("ding2.mp3"))));
}
