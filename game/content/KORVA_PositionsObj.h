/** @file KORVA_PositionsObj.h The layout of one picture: where each puzzle piece belongs, and how
 * large and how high the picture is drawn on the puzzle and colouring pages.
 *
 * A plain object, not a node: the page that needs it owns it (std::unique_ptr) and it goes with
 * the page. Built from a picture number, it reads n + "-ipad-normal.xml" at once; a missing or
 * unreadable file, or one without the expected elements, leaves every value at its default (no
 * pieces, origin (0,0), scales and offsets 0). The scales are those of the window's shape when the
 * object is built. Main thread only (it reads the stage's window size).
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class KORVA_PositionsObj {
public:
    /// Reads the layout of picture `pictureNumber`; never fails (see above).
    explicit KORVA_PositionsObj(int pictureNumber);
    /// The same from a file name resolved through the search paths, for callers with their own files.
    explicit KORVA_PositionsObj(const std::string& layoutFile);
    /// The layout of a picture made at run time (a family's picture, a painting) with these piece
    /// origins: picture origin (0,0) and the scales and offsets every picture of the game's size
    /// has (KORVA_PictureFrame.h), for the window's shape now.
    static std::unique_ptr<KORVA_PositionsObj> standard(const std::vector<engine::Vec2>& pieceOrigins);
    virtual ~KORVA_PositionsObj() = default;

    /// "scala_4_3", "scala_16_10" or "scala_16_9" for a window of this size (portrait or landscape).
    static const char* shapeKeyFor(const engine::Size& window);
    static std::string layoutFileFor(int pictureNumber);  ///< "7-ipad-normal.xml" for 7
    /// A scale factor as a layout file writes it. Empty text reads as `fallback`; so, with one
    /// warning naming `what`, does text that is not a finite number from kMinScale to kMaxScale.
    static float scaleFromText(const char* text, float fallback, const std::string& what);
    static constexpr float kMinScale = 0.01f;   ///< smaller would draw nothing a child can see
    static constexpr float kMaxScale = 100.0f;  ///< larger would fill a screen with one pixel

    virtual const engine::Vec2& getFinalPosition() const { return finalPosition; }  ///< the picture origin
    virtual void setFinalPosition(const engine::Vec2& value) { finalPosition = value; }
    virtual const engine::Vec2& getInitialPosition() const { return initialPosition; }
    virtual void setInitialPosition(const engine::Vec2& value) { initialPosition = value; }
    virtual float getPuzzleScale() const { return puzzleScale; }
    virtual void setPuzzleScale(float value) { puzzleScale = value; }
    virtual float getPaintScale() const { return paintScale; }
    virtual void setPaintScale(float value) { paintScale = value; }
    /// The colouring page's scale the file gives a window of `window`'s shape; 0 when it gives none.
    float getPaintScaleFor(const engine::Size& window) const;
    /// The piece origins (top-left corners, y down), piece k+1 at index k; a copy.
    virtual std::vector<engine::Vec2> getPositions() const { return positions; }
    virtual void setPositions(const std::vector<engine::Vec2>& value) { positions = value; }
    virtual int getPuzzleOffsetY() const { return puzzleOffsetY; }  ///< percent of the screen height
    virtual void setPuzzleOffsetY(int value) { puzzleOffsetY = value; }
    virtual int getPaintOffsetY() const { return paintOffsetY; }
    virtual void setPaintOffsetY(int value) { paintOffsetY = value; }
    virtual int getPuzzleBackgroundID() const { return puzzleBackgroundID; }
    virtual void setPuzzleBackgroundID(int value) { puzzleBackgroundID = value; }

    /// The free name-value pairs of "customParameters"; a later duplicate name wins.
    const std::map<std::string, std::string>& getCustomParameters() const { return m_customParameters; }

private:
    KORVA_PositionsObj() = default;
    void read(const std::string& layoutFile);

    engine::Vec2 finalPosition;
    engine::Vec2 initialPosition;
    float puzzleScale = 0.0f;
    float paintScale = 0.0f;
    std::map<std::string, float> m_paintScales;  ///< by shape key, as the file gives them
    std::vector<engine::Vec2> positions;
    int puzzleOffsetY = 0;
    int paintOffsetY = 0;
    int puzzleBackgroundID = 0;
    std::map<std::string, std::string> m_customParameters;
};
