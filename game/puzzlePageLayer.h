/** @file puzzlePageLayer.h The puzzle: the chosen picture's pieces fly out from the centre, are
 * dragged one at a time and snap into place; the last one starts the celebration.
 *
 * The page's own touch listener has a fixed priority ahead of every other listener and does all
 * piece handling (the pieces register none); touches on no loose piece go on to the scenery and the
 * buttons; a piece dropped over a button or partly off the screen glides to the nearest place
 * where it lies whole on screen and clear of them. Around the picture stands a night scene with
 * tappable monsters. When the puzzle is complete fifteen balloons rise in three waves over a happy
 * tune (the music ducked), and the paint button starts pulsing towards the colouring page of the
 * same picture. The pieces placed are kept (PuzzleProgress) as each snaps, so a puzzle left
 * half-done in any way comes back with them in place and only the others scattered; finishing it
 * forgets them.
 *
 * The page owns its layout object; everything else is a child. Main thread only.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KORVA/pages/KORVA_PageLayer.h"
#include "game/PieceShape.h"
#include "game/content/KORVA_PositionsObj.h"
#include "game/content/KORVA_PuzzleScenery.h"
#include "game/content/KORVA_PuzzleSizes.h"

namespace engine {
class Image;
}
class KORVA_Button;
class KORVA_SkeletonNode;
class RuntimeJigsaw;
class KORVA_TouchObject;
class KORVA_TouchObjectShadow;

class puzzlePageLayer : public KORVA_PageLayer {
public:
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kSceneryZOrder = 0;
    static constexpr int kBaseImageZOrder = 1;
    static constexpr int kPlacedPieceZOrder = 1;
    static constexpr int kLoosePieceZOrder = 2;
    static constexpr int kDraggedPieceZOrder = 3;
    static constexpr int kButtonZOrder = 2;
    static constexpr int kBalloonZOrder = 90;
    static constexpr int kOverlayTag = 1;       ///< the second image of a two-state monster
    static constexpr float kSnapShare = 0.03f;  ///< of the screen height, in both directions
    static constexpr float kOpeningSeconds = 1.5f;
    static constexpr int kScatterAttempts = 100;
    /// No piece starts with more than a third of it hidden under later pieces or the buttons; the
    /// scatter weighs pieces on a coarse grid of their shape, so it keeps a margin under that.
    static constexpr float kMostCoveredShare = 0.3f;

    static puzzlePageLayer* create();  ///< nullptr when the page cannot be built; autoreleased

    // Pieces
    void SetRandomPosition(KORVA_TouchObjectShadow* piece, int attempt);
    bool IsValidPosition(const engine::Rect& rect) const;
    KORVA_TouchObjectShadow* getPezzo(engine::Touch* touch) const;
    KORVA_TouchObjectShadow* getGreaterZorder() const;
    void endOfDelayTime();
    void showHint(float elapsed);
    void buttonEffectCallback(engine::Ref* sender);
    void buttonIndietroCallback(engine::Ref* sender);
    void buttonPaintCallback(engine::Ref* sender);
    void pauseBtnBackClick(engine::Ref* sender) override;

    // Scenery
    void stregaAnimation_Monster(engine::Ref* sender);
    void nuvoleAnimation_Monster(engine::Ref* sender);
    void finestreAnimation_Monster(engine::Ref* sender);
    void ragnoAnimation_Monster(engine::Ref* sender);
    void mostroVerdeAnimation_Monster(engine::Ref* sender);
    void zuccaAnimation_Monster(engine::Ref* sender);
    void manoAnimation_Monster(engine::Ref* sender);
    void leccaleccaAnimation_Monster(engine::Ref* sender);
    void pipistrelliAnimation_Monster(engine::Ref* sender);

    // Celebration
    void showBalloons();
    void startBalloon(engine::Ref* balloon);
    void balloonPressed(engine::Ref* balloon);
    void stopHappyMusic();
    void startButtonPaintPulse();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onKeyReleased(engine::KeyCode code) override;

    /// Carries what the child did on `old` (the same puzzle, laid out for another window) over to this
    /// page: placed pieces stay placed, a finished puzzle stays finished; loose ones keep their place
    /// on a resized screen, and lie where this page scattered them around its board when the screen
    /// turned between upright and landscape. Nothing when `old` is another picture or size.
    void takeOver(const puzzlePageLayer& old);

    // For whoever needs to look (tests, the demo)
    const std::vector<KORVA_TouchObjectShadow*>& getPieces() const { return pieces; }
    KORVA_TouchObjectShadow* getDraggedPiece() const { return draggedPiece; }
    KORVA_TouchObject* getBaseImage() const { return m_baseImage; }
    KORVA_Button* getBackButton() const { return m_backButton; }
    KORVA_Button* getPaintButton() const { return paintButton; }
    bool isCompleted() const { return completed; }
    bool isInputReady() const { return inputReady; }
    int getPictureNumber() const { return m_picture; }
    KORVA_PuzzleSize getPuzzleSize() const { return m_size; }
    /// The light outline and soft shadow a loose piece carries; nullptr when it has none.
    static engine::Node* getHalo(const KORVA_TouchObjectShadow* piece);
    int getHappyMusicId() const { return happyMusicId; }
    std::vector<KORVA_SkeletonNode*> getBalloons() const;
    /// The scenery object made from `image` ("sanim7_monster.png"), or nullptr.
    KORVA_TouchObject* getScenery(const std::string& image) const;

protected:
    puzzlePageLayer() = default;
    ~puzzlePageLayer() override;
    bool init() override;

private:
    bool buildBackground();
    bool buildBaseImage();
    void readLayout();
    void buildPieces();
    void cutFamilyPicture();
    KORVA_TouchObjectShadow* makePiece(const std::string& image);
    KORVA_TouchObjectShadow* makePiece(const std::string& texture, const engine::Image& pixels);
    void scatter(KORVA_TouchObjectShadow* piece, const PieceShape& shape);
    float scatterCost(const KORVA_TouchObjectShadow* piece, const PieceShape& shape, bool& fits) const;
    void settle(KORVA_TouchObjectShadow* piece, const PieceShape& shape);
    bool isCoveredByPanel() const;  ///< a panel, the gate or a message box is open over the page
    void placeKeptPieces();         ///< the pieces left placed on an earlier visit go back in place
    void lockInPlace(KORVA_TouchObjectShadow* piece);
    void keepPlacedPieces() const;
    void startOpeningFlight();
    void buildScenery();
    KORVA_TouchObject* addScenery(const char* image, float heightDivisor, const engine::Vec2& at,
                                  void (puzzlePageLayer::*handler)(engine::Ref*));
    KORVA_TouchObject* addSceneryOnBackground(const char* image, const engine::Vec2& pixel,
                                              const char* overlay,
                                              void (puzzlePageLayer::*handler)(engine::Ref*));
    void addOverlay(KORVA_TouchObject* owner, const char* overlay);
    void buildButtons();
    std::vector<engine::Rect> buttonAreas() const;
    engine::Vec2 backgroundPoint(float px, float py) const;
    /// The screen height the scenery is sized by: the height, or on a tall screen what a 4:3
    /// landscape screen of its width would have.
    float sceneryHeight() const;
    void finishDrag();
    /// Where a dropped piece lies whole on screen and off the buttons, nearest to where it was let go.
    engine::Vec2 clearPlaceFor(const KORVA_TouchObjectShadow* piece) const;
    void glideClear(KORVA_TouchObjectShadow* piece);
    void checkCompletion();
    void toggleOverlay(engine::Ref* sender, bool& shown, int& soundId, const char* whenShown,
                       const char* whenHidden);
    KORVA_SkeletonNode* makeBalloon(int wave, int column, int& variant, float& delay);

    // Pieces
    std::vector<KORVA_TouchObjectShadow*> pieces;  // children of the page
    KORVA_TouchObjectShadow* draggedPiece = nullptr;
    engine::Vec2 lastTouchLocation;
    std::unique_ptr<KORVA_PositionsObj> layout;
    KORVA_Button* paintButton = nullptr;
    bool completed = false;
    bool inputReady = false;
    int pictureSoundId = -1;  // 0 is a real voice id: the music may hold it
    // Scenery and celebration
    engine::Vec2 witchHome;
    engine::Vec2 cloudHome;
    bool windowsOpen = false;
    bool handShown = false;
    bool pumpkinShown = false;
    int handSoundId = -1;
    int pumpkinSoundId = -1;
    int windowsSoundId = -1;
    int balloonColumns = 5;
    int balloonWaves = 3;
    float balloonDesignWidth = 577.0f;
    float balloonSizeBase = 0.25f;
    float balloonSizeSpread = 0.1f;
    float balloonSpeedBase = 0.6f;
    float balloonSpeedSpread = 0.15f;
    float balloonDelayBase = 0.5f;
    float balloonDelaySpread = 0.25f;
    float deflateTilt = 10.0f;
    int happyMusicId = -1;
    bool paintPulseStarted = false;
    float hintInterval = 5.0f;

    int m_picture = 0;
    engine::Sprite* m_background = nullptr;
    const puzzle_scenery::Spots* m_spots = nullptr;  ///< where the scenery stands on m_background
    KORVA_TouchObject* m_baseImage = nullptr;
    KORVA_Button* m_backButton = nullptr;
    float m_pictureScale = 1.0f;
    std::vector<std::string> m_pictureFiles;  // base image and pieces, dropped from the cache on leaving
    std::unique_ptr<RuntimeJigsaw> m_jigsaw;  // a picture cut on the device; none for a built-in one
    KORVA_PuzzleSize m_size = KORVA_PuzzleSize::Normal;
    /// What the scatter knows of each piece placed so far, in list order: its area in screen
    /// points (samples) and which of those are hidden under later pieces.
    struct Scattered {
        std::vector<engine::Vec2> samples;
        std::vector<bool> hidden;
        int hiddenCount = 0;
    };
    std::vector<Scattered> m_scattered;  // emptied once the pieces are built
};
