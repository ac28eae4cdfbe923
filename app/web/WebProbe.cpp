/** @file WebProbe.cpp
 *
 * Fields: "page" (menu, puzzle, paint, toys, splash or other), "changing" (a scene change plays),
 * "input" (the pages take touches: false while curtains move), "covered" (the white cover of a turn shows),
 * "panels" (tags of the open pause panel 3221, info panel 8314 and parental gate 8238), "musicOn",
 * "pictures" (the menu's picture buttons, with "tag", their width "w" and, while their content is on its
 * way, "loading" (0 to 1) or "failed"), "toys" (the paper-toys button, the same way), "splash" (with
 * "skippable" and "contentWait", the seconds it held its title for content), "info" (the menu's info button),
 * "family" (the menu's pages of family pictures: the "page" shown, its "cards" with their "tag", the
 * "add" button and the "next" and "previous" page arrows while they show),
 * "gateAnswer" (the gate's right keys, in the order they are tapped), "musicSwitch" (the info panel's, with
 * "checked"), "pieces" (each with "at", its "place" and "locked"), "dragged" (index of the piece under a
 * finger, or -1), "paintButton", "paint" (picture pixels 0,0 and 1000,1000 as "pixel0" and "pixel1000", the
 * magic button and "magic", the "saveButton", the "pen" in use, the
 * page of pens ("firstPenShown", "pensShown", "pensAtRest"), the gated "printButton" where printing is
 * offered), "screen" (the size the page was laid out for, "w" and "h"), "controls" (every button and menu
 * item shown, as CSS boxes "x", "y", "w", "h"), and of the info panel "subscribe" (the newsletter sign-up
 * button), "vote" (the rating button) and "mailField" (the address field, with its "text", "editing" and
 * "visible"). Points are {"x", "y"} in CSS pixels from the canvas's top-left.
 */
#include "app/web/WebProbe.h"

#include <emscripten/emscripten.h>
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/pages/KORVA_Splash.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_CheckBox.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "app/PageRelayout.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/stage/Stage.h"
#include "game/FamilyShelf.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/PictureLoadMark.h"
#include "game/ScrollableMenu.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "platform/web/WebHost.h"

namespace app {
namespace {
const platform::WebHost* g_host = nullptr;
constexpr int kParentalGateTag = 8238;
constexpr float kMapSpan = 1000.0f;

Json::Value cssPoint(const engine::Vec2& point) {
    const engine::Vec2 css = g_host->pointToCss(point);
    Json::Value value;
    value["x"] = css.x;
    value["y"] = css.y;
    return value;
}

Json::Value centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return cssPoint(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
}

/// The centre, plus the width "w" as drawn now (a button popping in grows to its size).
Json::Value boxOf(const engine::Node* node) {
    Json::Value box = centreOf(node);
    const engine::Size size = node->getContentSize();
    const engine::Vec2 left = g_host->pointToCss(node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)));
    const engine::Vec2 right = g_host->pointToCss(node->convertToWorldSpace(engine::Vec2(size.width, 0.0f)));
    box["w"] = std::abs(right.x - left.x);
    return box;
}

/// Calls `visit` on every node of the running scene, depth first in drawing order.
void visitScene(const std::function<void(engine::Node*)>& visit) {
    engine::Node* root = engine::Stage::sharedInstance().getRunningScene();
    std::vector<engine::Node*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        visit(node);
        const std::vector<engine::Node*>& children = node->getChildren();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

template <typename T>
T* findInScene() {
    T* found = nullptr;
    visitScene([&found](engine::Node* node) {
        if (found == nullptr) found = dynamic_cast<T*>(node);
    });
    return found;
}

/// A tile's box with its loading mark's state, when it has one.
Json::Value tileOf(const engine::Node* button) {
    Json::Value entry = boxOf(button);
    if (const auto* mark =
            dynamic_cast<const PictureLoadMark*>(button->getChildByTag(PictureLoadMark::kTag))) {
        if (mark->isFailed())
            entry["failed"] = true;
        else
            entry["loading"] = mark->getProgress();
    }
    return entry;
}

void describeMenu(const mainPageLayer& menu, Json::Value& out) {
    out["pictures"] = Json::Value(Json::arrayValue);
    for (const KORVA_Button* button : menu.getPictureButtons()) {
        Json::Value entry = tileOf(button);
        entry["tag"] = button->getTag();
        out["pictures"].append(entry);
    }
    if (menu.getPaperToysButton() != nullptr) out["toys"] = tileOf(menu.getPaperToysButton());
    if (menu.getInfoButton() != nullptr) out["info"] = centreOf(menu.getInfoButton());
    if (const FamilyShelf* shelf = menu.getFamilyShelf()) {
        Json::Value family;
        family["page"] = shelf->getPage();
        family["cards"] = Json::Value(Json::arrayValue);
        for (const KORVA_Button* card : shelf->getCards()) {
            Json::Value entry = centreOf(card);
            entry["tag"] = card->getTag();
            family["cards"].append(entry);
        }
        if (shelf->getAddButton() != nullptr) family["add"] = centreOf(shelf->getAddButton());
        if (shelf->getNextButton() != nullptr && shelf->getNextButton()->isVisible())
            family["next"] = centreOf(shelf->getNextButton());
        if (shelf->getPreviousButton() != nullptr && shelf->getPreviousButton()->isVisible())
            family["previous"] = centreOf(shelf->getPreviousButton());
        out["family"] = family;
    }
}

void describePuzzle(const puzzlePageLayer& page, Json::Value& out) {
    out["pieces"] = Json::Value(Json::arrayValue);
    out["dragged"] = -1;
    const std::vector<KORVA_TouchObjectShadow*>& pieces = page.getPieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const KORVA_TouchObjectShadow* piece = pieces[i];
        Json::Value entry;
        entry["at"] = cssPoint(piece->getParent()->convertToWorldSpace(piece->getPosition()));
        entry["place"] = cssPoint(piece->getParent()->convertToWorldSpace(piece->getFinalPosition()));
        entry["locked"] = piece->getLocked();
        out["pieces"].append(entry);
        if (piece == page.getDraggedPiece()) out["dragged"] = static_cast<int>(i);
    }
    if (page.getPaintButton() != nullptr) out["paintButton"] = centreOf(page.getPaintButton());
}

void describePaint(const PaintPageLayer& page, Json::Value& out) {
    Json::Value paint;
    if (page.getCanvas() != nullptr) {
        paint["magic"] = page.getCanvas()->getPaintModality() == paintMaskedRegion;
        // Two picture pixels (column, row from the top) give the whole mapping: a scale and an offset.
        paint["pixel0"] = cssPoint(page.screenPointOfPicturePixel(0.0f, 0.0f));
        paint["pixel1000"] = cssPoint(page.screenPointOfPicturePixel(kMapSpan, kMapSpan));
    }
    if (page.getMagicButton() != nullptr) paint["magicButton"] = centreOf(page.getMagicButton());
    if (page.getSaveButton() != nullptr) paint["saveButton"] = centreOf(page.getSaveButton());
    paint["pen"] = page.getCurrentPen();
    if (const ScrollableMenu* pens = page.getPensMenu()) {
        // The page of pens at rest: the first pen shown (1 for the first) and how many show.
        paint["firstPenShown"] = pens->getFirstShown() + 1;
        paint["pensShown"] = pens->getItemsShown();
        paint["pensAtRest"] =
            pens->getNumberOfRunningActions() == 0;  // the entrance or a page's glide is over
    }
    if (page.getPrintButton() != nullptr) paint["printButton"] = centreOf(page.getPrintButton());
    out["paint"] = paint;
}

void describeInfoPanel(const KORVA_InfoLayer& info, Json::Value& out) {
    if (const KORVA_Button* subscribe = info.getSubscribeButton()) {
        if (subscribe->isVisibleInHierarchy()) out["subscribe"] = centreOf(subscribe);
    }
    if (info.getVoteButton() != nullptr) out["vote"] = centreOf(info.getVoteButton());
    if (const engine::EditBox* field = info.getMailField()) {
        Json::Value entry = centreOf(field);
        entry["text"] = field->getText();
        entry["editing"] = field->isEditing();
        entry["visible"] = field->isVisibleInHierarchy();
        out["mailField"] = entry;
    }
}

bool shownOnScreen(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible() || n->getOpacity() == 0) return false;
    }
    return true;
}

/// Every button and menu item a finger can reach now, as CSS boxes (x, y the top-left, w, h); a
/// puzzle's pieces are dragged, not tapped, and are left to "pieces".
void describeControls(Json::Value& out) {
    out["controls"] = Json::Value(Json::arrayValue);
    visitScene([&out](engine::Node* node) {
        const auto* button = dynamic_cast<const KORVA_Button*>(node);
        const bool item = dynamic_cast<const engine::MenuItemImage*>(node) != nullptr;
        if ((button == nullptr || !button->getEnabled()) && !item) return;
        if (!shownOnScreen(node)) return;
        engine::Rect world = node->getNodeToWorldTransform().applyToRect(
            engine::Rect(engine::Vec2::zero(), node->getContentSize()));
        // A scrolling menu's items show (and take touches) inside its clip only.
        if (const auto* menu = dynamic_cast<const ScrollableMenu*>(node->getParent())) {
            const engine::Rect clip = menu->getScissorRect();
            const float x0 = std::max(world.getMinX(), clip.getMinX());
            const float y0 = std::max(world.getMinY(), clip.getMinY());
            const float x1 = std::min(world.getMaxX(), clip.getMaxX());
            const float y1 = std::min(world.getMaxY(), clip.getMaxY());
            if (x1 <= x0 || y1 <= y0) return;
            world = engine::Rect(x0, y0, x1 - x0, y1 - y0);
        }
        const engine::Vec2 a = g_host->pointToCss(world.origin);
        const engine::Vec2 b = g_host->pointToCss(engine::Vec2(world.getMaxX(), world.getMaxY()));
        Json::Value box;
        box["x"] = std::min(a.x, b.x);
        box["y"] = std::min(a.y, b.y);
        box["w"] = std::abs(b.x - a.x);
        box["h"] = std::abs(b.y - a.y);
        out["controls"].append(box);
    });
}

std::string pageName(engine::Node* page) {
    if (dynamic_cast<mainPageLayer*>(page) != nullptr) return "menu";
    if (dynamic_cast<puzzlePageLayer*>(page) != nullptr) return "puzzle";
    if (dynamic_cast<PaintPageLayer*>(page) != nullptr) return "paint";
    if (dynamic_cast<PaperToysScene*>(page) != nullptr) return "toys";
    if (dynamic_cast<KORVA_Splash*>(page) != nullptr) return "splash";
    return "other";
}
}  // namespace

void WebProbe::install(const platform::WebHost& host) {
    g_host = &host;
}

std::string WebProbe::describe() {
    Json::Value out;
    engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
    out["changing"] = dynamic_cast<engine::TransitionScene*>(scene) != nullptr;
    out["input"] = engine::Stage::sharedInstance().getEventDispatcher().isEnabled();
    out["musicOn"] = !settings_keys::readSetting(settings_keys::kMusicDisabled);
    engine::Node* page =
        (scene != nullptr && !scene->getChildren().empty()) ? scene->getChildren().front() : nullptr;
    out["page"] = (g_host == nullptr || out["changing"].asBool()) ? "other" : pageName(page);
    if (g_host == nullptr || out["changing"].asBool()) return Json::FastWriter().write(out);
    // The white cover a turn of the window shows while the page is built for its new shape.
    out["covered"] = false;
    for (const engine::Node* child : scene != nullptr ? scene->getChildren() : std::vector<engine::Node*>()) {
        if (child->getLocalZOrder() == PageRelayout::kCoverZOrder &&
            dynamic_cast<const engine::LayerColor*>(child))
            out["covered"] = true;
    }

    out["panels"] = Json::Value(Json::arrayValue);
    visitScene([&out](engine::Node* node) {
        const int tag = node->getTag();
        if (tag == KORVA_Layer::kPausePanelTag || tag == KORVA_PageLayer::kInfoLayerTag ||
            tag == kParentalGateTag)
            out["panels"].append(tag);
    });
    if (const auto* layer = dynamic_cast<const KORVA_PageLayer*>(page)) {
        // The size the page was laid out for, in CSS pixels: the window's once a turn has settled.
        const engine::Vec2 a = g_host->pointToCss(engine::Vec2::zero());
        const engine::Size size = layer->getContentSize();
        const engine::Vec2 b = g_host->pointToCss(engine::Vec2(size.width, size.height));
        out["screen"]["w"] = std::abs(b.x - a.x);
        out["screen"]["h"] = std::abs(b.y - a.y);
    }
    describeControls(out);
    if (const auto* menu = dynamic_cast<mainPageLayer*>(page)) describeMenu(*menu, out);
    if (const auto* splash = dynamic_cast<KORVA_Splash*>(page)) {
        out["splash"]["skippable"] = splash->isSkippable();
        out["splash"]["contentWait"] = splash->getContentWaitSeconds();
    }
    if (const auto* puzzle = dynamic_cast<puzzlePageLayer*>(page)) describePuzzle(*puzzle, out);
    if (const auto* paint = dynamic_cast<PaintPageLayer*>(page)) describePaint(*paint, out);
    if (const KORVA_KidsControlPopUp* gate = findInScene<KORVA_KidsControlPopUp>()) {
        Json::Value keys(Json::arrayValue);
        for (const int number : gate->getAnswer()) {
            if (const KORVA_Button* key = gate->getKey(number)) keys.append(centreOf(key));
        }
        if (!keys.empty()) out["gateAnswer"] = keys;
    }
    if (const KORVA_InfoLayer* info = findInScene<KORVA_InfoLayer>()) {
        if (const KORVA_CheckBox* music = info->getMusicSwitch()) {
            Json::Value entry = centreOf(music);
            entry["checked"] = music->getChecked();
            out["musicSwitch"] = entry;
        }
        describeInfoPanel(*info, out);
    }
    return Json::FastWriter().write(out);
}

}  // namespace app

/// A link the page asks the game to open goes through the bridge's checks like the game's own.
extern "C" EMSCRIPTEN_KEEPALIVE void moonfable_open_link(const char* url) {
    KORVA_Bridge::sharedBridge()->openURL(url);
}

/// The page's scripts and the browser tests read the game through this; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* moonfable_probe() {
    static std::string text;
    text = app::WebProbe::describe();
    return text.c_str();
}
