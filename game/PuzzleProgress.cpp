/** @file PuzzleProgress.cpp */
#include "game/PuzzleProgress.h"

#include <algorithm>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/scene/Sprite.h"

namespace {
/// Badge height as a share of the button's own height: its stars read from across the menu.
constexpr float kBadgeHeight = 0.24f;
/// The row of badges keeps within this share of the button's width, smaller badges when all show.
constexpr float kRowMostWidth = 0.94f;
constexpr float kBadgeGap = 0.06f;  ///< between two badges, of a badge's height
/// Where the row's centre sits, as shares of the button's size: on its bottom frame.
constexpr float kRowX = 0.5f;
constexpr float kRowY = 0.08f;
constexpr int kStarsZOrder = 3;  ///< above the picture and any label

int32_t bitOf(KORVA_PuzzleSize size) {
    return 1 << puzzle_sizes::indexOf(size);
}

void flush() {
    KORVA_UserDefault::sharedUserDefault()->flush();
}
}  // namespace

KORVA_PuzzleSize PuzzleProgress::chosenSize() {
    return puzzle_sizes::fromIndex(settings_keys::readSetting(settings_keys::kPuzzleSize));
}

void PuzzleProgress::chooseSize(KORVA_PuzzleSize size) {
    settings_keys::writeSetting(settings_keys::kPuzzleSize, puzzle_sizes::indexOf(size));
    flush();
}

bool PuzzleProgress::isCompleted(int picture, KORVA_PuzzleSize size) {
    return (settings_keys::readPuzzleStars(picture) & bitOf(size)) != 0;
}

int PuzzleProgress::completedCount(int picture) {
    int count = 0;
    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) count += isCompleted(picture, size) ? 1 : 0;
    return count;
}

void PuzzleProgress::markCompleted(int picture, KORVA_PuzzleSize size) {
    settings_keys::writePuzzleStars(picture, settings_keys::readPuzzleStars(picture) | bitOf(size));
    flush();
}

void PuzzleProgress::clear(const std::vector<int>& pictures) {
    for (const int picture : pictures) {
        settings_keys::writePuzzleStars(picture, settings_keys::kPuzzleStarsDefault);
        for (const KORVA_PuzzleSize size : puzzle_sizes::kAll)
            settings_keys::writePuzzlePlaced(picture, puzzle_sizes::indexOf(size), "");
    }
    flush();
}

std::vector<bool> PuzzleProgress::placedPieces(int picture, KORVA_PuzzleSize size, size_t pieceCount) {
    const std::string record = settings_keys::readPuzzlePlaced(picture, puzzle_sizes::indexOf(size));
    std::vector<bool> placed;
    if (record.size() != pieceCount) return placed;
    for (const char flag : record) {
        if (flag != '0' && flag != '1') return {};
        placed.push_back(flag == '1');
    }
    const bool none = std::none_of(placed.begin(), placed.end(), [](bool p) { return p; });
    const bool all = std::all_of(placed.begin(), placed.end(), [](bool p) { return p; });
    if (none || all) return {};
    return placed;
}

void PuzzleProgress::keepPlaced(int picture, KORVA_PuzzleSize size, const std::vector<bool>& placed) {
    std::string record;
    for (const bool each : placed) record += each ? '1' : '0';
    if (record.find('1') == std::string::npos) record.clear();
    settings_keys::writePuzzlePlaced(picture, puzzle_sizes::indexOf(size), record);
    flush();
}

void PuzzleProgress::forgetPlaced(int picture, KORVA_PuzzleSize size) {
    settings_keys::writePuzzlePlaced(picture, puzzle_sizes::indexOf(size), "");
    flush();
}

void PuzzleProgress::decoratePictureButton(KORVA_Button* button, int picture) {
    if (button == nullptr) return;
    if (engine::Node* old = button->getChildByTag(kStarsTag)) button->removeChild(old, true);
    // One badge per completed size, each with that size card's stars: three gold stars after the
    // three-star size, as the card shows, and never a lone star a parent reads as "only one".
    std::vector<engine::Sprite*> badges;
    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        if (!isCompleted(picture, size)) continue;
        engine::Sprite* badge = engine::Sprite::create(puzzle_sizes::completedBadgeFile(size));
        if (badge == nullptr) return;
        badges.push_back(badge);
    }
    if (badges.empty()) return;
    const engine::Size face = button->getContentSize();
    float height = face.height * kBadgeHeight;
    const auto rowWidth = [&badges](float h) {
        float width = h * kBadgeGap * static_cast<float>(badges.size() - 1);
        for (const engine::Sprite* b : badges)
            width += b->getContentSize().width * h / b->getContentSize().height;
        return width;
    };
    if (rowWidth(height) > face.width * kRowMostWidth)
        height *= face.width * kRowMostWidth / rowWidth(height);
    engine::Node* row = engine::Node::create();
    row->setPosition(face.width * kRowX, face.height * kRowY);
    float left = -rowWidth(height) * 0.5f;
    for (engine::Sprite* badge : badges) {
        const float scale = height / badge->getContentSize().height;
        const float width = badge->getContentSize().width * scale;
        badge->setScale(scale);
        badge->setPosition(left + width * 0.5f, 0.0f);
        left += width + height * kBadgeGap;
        row->addChild(badge);
    }
    button->addChild(row, kStarsZOrder, kStarsTag);
}
