/** @file KORVA_MaskedPaintNode.h The colouring surface: a painting in the outline picture's own
 * pixels, the outline over it, and brush strokes that magic mode keeps inside the region where they
 * began.
 *
 * The painting lives only in a render texture of the outline picture's size (the window's until an
 * outline is set), whatever the window: it is shown scaled and placed exactly where the outline is
 * (setImageScale, setImagePosition), and every touch is converted from the screen into picture
 * pixels before it reaches the brush, so stamp sizes are picture pixels too. A painting is thus the
 * same picture at every window size and shape. Each frame the brush node's new stamps are drawn
 * into the texture through a stencil clipping node; the canvas then shows the texture's sprite and
 * the outline sprite on top. In magic mode the stencil is the mask of the outlined region under the
 * finger where the stroke began (from KORVA_FloodFill); outside the picture it is the board
 * region's mask, inverted, so paint reaches the board but never the drawing. In free mode nothing
 * is clipped. Nothing is painted outside the picture's rectangle.
 *
 * Every change to the painting is a step of its history (KORVA_PaintHistory): a stroke from the
 * first finger down to the last finger up, an erase-all. undoPaint() and redoPaint() walk it.
 *
 * The canvas forwards the touches it hears to its brush node. saveRenderTexture() keeps the
 * painting in "DrawingTexture.png" in the writable folder and empties the canvas, for a host that
 * loses its GL context in the background; loadRenderTexture() brings it back. A new canvas starts
 * empty and never reads the file.
 *
 * A new outline's regions are found off the main thread: prepareRegions() decodes a private copy
 * of the picture, labels its regions and draws the masks of the large ones on the background
 * worker, and the masks are uploaded over the frames that follow, so the page's entrance plays on
 * and the first touch of any region is a lookup. A touch that comes first waits for the preparation.
 *
 * Reference counted like every node; create() returns an autoreleased canvas. Main thread only,
 * with a current GL context.
 */
#pragma once

#include <memory>
#include <string>

#include "KORVA/paint/KORVA_FloodFill.h"
#include "KORVA/paint/KORVA_PaintHistory.h"
#include "KORVA/paint/KORVA_PaintNode.h"
#include "engine/base/BackgroundWorker.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class ClippingNode;
class Image;
class OneByOneTouchListener;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine

/// What a stroke on the canvas does.
enum enPaintModality {
    paintMaskedRegion = 0,  ///< magic mode: strokes are clipped to the region touched first
    paintAreaFill = 1,      ///< a touch fills the touched region with the brush colour at once
    paintFree = 2,          ///< no clipping
};

struct PreparedOutline;

class KORVA_MaskedPaintNode : public engine::Node {
public:
    /// Tag of the outline sprite among the canvas's children.
    static constexpr int kOutlineTag = 100;
    static constexpr int kCanvasZOrder = 0;   ///< the painting's sprite, under
    static constexpr int kOutlineZOrder = 1;  ///< the outline over it
    /// Mask pixels at or below this alpha let no paint through.
    static constexpr float kMaskAlphaThreshold = 0.05f;
    /// Where the painting waits, in the writable folder, while the app is in the background.
    static constexpr const char* kSavedPaintingFile = "DrawingTexture.png";

    /// A transparent canvas the size of the window until setImageToPaint gives it the picture's; with
    /// `stencilEnabled` its texture has a depth24 / stencil8 buffer and magic mode can clip.
    /// Autoreleased; nullptr when GL cannot make it (logged).
    static KORVA_MaskedPaintNode* create(bool stencilEnabled);

    virtual bool getDisableDispatcher() const { return disableDispatcher; }
    /// Set before the canvas enters the stage: the host then forwards the touches itself.
    virtual void setDisableDispatcher(bool disable) { disableDispatcher = disable; }
    /// Picks the stroke's stencil for the mode, then lets the brush node claim the touch.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);

    /// Shows the outline `file` (an RGBA picture); its regions are found afresh, from
    /// prepareRegions() or else at the first touch. A picture of another size than the canvas's
    /// makes the canvas that size, empty, with no history. A missing or undecodable file leaves no
    /// outline and no regions: free painting still works.
    void setImageToPaint(const std::string& file);
    /// How the outline's lines are told from its regions: the built-in pictures' hard black lines
    /// (KORVA_OutlineRegions), or a drawing from outside (KORVA_LineArtRegions: grey and soft lines,
    /// small gaps closed). Set before setImageToPaint; the built-in rule until then.
    enum class OutlineRule { Drawn, LineArt };
    void setOutlineRule(OutlineRule rule) { m_outlineRule = rule; }
    /// Starts finding the outline's regions beside the main thread (see the file comment). Does
    /// nothing when they are found or being found, or when there is no outline.
    void prepareRegions();
    /// The regions are known and the large masks uploaded: any first touch is now a lookup.
    bool isReadyToTouch() const;
    /// How large the picture (outline and painting) shows: screen points per picture pixel; > 0.
    void setImageScale(float scale);
    void setImagePosition(const engine::Vec2& point);  ///< lower-left corner of the picture on screen
    const engine::Vec2& getImagePosition() const { return imagePosition; }
    float getImageScale() const { return m_imageScale; }
    /// A point of the screen (world space) in picture pixels, origin bottom-left, y up; and back.
    engine::Vec2 pictureOfScreen(const engine::Vec2& screen) const;
    engine::Vec2 screenOfPicture(const engine::Vec2& picture) const;
    bool isOnPicture(const engine::Vec2& picture) const;  ///< inside the canvas's pixels
    /// Counts every change of the painting once it is made (a stroke finished, an erase-all, undo,
    /// redo, a painting drawn in): whoever keeps the painting compares it with the one it kept.
    uint64_t getRevision() const { return m_revision; }
    /// Whether a finger is painting now: the running stroke is not finished.
    bool isStrokeUnderWay() const { return m_strokeTouches > 0; }
    void setPaintModality(enPaintModality mode);
    enPaintModality getPaintModality() const { return paintModality; }
    void clearPaint();  ///< erases all painting, as one step that can be undone

    // History: a step is one stroke (first finger down to last finger up) or one erase-all
    /// the painting as before the newest step; false when there is none or a finger is down
    bool undoPaint();
    bool redoPaint();  ///< the step undone last, again; false when there is none or a finger is down
    bool canUndoPaint() const { return m_history && m_history->canUndo(); }
    bool canRedoPaint() const { return m_history && m_history->canRedo(); }
    /// Draws a stroke just finished and makes it its step now rather than at the next frame.
    void settlePaint();
    bool isPaintingBlank();  ///< nothing painted (after settling)
    /// The painting (after settling) in the picture's pixels: straight alpha, top row first.
    /// Autoreleased; nullptr when it cannot be read back (logged).
    engine::Image* readPainting();
    const KORVA_PaintHistory* getHistory() const { return m_history.get(); }
    void setHistoryBudget(size_t bytes) { m_history->setBudgetBytes(bytes); }  ///< of its steps, compressed
    /// Hands over the painting's history (for keeping while the page is away; its mirror is the
    /// painting as it stands); the canvas goes on with a history of no steps. Never null.
    std::unique_ptr<KORVA_PaintHistory> takeHistory();
    /// Shows the painting `history` ends on and goes on from its steps, at once (a mirror packed by
    /// the shelf is unpacked). False, changing nothing, for a history of another size or none.
    bool adoptHistory(std::unique_ptr<KORVA_PaintHistory> history);
    /// Replaces the painting by `picture` drawn with its lower-left corner at `origin` (picture pixels),
    /// scaled by `scale`, at once; the history starts again from it. False when it cannot be shown.
    bool drawPainting(engine::Image* picture, const engine::Vec2& origin, float scale);

    // Forwarded to the brush node unchanged
    bool setBrushTexture(const std::string& file);
    void setBrushDimension(float dimension);
    void setBrushColor(const engine::Color4B& color);
    engine::Color4B getBrushColor() const;
    void setBrushRubber(bool on);
    void setBrushModality(KORVA_Brush_Modality modality);
    void setBrushPredefinedType(int type);
    void setEnablePaint(bool enable);
    void setEnable3DTouch(bool enable);

    /// Writes the painting to kSavedPaintingFile (atomically) and clears the canvas, all before
    /// returning. Returns false when the file could not be written: the painting is then kept on
    /// the canvas and any older file is removed, so a return cannot bring back a stale painting.
    bool saveRenderTexture();
    /// At the next frame, replaces the painting by kSavedPaintingFile's picture. A missing or
    /// unreadable file changes nothing (logged when unreadable).
    void loadRenderTexture();

    engine::RenderTexture* getRenderTexture() const { return canvasTexture.get(); }
    KORVA_PaintNode* getBrushNode() const { return brushNode; }
    engine::Sprite* getOutlineSprite() const { return outlineSprite; }
    /// The stencil strokes are clipped by now (the empty stencil, a region mask, or none).
    engine::Node* getCurrentStencil() const;
    bool isStencilInverted() const;
    const KORVA_FloodFill* getRegionFill() const { return regionFill.get(); }
    bool getStencilEnabled() const { return stencilEnabled; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;
    void onEnter() override;
    void onExit() override;

protected:
    KORVA_MaskedPaintNode() = default;
    ~KORVA_MaskedPaintNode() override;
    bool init(bool stencil);

private:
    bool makeCanvasTexture(int width, int height);  ///< a new, empty painting of that size
    void beginMaskedStroke(const engine::Vec2& picture);
    void beginAreaFill(const engine::Vec2& picture);
    /// The touch as the brush hears it: at the same finger, in picture pixels. Autoreleased.
    engine::Touch* inPicture(const engine::Touch* touch) const;
    /// Whether a mask is the board's, whose clipping is inverted.
    bool isBoardMask(const engine::Sprite* mask) const;
    void restoreSavedPainting();
    static std::string savedPaintingPath();
    /// The regions, found now if the preparation has not delivered them yet (a touch came first).
    void finishPreparing();
    void adoptPreparedRegions(std::shared_ptr<PreparedOutline> prepared);
    void uploadPreparedMasks();
    /// Widens the running stroke's bounds by the stamps queued for this frame, in canvas pixels.
    void growStrokeBounds();
    void endStrokeTouch();  ///< one finger of the stroke lifted or cancelled
    /// Reads the finished stroke's pixels back and records them as a step; from a render command.
    void commitStroke();
    /// The mirror of the history takes the canvas as it now stands (after a redraw from a file).
    void resyncHistory(bool dropSteps);
    void uploadRows(const KORVA_PaintHistory::Region& rows);

    engine::RefPtr<engine::OneByOneTouchListener> m_listener;
    bool stencilEnabled = false;
    std::unique_ptr<KORVA_FloodFill> regionFill;
    KORVA_PaintNode* brushNode = nullptr;  ///< a child of clipNode
    engine::RefPtr<engine::ClippingNode> clipNode;
    engine::RefPtr<engine::RenderTexture> canvasTexture;
    engine::Sprite* outlineSprite = nullptr;  ///< a child while shown
    enPaintModality paintModality = paintFree;
    engine::RefPtr<engine::Image> outlineImage;
    engine::RefPtr<engine::Sprite> fillSprite;
    engine::Vec2 imagePosition;
    /// Retained rather than added as a child: as the clipping node's stencil it must not also
    /// enter the stage through the canvas.
    engine::RefPtr<engine::Node> emptyStencil;
    bool disableDispatcher = false;

    bool m_boardFound = false;  ///< the board fill succeeded, so area id 1 is the board
    std::string m_outlinePath;  ///< full path of the outline whose regions are (to be) found
    OutlineRule m_outlineRule = OutlineRule::Drawn;
    engine::BackgroundWorker::Ticket m_preparation = engine::BackgroundWorker::kNoTicket;
    bool m_regionsAdopted = false;
    bool m_masksUploaded = false;
    float m_imageScale = 1.0f;
    bool m_listening = false;

    std::unique_ptr<KORVA_PaintHistory> m_history;
    int m_strokeTouches = 0;    ///< fingers of the stroke under way
    bool m_stepEnding = false;  ///< the last finger lifted: the next draw ends the step
    bool m_strokeHasBounds = false;
    engine::Rect m_strokeBounds;  ///< canvas pixels the stroke has stamped so far
    uint64_t m_revision = 0;
};
