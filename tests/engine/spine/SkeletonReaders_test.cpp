/** @file SkeletonReaders_test.cpp JSON and binary readers: the same model, and refusal of bad files. */
#include <gtest/gtest.h>

#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"
#include "tests/engine/spine/SpineFixtures.h"

using namespace engine;

namespace {

// Each call parses the file again and hands ownership to the caller. A failed read comes back as
// null, so tests assert on the result before using it.
std::unique_ptr<SkeletonData> loadRig() {
    return SkeletonJson::readFile(spineFixture("rig.json"));
}

}  // namespace

TEST(SkeletonJson, ReadsBonesSlotsAndEveryAttachmentKind) {
    const auto data = loadRig();
    ASSERT_NE(data, nullptr);
    // The counts are asserted, not just expected, because the indexing that follows would run past
    // the end of a shorter vector.
    ASSERT_EQ(data->bones.size(), 4u);
    // A parent is stored as an index into the same bones vector, not as a name or a pointer.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->bones[2].transformMode, TransformMode::OnlyTranslation);
    EXPECT_EQ(data->bones[3].transformMode, TransformMode::NoScale);
    EXPECT_FLOAT_EQ(data->bones[3].scaleX, 2.0f);
    ASSERT_EQ(data->slots.size(), 5u);
    EXPECT_EQ(data->slots[1].blendMode, BlendMode::Additive);
    EXPECT_EQ(data->slots[2].blendMode, BlendMode::Multiply);
    EXPECT_EQ(data->slots[3].blendMode, BlendMode::Screen);
    // The colour byte 128 is kept as the fraction 128/255 ≈ 0.502, which is why the comparison
    // allows a small error.
    EXPECT_NEAR(data->slots[1].color.a, 128.0f / 255.0f, 1e-6);
    ASSERT_NE(data->defaultSkin(), nullptr);
    const Skin& skin = *data->defaultSkin();
    const Attachment* blue = skin.find(0, "blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->color, Color4F(0, 1, 0, 1));
    const Attachment* weighted = skin.find(2, "skin");
    ASSERT_NE(weighted, nullptr);
    EXPECT_TRUE(weighted->isWeighted());
    // The list runs vertex by vertex: a count of bones, then that many bone indices. Here it reads
    // as 1 bone (0), then 2 bones (0 and 1), then 1 bone (1). That makes four influences for three
    // vertices, and with an x and a y for each the deform length is 8.
    EXPECT_EQ(weighted->bones, (std::vector<int>{1, 0, 2, 0, 1, 1, 1}));
    EXPECT_EQ(weighted->deformLength(), 8);
    EXPECT_EQ(skin.find(3, "hit")->type, AttachmentType::BoundingBox);
    EXPECT_EQ(skin.find(4, "tip")->type, AttachmentType::Point);
    EXPECT_EQ(skin.find(4, "clip"), nullptr);  // clipping is not drawn, so not kept
    ASSERT_NE(data->findAnimation("turn"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("tint")->duration, 2.0f);
    EXPECT_EQ(data->findAnimation("nothing"), nullptr);
}

TEST(SkeletonJson, OlderObjectKeyedSkinsGiveTheSameData) {
    // Here "skins" is an object keyed by skin name, then slot name, then attachment name. The
    // lookup below still goes by slot index, so "s" has to be resolved to 0 while reading.
    const auto data = SkeletonJson::read(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
        "skins":{"default":{"s":{"a":{"width":2,"height":3}}}},
        "animations":{"x":{"bones":{"root":{"rotate":[{"time":0,"angle":1,"curve":[0.1,0.2,0.3,0.4]},{"time":1,"angle":2}]}}}}})");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->defaultSkin(), nullptr);
    EXPECT_EQ(data->defaultSkin()->find(0, "a")->height, 3.0f);
    // The four numbers of the "curve" array belong to the key they are written on, and they shape
    // the stretch from that key to the next.
    const Curve& curve = data->animations[0].timelines[0].frames[0].curve;
    EXPECT_EQ(curve, (Curve{CurveType::Bezier, 0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(SkeletonJson, RefusesMalformedSkeletons) {
    // A valid root bone opens most of the later cases, so that their refusal comes from the part
    // that follows it.
    const std::string kBones = R"("bones":[{"name":"root"}])";
    // Beyond wrong JSON shapes, the cases cover unknown parents and bones, a repeated bone name
    // and unknown enum words. The numeric ones go just out of range: triangle index 9 with three
    // vertices, bone 7 with one bone, and a deform of 3 values from offset 4, which ends at 7 in a
    // mesh of 6. The last two kinds are key times running backwards from 1 to 0.5 and a draw order
    // offset of 5 with a single slot.
    const std::string kCases[] = {
        "",
        "[]",
        "{\"bones\": 3}",
        R"({"bones":[{"name":"root"},{"name":"a","parent":"nobody"}]})",
        R"({"bones":[{"name":"root"},{"name":"root","parent":"root"}]})",
        R"({"bones":[{"name":"root","transform":"sideways"}]})",
        "{" + kBones + R"(,"slots":[{"name":"s","bone":"ghost"}]})",
        "{" + kBones + R"(,"slots":[{"name":"s","bone":"root","color":"zz"}]})",
        "{" + kBones + R"(,"slots":[{"name":"s","bone":"root","blend":"burn"}]})",
        "{" + kBones +
            R"(,"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,9],"vertices":[0,0,1,0,1,1]}}}}})",
        "{" + kBones +
            R"(,"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1,7,0,0,1]}}}}})",
        "{" + kBones +
            R"(,"slots":[{"name":"s","bone":"root"}],"skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,1,0,1,1]}}}},"animations":{"a":{"deform":{"default":{"s":{"m":[{"time":0,"offset":4,"vertices":[1,2,3]}]}}}}}})",
        "{" + kBones + R"(,"animations":{"a":{"bones":{"root":{"rotate":[{"time":1},{"time":0.5}]}}}}})",
        "{" + kBones + R"(,"animations":{"a":{"bones":{"root":{"spin":[{"time":1}]}}}}})",
        "{" + kBones +
            R"(,"slots":[{"name":"s","bone":"root"}],"animations":{"a":{"drawOrder":[{"offsets":[{"slot":"s","offset":5}]}]}}})",
    };
    for (const std::string& text : kCases) EXPECT_EQ(SkeletonJson::read(text), nullptr) << text;
    const std::string full = readText(spineFixture("rig.json"));
    // The cuts fall after the first byte, inside the content and near the very end. Dropping two
    // bytes removes the closing brace even when a newline follows it.
    for (size_t cut : {size_t{1}, full.size() / 3, full.size() / 2, full.size() - 2})
        EXPECT_EQ(SkeletonJson::read(full.substr(0, cut)), nullptr) << cut;
    EXPECT_EQ(SkeletonJson::readFile(spineFixture("missing.json")), nullptr);
}

TEST(SkeletonBinary, WrittenFromJsonReadsBackToEqualData) {
    const auto fromJson = loadRig();
    ASSERT_NE(fromJson, nullptr);
    const std::vector<uint8_t> bytes = SkeletonBinary::write(*fromJson);
    const auto fromBinary = SkeletonBinary::read(bytes.data(), bytes.size());
    ASSERT_NE(fromBinary, nullptr);
    EXPECT_TRUE(*fromBinary == *fromJson);
    // Equality alone would also hold for two models that had both lost their animations, so the
    // count is checked as well.
    EXPECT_EQ(fromBinary->animations.size(), 3u);
}

TEST(SkeletonBinary, EveryTruncationAndCorruptionIsRefusedWithoutACrash) {
    const auto data = loadRig();
    ASSERT_NE(data, nullptr);
    const std::vector<uint8_t> bytes = SkeletonBinary::write(*data);
    // The loop stops one short of the full size, because the whole buffer is the valid file. Even
    // a single missing last byte has to be noticed.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_EQ(SkeletonBinary::read(bytes.data(), cut), nullptr) << cut;
    // Flipped bytes may still form a valid file; what matters is that none of them crashes.
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A fresh copy for each round keeps the damage to one byte at a time. Inverting all eight
        // bits turns a small count such as 3 into 252, which tests the bounds checks on lengths.
        // The result is dropped on purpose, since null and a model are both acceptable.
        std::vector<uint8_t> broken = bytes;
        broken[i] ^= 0xff;
        SkeletonBinary::read(broken.data(), broken.size());
    }
    EXPECT_EQ(SkeletonBinary::readFile(spineFixture("missing.skel")), nullptr);
}
