/** @file Skeleton_test.cpp Posing: world transforms, timelines and attachment geometry. */
#include "engine/spine/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonJson.h"
#include "tests/engine/spine/SpineFixtures.h"

using namespace engine;

namespace {

class RigTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers without checking them.
    void SetUp() override {
        m_data = SkeletonJson::readFile(spineFixture("rig.json"));
        ASSERT_NE(m_data, nullptr);
        m_skeleton = std::make_unique<Skeleton>(*m_data);
    }
    // The reset comes first so that nothing from an earlier pose stays in values this animation
    // has no keys for. The timelines then write local values, and the world transforms are worked
    // out from those last; without that step, world positions would still be the old ones. The
    // name must exist in the rig, as the lookup result is used directly.
    void pose(const char* animation, float time) {
        m_skeleton->setToSetupPose();
        m_data->findAnimation(animation)->apply(*m_skeleton, time, false);
        m_skeleton->updateWorldTransform();
    }
    static void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
    }
    // Members are destroyed in reverse order, so the skeleton goes before the data it was built
    // from. Keep this order.
    std::unique_ptr<SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
};

}  // namespace

TEST_F(RigTest, RotateKeysTurnTheBoneAndItsChildren) {
    // At 0.5 the shear timeline also turns the arm's x axis by 5°.
    struct Case {
        float time;
        float degrees;
        float shear;
    };
    // The case at 3 seconds lies past the last key: with looping off the arm holds 90° and does
    // not wrap round to an earlier angle.
    for (const Case c : {Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 45.0f, 5.0f}, Case{1.0f, 90.0f, 0.0f},
                         Case{3.0f, 90.0f, 0.0f}}) {
        pose("turn", c.time);
        const Bone& arm = *m_skeleton->findBone("arm");
        const Bone& hand = *m_skeleton->findBone("hand");
        EXPECT_NEAR(arm.rotation, c.degrees, 1e-3) << c.time;
        const float axis = c.degrees + c.shear;
        EXPECT_NEAR(arm.getWorldRotationX(), axis, 1e-3) << c.time;
        // The hand rides 20 along the arm (times its scale) but keeps its own rotation.
        const float along = 20.0f * arm.scaleX;
        // At 0.5 the arm's scale is 1.5 and its axis stands at 45° + 5° = 50°, so the hand is 30
        // away from it, at an offset of about (19.3, 23.0).
        EXPECT_NEAR(hand.worldX, arm.worldX + along * std::cos(degreesToRadians(axis)), 1e-3) << c.time;
        EXPECT_NEAR(hand.worldY, arm.worldY + along * std::sin(degreesToRadians(axis)), 1e-3) << c.time;
        EXPECT_NEAR(hand.getWorldRotationX(), 0.0f, 1e-3) << c.time;
    }
}

TEST_F(RigTest, CurvesShapeTheMotionBetweenKeys) {
    pose("turn", 0.4f);  // stepped translate holds its first key until 0.5
    EXPECT_FLOAT_EQ(m_skeleton->findBone("arm")->x, 10.0f);
    pose("turn", 0.5f);
    EXPECT_FLOAT_EQ(m_skeleton->findBone("arm")->x, 14.0f);
    pose("turn", 0.5f);  // symmetric Bézier passes through the middle at the middle
    EXPECT_NEAR(m_skeleton->findBone("arm")->scaleX, 1.5f, 1e-3);
    pose("turn", 0.25f);
    // The scale runs from 1 to 2, so a straight line would give 1.25 at a quarter of the time. A
    // smaller value shows that the curve is applied.
    EXPECT_LT(m_skeleton->findBone("arm")->scaleX, 1.25f);  // eases in
    pose("turn", 0.1f);                                     // before the shear's first key: setup shear
    EXPECT_FLOAT_EQ(m_skeleton->findBone("arm")->shearX, 0.0f);
    pose("turn", 0.5f);
    EXPECT_NEAR(m_skeleton->findBone("arm")->shearX, 5.0f, 1e-3);
}

TEST_F(RigTest, SlotTimelinesTintAndSwapAttachments) {
    pose("tint", 1.0f);
    // The reference stays good through the later poses, because pose() changes the same skeleton
    // in place. Each call therefore shows through it.
    const Slot& body = *m_skeleton->findSlot("body");
    EXPECT_NEAR(body.color.r, 0.5f, 1e-5);
    EXPECT_NEAR(body.color.a, 0.5f, 1e-5);
    EXPECT_EQ(body.attachment->name, "blue");
    pose("tint", 0.25f);
    // Attachment names cannot be blended, so the slot holds one until the next key: "red" at 0.25,
    // "blue" at 1.0 and nothing at 1.75.
    EXPECT_EQ(body.attachment->name, "red");
    pose("tint", 1.75f);
    EXPECT_EQ(body.attachment, nullptr);
}

TEST_F(RigTest, DeformAndDrawOrderKeys) {
    pose("wobble", 0.5f);
    const Slot& sheet = *m_skeleton->findSlot("sheet");
    // Eight floats are an x and y offset for each of four vertices, so index 4 is the x of vertex
    // 2 and index 7 the y of vertex 3.
    ASSERT_EQ(sheet.deform.size(), 8u);
    EXPECT_FLOAT_EQ(sheet.deform[4], 2.0f);
    EXPECT_FLOAT_EQ(sheet.deform[7], 2.0f);
    // The list holds slot indices in the order they are drawn. Slot 0 has moved two places later,
    // and slots 1 and 2 have closed up in front of it.
    EXPECT_EQ(m_skeleton->getDrawOrder(), (std::vector<int>{1, 2, 0, 3, 4}));
    std::vector<float> world;
    // The return value counts vertices, not floats: 4 here for the 8 numbers in the vector.
    ASSERT_EQ(m_skeleton->computeWorldVertices(sheet, world), 4);
    EXPECT_NEAR(world[4], 10.0f + 8.0f + 2.0f, 1e-4);  // arm at x 10, vertex 8, offset 2
    EXPECT_NEAR(world[5], 8.0f + 2.0f, 1e-4);
    pose("wobble", 1.5f);
    EXPECT_EQ(m_skeleton->getDrawOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(RigTest, WorldVerticesOfEveryAttachmentKind) {
    std::vector<float> v;
    // Weighted mesh: vertex 1 is half (10,0) on root and half (0,0) on the arm at (10,0).
    ASSERT_EQ(m_skeleton->computeWorldVertices(*m_skeleton->findSlot("skin"), v), 3);
    EXPECT_NEAR(v[2], 10.0f, 1e-4);
    // Vertex 2 hangs on the arm alone. At (5, 5) from an unturned arm at (10, 0) it ends up at
    // (15, 5).
    EXPECT_NEAR(v[4], 15.0f, 1e-4);
    EXPECT_NEAR(v[5], 5.0f, 1e-4);
    ASSERT_EQ(m_skeleton->computeWorldVertices(*m_skeleton->findSlot("hit"), v), 3);
    expectNear(v, {0, 0, 10, 0, 0, 10});
    ASSERT_EQ(m_skeleton->computeWorldVertices(*m_skeleton->findSlot("tip"), v), 1);
    EXPECT_NEAR(v[0], 31.0f, 1e-4);
    // Region: 16×16 centred on the root, corners counter-clockwise from bottom-left.
    ASSERT_EQ(m_skeleton->computeWorldVertices(*m_skeleton->findSlot("body"), v), 4);
    expectNear(v, {-8, -8, 8, -8, 8, 8, -8, 8});
}

TEST_F(RigTest, StrippedWhitespaceShrinksTheRegionQuad) {
    const auto atlas = Atlas::createFromFile(spineFixture("rig.atlas"));
    ASSERT_NE(atlas, nullptr);
    // The atlas must be bound before the vertices are computed, as the stripped margins come from
    // it.
    ASSERT_TRUE(m_data->bindAtlas(*atlas));
    ASSERT_TRUE(m_skeleton->setAttachment("body", "blue"));
    std::vector<float> v;
    m_skeleton->computeWorldVertices(*m_skeleton->findSlot("body"), v);
    // 16×16 at half x scale, turned 90°, from a 20×18 original with 2 left and 1 bottom stripped.
    const float left = -4.0f + 2.0f * 0.4f, bottom = -8.0f + 1.0f * (16.0f / 18.0f);
    // The quad is 8 wide, so one original pixel is 8/20 = 0.4 across, and left is -4 + 0.8 = -3.2.
    // One pixel up is 16/18, which makes bottom about -7.11. Turning by 90° maps (x, y) to (-y,
    // x), and with the offset of 4 the first corner is at about (11.11, -3.2).
    EXPECT_NEAR(v[0], 4.0f - bottom, 1e-4);
    EXPECT_NEAR(v[1], left, 1e-4);
}

TEST_F(RigTest, FindsBonesSlotsSkinsAndBounds) {
    EXPECT_EQ(m_skeleton->findBone("ghost"), nullptr);
    EXPECT_EQ(m_skeleton->findSlot("ghost"), nullptr);
    EXPECT_FALSE(m_skeleton->setAttachment("body", "ghost"));
    EXPECT_FALSE(m_skeleton->setSkin("ghost"));
    ASSERT_TRUE(m_skeleton->setSkin("alt"));
    // The slots are reset after the skin change so that they take their setup attachments through
    // the new skin.
    m_skeleton->setSlotsToSetupPose();
    EXPECT_EQ(m_skeleton->findSlot("body")->attachment->width, 8.0f);  // the skin's before the default
    EXPECT_EQ(m_skeleton->getAttachment(1, "sheet")->type, AttachmentType::Mesh);  // falls back
    const Rect bounds = m_skeleton->getBounds();
    // The 8-wide body centred on the root gives -4 on the left, and the sheet's vertex at 10 + 8
    // gives 18 on the right. The "tip" point at x = 31 does not widen the box.
    EXPECT_FLOAT_EQ(bounds.getMinX(), -4.0f);
    EXPECT_FLOAT_EQ(bounds.getMaxX(), 18.0f);
    EXPECT_FLOAT_EQ(bounds.getMinY(), -8.0f);
}
