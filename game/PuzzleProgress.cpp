/** @file PuzzleProgress.cpp */
#include "game/PuzzleProgress.h"

#include <algorithm>
#include <string>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/scene/Sprite.h"

namespace {
/// Star height as a share of the button's own height: readable from across the menu, small
/// enough that three leave the picture visible.
constexpr float kStarHeight = 0.26f;
constexpr float kStarOverlap = 0.1f;  ///< neighbouring stars overlap by this share of a star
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
    const int stars = completedCount(picture);
    if (stars == 0) return;
    const engine::Size size = button->getContentSize();
    engine::Node* row = engine::Node::create();
    row->setPosition(size.width * kRowX, size.height * kRowY);
    const float height = size.height * kStarHeight;
    const float step = height * (1.0f - kStarOverlap);
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::create(puzzle_sizes::kCompletedStarFile);
        if (star == nullptr) return;
        star->setScale(height / star->getContentSize().height);
        star->setPosition((static_cast<float>(i) - static_cast<float>(stars - 1) * 0.5f) * step, 0.0f);
        row->addChild(star);
    }
    button->addChild(row, kStarsZOrder, kStarsTag);
}
