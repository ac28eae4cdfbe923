/** @file KORVA_PopButtons_test.cpp The pop-up chooser under real touches: opening in turn with its pops,
 * choosing, taps ignored while animating, the row's spacing, disabling, and folded choices that
 * let touches through. Faces and choices are solid pictures, so what shows is read as pixels. */
#include "KORVA/ui/KORVA_PopButtons.h"

#include "engine/scene/LayerColor.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using kit_test::Recorder;

const Color4B kWhite(255, 255, 255, 255);
const Color4B kFace1(255, 0, 0, 255);
const Color4B kFace2(0, 160, 0, 255);
const Color4B kPop1(0, 0, 255, 255);
const Color4B kPop2(255, 200, 0, 255);
const Color4B kDisabled(128, 128, 128, 255);
// The pixel reads below are worked out from these sizes. A choice sits 1.02 face heights from its
// neighbour, so the first is 40.8 above the face's centre and the second 81.6. From y = 80 that
// gives 120.8 and 161.6, read as rows 121 and 162.
constexpr float kFaceWidth = 60.0f;
constexpr float kFaceHeight = 40.0f;
const Vec2 kNodeOrigin(100.0f, 60.0f);
const Vec2 kFaceCentre(130.0f, 80.0f);  // the node's origin plus half a face

// Each test builds its own chooser, drives it with taps and stepped time, then reads back three
// things: what the recorder noted, which sounds were played, and which colour a pixel shows.
class PopButtonsTest : public kit_test::KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        m_recorder = Recorder::create();
        // The white layer lies at -1, behind nodes added at the default order, so a spot with
        // nothing drawn on it reads as kWhite. The tests rely on this to tell a folded choice from
        // a shown one.
        scene()->addChild(engine::LayerColor::create(kWhite), -1);
    }

    // Writes a solid picture of one face's size and returns its path, because the chooser is given
    // files rather than images. Calling it again with the same name writes the same file over, so
    // addChooser() may run several times in one test. A failed write is reported here but does not
    // stop the test.
    std::string picture(const std::string& name, const Color4B& color) {
        const std::string path = m_dir + "/" + name;
        EXPECT_TRUE(
            moonfable::test::solidImage(color, static_cast<int>(kFaceWidth), static_cast<int>(kFaceHeight))
                ->saveToFile(path));
        return path;
    }

    /// Two choices (tags 1 and 2) opening north, on the stage, with every selector recorded.
    KORVA_PopButtons* addChooser() {
        // Both choices share one disabled picture. The position is the face's lower-left corner,
        // which is why taps go to kFaceCentre, half a face further on.
        KORVA_PopButtons* node = KORVA_PopButtons::create();
        const std::string disabled = picture("disabled.png", kDisabled);
        node->addButton(picture("face1.png", kFace1), "", picture("pop1.png", kPop1), "", disabled, 1);
        node->addButton(picture("face2.png", kFace2), "", picture("pop2.png", kPop2), "", disabled, 2);
        node->setPosition(kNodeOrigin);
        node->setSelectorChangeActiveButton(m_recorder.get(), &Recorder::onChange);
        node->setSelectorMenuDisplayed(m_recorder.get(), &Recorder::onShown);
        node->setSelectorMenuHidden(m_recorder.get(), &Recorder::onHidden);
        scene()->addChild(node);
        return node;
    }
    /// Where choice `n` (from 1) of a north row sits on the screen with the default padding.
    static Vec2 northChoice(int n) { return kFaceCentre + Vec2(0.0f, n * 1.02f * kFaceHeight); }
    // The comparison counts as 1 or 0, so this is the number of pops since the sounds were last
    // cleared.
    int pops() const {
        int count = 0;
        for (const std::string& name : effectsPlayed()) count += name == KORVA_PopButtons::kSoundPop;
        return count;
    }
    // Brings the row to its open, resting state. The 0.6 s outlasts the whole opening, which the
    // first test sees finished after 0.55 s. Taps during the opening are ignored, so a shorter
    // wait would make the next tap do nothing. The records are cleared last, so that a test counts
    // what happens after the opening.
    void openAndSettle() {
        stage().tap(kFaceCentre);
        stepSeconds(0.6f);
        m_recorder->clear();
        clearSounds();
    }

    engine::RefPtr<Recorder> m_recorder;
};

TEST_F(PopButtonsTest, TheFaceOpensTheRowOneChoiceAfterAnotherWithAPopEach) {
    KORVA_PopButtons* node = addChooser();
    stage().step();
    EXPECT_EQ(stage().pixelAt(130, 80), kFace1) << "the first choice's face is current";
    EXPECT_EQ(stage().pixelAt(130, 121), kWhite) << "folded choices do not show";

    stage().tap(kFaceCentre);
    // Checked while the opening still runs: the row is reported as shown when it starts to open,
    // not once it has settled.
    EXPECT_EQ(m_recorder->count("shown"), 1);
    // The second face lies on top of the first; the touch must reach the current one all the same.
    EXPECT_EQ(m_recorder->lastSender(), node->getActiveFaces()[0].get());
    EXPECT_TRUE(node->getMenuVisible());
    EXPECT_TRUE(node->isAnitionRunning());
    // At 0.05 s the first choice has popped and the second has not. At 0.15 s both have, and at
    // 0.55 s both rest at full scale.
    stepSeconds(0.05f);
    EXPECT_EQ(pops(), 1);
    stepSeconds(0.1f);
    EXPECT_EQ(pops(), 2) << "the second choice follows 0.1 s later";
    stepSeconds(0.4f);
    EXPECT_FALSE(node->isAnitionRunning());
    for (const auto& choice : node->getPopButtons()) EXPECT_FLOAT_EQ(choice->getScaleX(), 1.0f);
    EXPECT_EQ(stage().pixelAt(130, 121), kPop1);
    EXPECT_EQ(stage().pixelAt(130, 162), kPop2);
    for (const std::string& name : effectsPlayed())
        EXPECT_EQ(name, "pop.mp3") << "the buttons' own sounds are off";
}

TEST_F(PopButtonsTest, TappingTheCurrentChoiceFoldsTheRowWithoutAChange) {
    KORVA_PopButtons* node = addChooser();
    openAndSettle();
    // The first choice is already the current one, so the row folds and reports hidden, but no
    // change.
    stage().tap(northChoice(1));
    EXPECT_EQ(m_recorder->count("change"), 0);
    EXPECT_EQ(m_recorder->count("hidden"), 1);
    EXPECT_FALSE(node->getMenuVisible());
    // The opening's two pops were cleared by openAndSettle(), so this one belongs to the folding.
    EXPECT_EQ(pops(), 1) << "folding pops once for the whole row";
    stepSeconds(0.3f);
    // A folded choice is both scaled to nothing and made invisible.
    for (const auto& choice : node->getPopButtons()) {
        EXPECT_FLOAT_EQ(choice->getScaleX(), 0.0f);
        EXPECT_FALSE(choice->isVisible());
    }
    EXPECT_EQ(node->getActiveButton(), node->getActiveFaces()[0].get());
    EXPECT_EQ(stage().pixelAt(130, 121), kWhite);
    EXPECT_EQ(stage().pixelAt(130, 80), kFace1);
}

TEST_F(PopButtonsTest, TappingAnotherChoiceCrossFadesTheFacesAndReportsTheNewOne) {
    KORVA_PopButtons* node = addChooser();
    openAndSettle();
    // Choice 2 is not current, so this tap changes the active face and folds the row as well. The
    // change is reported before the hiding, and getActiveButton() already gives the new face while
    // the pictures are still fading.
    stage().tap(northChoice(2));
    KORVA_Button* second = node->getActiveFaces()[1].get();
    EXPECT_EQ(m_recorder->count("change"), 1);
    EXPECT_EQ(m_recorder->order(), (std::vector<std::string>{"change", "hidden"}));
    EXPECT_EQ(node->getActiveButton(), second);
    // A quarter of a second falls inside the fade, so the opacity must lie strictly between its
    // two ends. At 0.55 s in all, the new face is opaque and the old one fully clear.
    stepSeconds(0.25f);
    EXPECT_GT(second->getOpacity(), 0);
    EXPECT_LT(second->getOpacity(), 255) << "still fading in";
    stepSeconds(0.3f);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(node->getActiveFaces()[0]->getOpacity(), 0);
    EXPECT_EQ(stage().pixelAt(130, 80), kFace2);

    m_recorder->clear();
    // The touch now reaches the second face. Together with the sender check in the first test,
    // this shows that the touched face follows the current choice, not the order in which the
    // faces were added.
    stage().tap(kFaceCentre);
    EXPECT_EQ(m_recorder->count("shown"), 1);
    EXPECT_EQ(m_recorder->lastSender(), second);
}

TEST_F(PopButtonsTest, TapsWhileTheRowIsStillPoppingOutDoNothing) {
    KORVA_PopButtons* node = addChooser();
    stage().tap(kFaceCentre);
    // Both choices have started by 0.15 s, but the row is still moving, so a second tap on the
    // face must not fold it.
    stepSeconds(0.15f);
    stage().tap(kFaceCentre);
    EXPECT_EQ(m_recorder->count("hidden"), 0);
    EXPECT_TRUE(node->getMenuVisible());
    // The first choice has settled, the second is still springing out.
    stepSeconds(0.2f);
    // An assertion that ends the test: with the row at rest, the next tap would rightly fold it
    // and the check after it would mean nothing.
    ASSERT_TRUE(node->isAnitionRunning());
    stage().tap(northChoice(1));
    EXPECT_EQ(m_recorder->count("hidden"), 0);
    stepSeconds(0.3f);
    EXPECT_TRUE(node->getMenuVisible());
    for (const auto& choice : node->getPopButtons()) EXPECT_FLOAT_EQ(choice->getScaleX(), 1.0f);
}

TEST_F(PopButtonsTest, ChoicesAreOneFaceExtentPlusThePaddingApart) {
    struct Case {
        KORVA_CardinalDirection direction;
        float padding;
        Vec2 step;  // from the face's centre to the first choice, and from each choice to the next
    };
    // The padding is a percentage of the face's extent along the row: 2 gives a factor of 1.02 and
    // 10 gives 1.1, so 40 high becomes a step of 44. East and west use the width, where 60 becomes
    // 61.2.
    const Case cases[] = {
        {directionNorth, 2.0f, Vec2(0.0f, 1.02f * kFaceHeight)},
        {directionSouth, 2.0f, Vec2(0.0f, -1.02f * kFaceHeight)},
        {directionEast, 2.0f, Vec2(1.02f * kFaceWidth, 0.0f)},
        {directionWest, 2.0f, Vec2(-1.02f * kFaceWidth, 0.0f)},
        {directionNorth, 10.0f, Vec2(0.0f, 1.1f * kFaceHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", padding " << c.padding);
        KORVA_PopButtons* node = addChooser();
        EXPECT_FLOAT_EQ(node->getPadding(), KORVA_PopButtons::kDefaultPadding);
        // At half scale a step of 40.8 measures 20.4 on screen, hence the factor 0.5 in the
        // checks.
        node->setScale(0.5f);  // as a page shrinks it: the spacing follows on screen
        node->setDirection(c.direction);
        // No time is stepped before measuring: a new direction or padding must move the choices at
        // once, even while they are folded.
        node->setPadding(c.padding);
        const Vec2 centre = node->getActiveButton()->convertToWorldSpaceAR(Vec2::zero());
        Vec2 previous = centre;
        for (const auto& choice : node->getPopButtons()) {
            const Vec2 at = node->convertToWorldSpace(choice->getPosition());
            EXPECT_NEAR(at.x - previous.x, 0.5f * c.step.x, 1e-3f);
            EXPECT_NEAR(at.y - previous.y, 0.5f * c.step.y, 1e-3f);
            // Measuring from the previous choice checks every gap by itself, not just the distance
            // from the face.
            previous = at;
        }
        // Takes the chooser away before the next case adds its own at the same place.
        scene()->removeChild(node);
    }
}

TEST_F(PopButtonsTest, ADisabledChooserShowsItsDisabledFaceAndSwallowsTheTap) {
    auto* below = KORVA_Button::create(picture("below.png", kPop2));
    below->setPosition(kFaceCentre);
    below->setSelectorPressed(m_recorder.get(), &Recorder::onPressed);
    // Added before the chooser and at the same spot, so it lies underneath and would be pressed by
    // any tap the chooser let through.
    scene()->addChild(below);
    KORVA_PopButtons* node = addChooser();
    node->setEnabled(false);
    stage().step();
    EXPECT_EQ(stage().pixelAt(130, 80), kDisabled);

    stage().tap(kFaceCentre);
    // Gives a wrongly started opening time to show itself before the checks that nothing happened.
    stepSeconds(0.5f);
    EXPECT_FALSE(node->getMenuVisible());
    EXPECT_EQ(m_recorder->count("shown"), 0);
    EXPECT_EQ(m_recorder->count("pressed"), 0) << "the tap does not fall through to what lies below";
    EXPECT_TRUE(effectsPlayed().empty());

    node->setEnabled(true);
    stage().step();
    EXPECT_EQ(stage().pixelAt(130, 80), kFace1);
    stage().tap(kFaceCentre);
    EXPECT_TRUE(node->getMenuVisible());
}

TEST_F(PopButtonsTest, FoldedChoicesLetTouchesReachWhatLiesBelow) {
    auto* below = KORVA_Button::create(picture("below.png", kPop2));
    // Placed where the first choice would be if the row were open. The row stays folded here, so
    // the tap belongs to this button.
    below->setPosition(northChoice(1));
    below->setSelectorPressed(m_recorder.get(), &Recorder::onPressed);
    scene()->addChild(below);
    addChooser();
    stage().tap(northChoice(1));
    EXPECT_EQ(m_recorder->count("pressed"), 1);
    EXPECT_EQ(m_recorder->count("change") + m_recorder->count("hidden"), 0);
}

TEST_F(PopButtonsTest, RemovingTheCurrentChoiceMakesTheNextOneCurrent) {
    KORVA_PopButtons* node = addChooser();
    // The argument is the tag given to addButton(), not an index. Tag 2 therefore still finds its
    // choice after tag 1 has gone.
    node->removeButton(1);
    EXPECT_EQ(node->getButton(1), nullptr);
    ASSERT_NE(node->getButton(2), nullptr);
    // Must hold before element 0 is read below.
    ASSERT_EQ(node->getActiveFaces().size(), 1u);
    EXPECT_EQ(node->getActiveButton(), node->getActiveFaces()[0].get());
    stage().step();
    EXPECT_EQ(stage().pixelAt(130, 80), kFace2);
    openAndSettle();
    EXPECT_EQ(stage().pixelAt(130, 121), kPop2) << "the remaining choice moved up to the first place";
}

}  // namespace
