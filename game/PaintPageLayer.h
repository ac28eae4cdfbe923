/** @file PaintPageLayer.h The colouring page: the chosen picture's outline over paper, sixteen pens and
 * an eraser pen at the right edge, a tool bar (brush, magic mode, erase all, save) in the lower-right
 * corner and a back button in the upper-left one.
 *
 * The painting itself lives in the KORVA_MaskedPaintNode; this page lays everything out, maps pens
 * to colours and buttons to canvas operations (undo and redo among them, also Ctrl+Z and Ctrl+Y on a
 * desktop), saves the finished picture to the photo gallery through the bridge (after the gallery
 * permission) and tells the child whether that worked, prints it behind the parental gate where the
 * bridge can print, and keeps the painting across a trip to the background.
 *
 * Each picture's painting is kept in its own file in the writable folder (keptPaintingFile, through
 * KORVA_KeptPainting), in the outline picture's own pixels: written shortly after every change (a
 * stroke finished, an erase-all, an undo), and at once when the page is left or the app goes to the
 * background (closing the window or the tab included); read back when the picture's page opens
 * again, at whatever window size. A file of the older window-sized kind is fitted onto the picture
 * once and written anew. Erase-all removes the file. A picture never painted has no file and starts
 * empty. A painting that cannot be written is told to the child once, and tried again later. The
 * undo history stays with the picture for the rest of the run (GameManager's shelf): leaving and
 * coming back, undo goes on where it stopped.
 *
 * The page owns its layout object; everything else is a child. It observes "NOTIFY_ResponseMessage"
 * for the permission answer until it goes. Main thread only.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/paint/KORVA_KeptPainting.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "engine/base/Geometry.h"
#include "game/content/KORVA_PositionsObj.h"

namespace engine {
class Image;
class MenuItemImage;
class Sprite;
}  // namespace engine
class KORVA_Button;
class PaintLayout;
class KORVA_KidsControlButton2;
class KORVA_MaskedPaintNode;
class KORVA_NotifyResponse;
class KORVA_PopButtons;
class ScrollableMenu;

class PaintPageLayer : public KORVA_PageLayer {
public:
    static constexpr int kColourPens = 16;  ///< tags 1 … 16, in pensMenu
    static constexpr int kEraserPen = 17;   ///< alone in eraserMenu
    static constexpr int kFirstPen = 9;     ///< the orange pen, selected on arrival
    static constexpr int kBrushTag1 = 1;    ///< the round brush in the brush menu
    static constexpr int kBrushTag2 = 2;    ///< the crayon
    static constexpr float kBrushDimension = 50.0f;
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kCanvasZOrder = 1;
    static constexpr int kBackButtonZOrder = 2;
    static constexpr int kToolBarZOrder = 3;
    static constexpr int kPenMenuZOrder = 3;
    static constexpr float kPenSlideSeconds = 0.5f;
    static constexpr float kPenEntranceSeconds = 3.0f;
    static constexpr float kSaveDelaySeconds = 1.0f;  ///< the box is on screen before the picture is taken

    static constexpr float kResultBoxSeconds = 3.0f;  ///< the "saved" box stays this long, twice
    /// A change is kept this long after it settled (the finger up): strokes in quick succession make
    /// one write, and a tab closed a second later has it.
    static constexpr float kKeepAfterSeconds = 0.3f;
    static constexpr float kKeepAtLatestSeconds = 2.0f;      ///< however long the painting goes on
    static constexpr float kKeepRetrySeconds = 5.0f;         ///< after a write that failed
    static constexpr float kDisabledButtonOpacity = 110.0f;  ///< undo or redo with nothing to do

    static PaintPageLayer* create();  ///< nullptr when the background or the outline is missing; autoreleased

    /// The file in the writable folder that keeps picture `picture`'s painting between visits.
    static std::string keptPaintingFile(int picture);
    static bool hasKeptPainting(int picture);  ///< whether that file exists
    /// Where the picture of `outline` size sat in a `window` when paintings were kept window-sized,
    /// in the window's pixels: the rule those files were drawn by, which later layouts do not change.
    static engine::Rect frameOfTheOldWindowSizedFiles(const engine::Size& window, const engine::Size& outline,
                                                      float paintScale, int paintOffsetY);

    /// The colour a pen paints with (alpha 255); white for the eraser and any unknown tag.
    static engine::Color4B penColor(int tag);

    // Handlers of the buttons and menus
    void buttonIndietroCallback(engine::Ref* sender);
    void selectNewBrush(engine::Ref* button);
    void menuPopupDisplayed(engine::Ref* sender);
    void menuPopupHidden(engine::Ref* sender);
    void buttonMagicCallback(engine::Ref* sender);
    void buttonEraseCallback(engine::Ref* sender);
    void messageBox_Erase_result(engine::Ref* sender);
    void buttonSaveCallback(engine::Ref* sender);
    void messageBox_Privacy_OK_result(engine::Ref* sender);
    void buttonUndoCallback(engine::Ref* sender);
    void buttonRedoCallback(engine::Ref* sender);
    /// Past the parental gate: an A4 page of the coloured picture goes to the device's printing, and
    /// the child is told what became of it (showPrintOutcome).
    void buttonPrintCallback(engine::Ref* sender);
    /// The page opened in a viewer (a box that closes itself), or where it was written when nothing
    /// could open it, or that printing failed (boxes with an OK). Nothing once the page has gone.
    void showPrintOutcome(const KORVA_Bridge::PrintOutcome& outcome);
    const KORVA_Bridge::PrintOutcome& getLastPrintOutcome() const { return m_lastPrintOutcome; }
    void paintClickCallback(engine::MenuItemImage* item);  ///< a pen was tapped
    void pensBackCallback(engine::Ref* sender);  ///< the arrow back: a page of pens towards the first
    void pensOnCallback(engine::Ref* sender);    ///< the arrow on: a page towards the last
    /// Makes `item` the pen in use: it slides out towards the picture, the previous one slides back.
    void selectedPen(engine::MenuItemImage* item, bool playSound);

    /// Renders the paper, the painting and the outline (none of the controls) into a picture of the
    /// outline's own size and hands its RGBA pixels, top row first, to the bridge's takeScreenshot.
    void saveScreenshot();
    /// The same picture, returned instead of handed on. Autoreleased; nullptr when GL fails (logged).
    engine::Image* getScreenshot();
    /// The painting and the outline on white at the outline's own size: the page a printer gets.
    /// nullptr as getScreenshot.
    engine::Image* getPicturePage();
    /// Writes the painting to keptPaintingFile (or removes that file when nothing is painted) unless
    /// the file already holds it. False when it could not be written (the child is told).
    bool keepPainting();

    /// Writes the painting to its file and puts its undo history on the game's shelf, as leaving the
    /// page does: the page built next for this picture takes both over. Once only.
    void shelveWork();
    /// Carries the choices made on `old` (the same picture, laid out for another window) over to this
    /// page: the pen in use, shown on its page, and the brush. The painting and its undo come through
    /// the kept file and the shelf, which `old` fills first (shelveWork).
    void takeOver(const PaintPageLayer& old);

    virtual void onResponseNotified(KORVA_NotifyResponse* response);
    void onEnterBackground(engine::Ref* sender) override;
    void pauseBtnBackClick(engine::Ref* sender) override;
    void onKeyPressed(engine::KeyCode code) override;   ///< undo and redo
    void onKeyReleased(engine::KeyCode code) override;  ///< the back key opens the pause panel
    void onExit() override;
    void update(float dt) override;

    // For whoever needs to look (tests, the demo)
    KORVA_MaskedPaintNode* getCanvas() const { return canvas; }
    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getToolBar() const { return m_toolBar; }
    engine::Sprite* getMagicOverlay() const { return magicOverlay; }
    KORVA_Button* getBackButton() const { return m_backButton; }
    KORVA_Button* getMagicButton() const { return m_magicButton; }  ///< nullptr without stencil
    KORVA_Button* getEraseButton() const { return m_eraseButton; }
    KORVA_KidsControlButton2* getSaveButton() const { return m_saveButton; }
    KORVA_Button* getUndoButton() const { return m_undoButton; }
    KORVA_Button* getRedoButton() const { return m_redoButton; }
    KORVA_KidsControlButton2* getPrintButton() const { return m_printButton; }  ///< nullptr where none prints
    /// The arrows that turn a page of pens: towards the first pen and towards the last.
    KORVA_Button* getPensBackArrow() const { return m_pensBack; }
    KORVA_Button* getPensOnArrow() const { return m_pensOn; }
    const PaintLayout& getLayout() const { return *m_layout; }
    KORVA_PopButtons* getBrushMenu() const { return m_brushMenu; }
    ScrollableMenu* getPensMenu() const { return pensMenu; }
    ScrollableMenu* getEraserMenu() const { return eraserMenu; }
    /// The menu item of pen `tag` (1 … 17); nullptr when there is none.
    engine::MenuItemImage* getPen(int tag) const;
    int getCurrentPen() const { return currentPen; }
    int getPictureNumber() const { return m_picture; }
    const std::string& getOutlineFile() const { return outlineFile; }
    float getPictureScale() const { return pictureScale; }
    const engine::Vec2& getPicturePosition() const { return picturePosition; }
    bool isStencilUsable() const { return m_stencilUsable; }
    /// Where pixel (x, row from the top) of the outline picture is on screen.
    engine::Vec2 screenPointOfPicturePixel(float x, float row) const;

protected:
    PaintPageLayer() = default;
    ~PaintPageLayer() override;
    bool init() override;
    /// Whether render targets with an 8-bit stencil can be made here, so magic mode can clip.
    virtual bool detectStencilSupport() const;

private:
    bool buildBackground();
    bool measurePicture();
    bool buildCanvas();
    void buildBackButton();
    void buildToolBar();
    void swallowTouchesOnToolBar();
    void buildBrushMenu(float slotWidth, float margin);
    KORVA_Button* addBarButton(KORVA_Button* button, float slotWidth, float margin,
                               void (PaintPageLayer::*handler)(engine::Ref*));
    void buildPens();
    engine::MenuItemImage* makePen(int tag);
    void startPensEntrance();
    void showConfirmation(const char* textKey, void (PaintPageLayer::*onYes)(engine::Ref*));
    void layOut();            ///< where everything goes on this window (m_layout)
    bool adoptKeptHistory();  ///< the picture's painting and undo as this run left them; false: none
    void restoreKeptPainting();
    void keepPaintingSoon(float dt);
    void tellKeepingFailed();
    void buildPrintButton();
    ScrollableMenu* makePenMenu(const std::vector<engine::MenuItemImage*>& pens, const engine::Vec2& start,
                                const engine::Rect& clip);
    void buildPenArrows();
    void updatePenArrows();
    void updateHistoryButtons();
    void showSaveResult(bool saved, engine::Image* picture);
    engine::Image* renderPicture(bool onPaper);

    KORVA_MaskedPaintNode* canvas = nullptr;
    engine::Sprite* background = nullptr;
    std::string outlineFile;
    float pictureScale = 1.0f;
    engine::Vec2 picturePosition;
    engine::Sprite* magicOverlay = nullptr;
    std::unique_ptr<KORVA_PositionsObj> layout;
    ScrollableMenu* pensMenu = nullptr;
    ScrollableMenu* eraserMenu = nullptr;
    int currentPen = 0;

    int m_picture = 0;
    bool m_stencilUsable = false;
    engine::Size m_outlineSize;
    engine::Sprite* m_toolBar = nullptr;
    KORVA_Button* m_backButton = nullptr;
    KORVA_Button* m_magicButton = nullptr;
    KORVA_Button* m_eraseButton = nullptr;
    KORVA_KidsControlButton2* m_saveButton = nullptr;
    KORVA_PopButtons* m_brushMenu = nullptr;
    float m_paintScaleOfLayout = 1.0f;
    KORVA_Button* m_undoButton = nullptr;
    KORVA_Button* m_redoButton = nullptr;
    KORVA_KidsControlButton2* m_printButton = nullptr;
    KORVA_Button* m_pensBack = nullptr;
    KORVA_Button* m_pensOn = nullptr;
    std::unique_ptr<PaintLayout> m_layout;
    std::unique_ptr<KORVA_KeptPainting> m_keptFile;
    uint64_t m_keptRevision = 0;   ///< the canvas's revision the kept file holds
    float m_unkeptSeconds = 0.0f;  ///< since the painting changed from the kept one
    bool m_keepFailureTold = false;
    bool m_historyShelved = false;
    KORVA_Bridge::PrintOutcome m_lastPrintOutcome;
};
