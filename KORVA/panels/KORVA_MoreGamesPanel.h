/** @file KORVA_MoreGamesPanel.h The more-games panel the main menu opens: the maker's other apps
 * from the cached more-games list, each with its picture and name, in a scrolling grid.
 *
 * It looks like the info panel. It is opened only through the parental gate (the menu's tile asks
 * it), so a tap on an app's picture opens the app's store page at once. Apps whose package is this game's
 * own, or that have no store link, are left out; a picture missing from the cache shows the placeholder. With
 * no usable list (none cached yet, unreadable, or nothing left to show) the panel shows the placeholder and a
 * short message instead. The list is read once, when the panel is built. Main thread only;
 * `create` returns an autoreleased panel, or nullptr when its background cannot be loaded.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KORVA/layers/KORVA_PanelLayer.h"
#include "KORVA/remote/KORVA_MoreGamesList.h"
#include "KORVA/ui/KORVA_ScrollTouchGuard.h"

namespace engine {
class ScrollView;
class Sprite;
}  // namespace engine
class KORVA_Button;
class KORVA_LabelTTF;

class KORVA_MoreGamesPanel : public KORVA_PanelLayer {
public:
    static constexpr int kTag = 8315;
    static constexpr const char* kBackgroundImage = "info_bg.png";
    static constexpr const char* kPlaceholderImage = "advplaceholder.png";

    static KORVA_MoreGamesPanel* create();

    /// An app's picture was tapped: its store page opens.
    void onAppUnlocked(engine::Ref* sender);

    void update(float dt) override;

    /// The apps shown, in order (top level first, then each category's).
    const std::vector<KORVA_MoreGamesEntry>& getShownApps() const { return m_apps; }
    /// The picture button of shown app `index`; nullptr when out of range.
    KORVA_Button* getAppButton(size_t index) const;
    engine::ScrollView* getScrollView() const { return m_scrollView; }  ///< nullptr with nothing to list
    engine::Sprite* getBackground() const { return m_background; }
    KORVA_Button* getCloseButton() const { return m_closeButton; }
    KORVA_LabelTTF* getTitleLabel() const { return m_title; }
    KORVA_LabelTTF* getEmptyMessage() const { return m_emptyMessage; }  ///< only with nothing to list
    engine::Sprite* getEmptyPicture() const { return m_emptyPicture; }

protected:
    KORVA_MoreGamesPanel() = default;
    bool init() override;

private:
    struct Row {
        std::string header;        ///< a category title; empty for a row of apps
        std::vector<size_t> apps;  ///< indexes into m_apps
    };

    bool buildBackground();
    void buildTitleAndClose();
    void readList(std::vector<Row>& rows);
    void buildGrid(const std::vector<Row>& rows);
    engine::Node* buildTile(size_t index, float width);
    void buildEmptyMessage();
    engine::Size backgroundSize() const;

    engine::Sprite* m_background = nullptr;  // children of the panel root and the scroll content
    engine::ScrollView* m_scrollView = nullptr;
    KORVA_Button* m_closeButton = nullptr;
    KORVA_LabelTTF* m_title = nullptr;
    KORVA_LabelTTF* m_emptyMessage = nullptr;
    engine::Sprite* m_emptyPicture = nullptr;
    std::vector<KORVA_MoreGamesEntry> m_apps;
    std::vector<KORVA_Button*> m_appButtons;
    std::unique_ptr<KORVA_ScrollTouchGuard> m_scrollGuard;
    float m_textSize = 0.0f;
    float m_titleSize = 0.0f;
    float m_margin = 0.0f;
    float m_gap = 0.0f;
};
