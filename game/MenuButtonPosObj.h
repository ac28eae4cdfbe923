/** @file MenuButtonPosObj.h One button of a button-position file, and the reader of such files.
 *
 * A button-position file ("MenuButtonsPos.xml", "PaperButtonsPos.xml") has the root "menuButtonsPos"
 * and one "key" element per button, in layout order: the attribute "id" (the picture or toy number)
 * and the children "xValue", "yValue" (the button's centre in pixels of the page's background image,
 * y counted down from its top edge) and "scale" (a multiplier of the button's base size). A missing
 * value reads as 0; anything else in the file is ignored.
 *
 * Plain objects owned by the page that reads them. Main thread only.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class MenuButtonPosObj {
public:
    using List = std::vector<std::unique_ptr<MenuButtonPosObj>>;

    MenuButtonPosObj(int key, int x, int y, float scale);
    virtual ~MenuButtonPosObj() = default;

    /// Appends the entries of `filename` (resolved through the search paths) to `list`, in file
    /// order. Returns how many were appended: 0 for a missing or unreadable file (logged).
    static size_t loadFromFile(const std::string& filename, List& list);

    virtual const engine::Vec2& getPosition() const { return position; }  ///< background pixels, y down
    virtual void setPosition(const engine::Vec2& value) { position = value; }
    virtual float getScalatura() const { return scalatura; }
    virtual void setScalatura(float value) { scalatura = value; }
    virtual bool getFound() const { return found; }
    virtual void setFound(bool value) { found = value; }
    virtual int getKey() const { return key; }
    virtual void setKey(int value) { key = value; }

private:
    engine::Vec2 position;
    float scalatura;
    int key;
    bool found = false;
};
