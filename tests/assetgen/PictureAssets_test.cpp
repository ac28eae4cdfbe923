/** @file PictureAssets_test.cpp Checks the generated pictures: pieces, layout files and colouring outlines. */
#include "AssetCheck.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

using namespace assetcheck;

namespace {

/// Pictures are numbered from 0 without gaps; every number the menu offers has its files.
int pictureCount() {
  int n = 0;
  while (std::filesystem::exists(asset(std::to_string(n) + ".png"))) ++n;
  return n;
}

struct Layout {
  std::vector<std::pair<double, double>> pieces;
  double originX = 0, originY = 0;
};

Layout readLayout(int n) {
  Layout l;
  pugi::xml_document doc;
  doc.load_file(asset(std::to_string(n) + "-ipad-normal.xml").c_str());
  const auto pieces = doc.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer");
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    l.pieces.push_back({pieces[i].node().text().as_double(), pieces[i + 1].node().text().as_double()});
  }
  const auto origin = doc.select_nodes("plist[@version='1.0']/dict/dict/integer");
  for (size_t i = 0; i + 1 < origin.size(); i += 2) {
    l.originX = origin[i].node().text().as_double();
    l.originY = origin[i + 1].node().text().as_double();
  }
  return l;
}

/// Labels every non-line pixel by 4-way region; also reports which regions reach the border.
struct Regions {
  std::vector<int> label;
  std::vector<bool> touchesBorder{false};
  std::vector<int> size{0};
};

Regions labelRegions(const Rgba& img) {
  Regions r;
  r.label.assign(static_cast<size_t>(img.w) * img.h, 0);
  std::vector<int> stack;
  for (int start = 0; start < img.w * img.h; ++start) {
    if (r.label[start] || isLine(img.at(start % img.w, start / img.w))) continue;
    const int id = static_cast<int>(r.size.size());
    r.size.push_back(0);
    r.touchesBorder.push_back(false);
    stack.push_back(start);
    r.label[start] = id;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % img.w, y = i / img.w;
      ++r.size[id];
      if (x == 0 || y == 0 || x == img.w - 1 || y == img.h - 1) r.touchesBorder[id] = true;
      const int nb[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
      for (const auto& q : nb) {
        if (q[0] < 0 || q[1] < 0 || q[0] >= img.w || q[1] >= img.h) continue;
        const int j = q[1] * img.w + q[0];
        if (r.label[j] || isLine(img.at(q[0], q[1]))) continue;
        r.label[j] = id;
        stack.push_back(j);
      }
    }
  }
  return r;
}

}  // namespace

TEST(PictureAssets, PicturesAreNumberedFromZeroWithEveryFile) {
  const int count = pictureCount();
  ASSERT_GE(count, 8);
  for (int n = 0; n < count; ++n) {
    for (const std::string& name : {std::to_string(n) + "_dc.png", std::to_string(n) + "-ipad-normal.xml", "btn" + std::to_string(n) + ".png"}) {
      EXPECT_TRUE(std::filesystem::exists(asset(name))) << name;
    }
  }
}

TEST(PictureAssets, LayoutListsOnePieceOriginPerPieceImage) {
  for (int n = 0; n < pictureCount(); ++n) {
    const Layout l = readLayout(n);
    int images = 0;
    while (std::filesystem::exists(asset(std::to_string(n) + "_" + std::to_string(images + 1) + ".png"))) ++images;
    EXPECT_EQ(static_cast<int>(l.pieces.size()), images) << "picture " << n;
    EXPECT_GE(images, 12);
    EXPECT_LE(images, 20);
  }
}

TEST(PictureAssets, LayoutHasScalesForEveryScreenShape) {
  for (int n = 0; n < pictureCount(); ++n) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(asset(std::to_string(n) + "-ipad-normal.xml").c_str()));
    const pugi::xml_node top = doc.child("plist").child("dict");
    for (const char* part : {"puzzle", "paint"}) {
      for (const char* key : {"scala_4_3", "scala_16_10", "scala_16_9"}) {
        const double s = top.child(part).child(key).text().as_double();
        EXPECT_GT(s, 0.5) << n << " " << part << "/" << key;
        EXPECT_LE(s, 1.0) << n << " " << part << "/" << key;
      }
    }
  }
}

// Pieces composed over each other at their origins must give the base picture back; only where
// two anti-aliased cut edges meet may a pixel differ noticeably.
TEST(PictureAssets, PiecesAtTheirOriginsRecomposeTheBaseImage) {
  for (int n = 0; n < pictureCount(); ++n) {
    const Rgba base = decode(asset(std::to_string(n) + ".png"));
    const Layout l = readLayout(n);
    ASSERT_GT(base.w, 0);
    std::vector<float> out(static_cast<size_t>(base.w) * base.h * 4, 0.0f);  // premultiplied
    std::vector<uint8_t> partial(static_cast<size_t>(base.w) * base.h, 0);
    for (size_t k = 0; k < l.pieces.size(); ++k) {
      const Rgba piece = decode(asset(std::to_string(n) + "_" + std::to_string(k + 1) + ".png"));
      const int ox = static_cast<int>(l.pieces[k].first - l.originX), oy = static_cast<int>(l.pieces[k].second - l.originY);
      ASSERT_LE(ox + piece.w, base.w);
      ASSERT_LE(oy + piece.h, base.h);
      for (int y = 0; y < piece.h; ++y) {
        for (int x = 0; x < piece.w; ++x) {
          const uint8_t* p = piece.at(x, y);
          if (p[3] == 0) continue;
          const size_t i = static_cast<size_t>(oy + y) * base.w + (ox + x);
          const float a = p[3] / 255.0f;
          if (p[3] < 255) partial[i] = 1;
          for (int c = 0; c < 3; ++c) out[i * 4 + c] = p[c] * a + out[i * 4 + c] * (1 - a);
          out[i * 4 + 3] = a + out[i * 4 + 3] * (1 - a);
        }
      }
    }
    int bad = 0, cut = 0;
    for (size_t i = 0; i < partial.size(); ++i) {
      const float a = out[i * 4 + 3];
      const float diff = std::fabs(a * 255 - base.px[i * 4 + 3]) +
                         (a > 0 ? std::fabs(out[i * 4] / a - base.px[i * 4]) : 0.0f);
      if (partial[i]) {
        ++cut;
        if (a < 0.4f) ++bad;  // a cut line may lighten, never open a hole
      } else if (diff > 3.0f) {
        ++bad;
      }
    }
    EXPECT_EQ(bad, 0) << "picture " << n;
    EXPECT_LT(cut, static_cast<int>(partial.size() / 20)) << "cut lines are thin";
  }
}

// Each shape a child would colour was recorded by the generator as a seed point inside it. A fill
// from there must stay inside (never reach the border), and the outline must keep the region
// count within what the colouring page can cache.
TEST(PictureAssets, OutlineRegionsAreClosedAndFewEnough) {
  for (int n = 0; n < pictureCount(); ++n) {
    const Rgba lines = decode(asset(std::to_string(n) + "_dc.png"));
    ASSERT_GT(lines.w, 0);
    const Regions r = labelRegions(lines);
    std::istringstream seeds(readText(checkFile(std::to_string(n) + "_dc_seeds.txt")));
    int x, y, found = 0;
    while (seeds >> x >> y) {
      const int id = r.label[static_cast<size_t>(y) * lines.w + x];
      ASSERT_NE(id, 0) << "seed on a line in picture " << n;
      EXPECT_FALSE(r.touchesBorder[id]) << "picture " << n << ": region at " << x << "," << y << " leaks to the border";
      ++found;
    }
    EXPECT_GE(found, 10) << "picture " << n;
    const int regions = static_cast<int>(r.size.size()) - 1;
    EXPECT_LT(regions, 99) << "picture " << n;
    for (size_t id = 1; id < r.size.size(); ++id) {
      if (!r.touchesBorder[id]) {
        EXPECT_GE(r.size[id], 100) << "picture " << n << " has a region too small to touch";
      }
    }
    // Everything that is not line is transparent.
    for (size_t i = 0; i < lines.px.size(); i += 4) {
      if (lines.px[i + 3] == 0) continue;
      ASSERT_LE(lines.px[i], 10) << "picture " << n;
    }
  }
}
