/** @file KORVA_InfoLayer.cpp The sections of the info panel, the sound switches, the reset, the
 * maker's links and the e-mail field of the newsletter sign-up. */
#include "KORVA/panels/KORVA_InfoLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/newsletter/KORVA_NewsletterProvider.h"
#include "KORVA/panels/KORVA_PanelStyle.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_Network.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_CheckBox.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/action/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "generated/BuildSettings.h"

namespace {
constexpr const char* kTag = "info";
// Shared by the vote, sign-up, reset, privacy and site buttons, and measured by buildLinksSection
// to set the height of its whole grid.
constexpr const char* kBigButton = "info_buttonbig.png";
constexpr const char* kBigButtonDown = "info_buttonbig_down.png";
constexpr const char* kMailBackgroundImage = "info_mail_bg.png";
constexpr const char* kMailFieldImage = "editBox.png";
constexpr const char* kMusicFile = "maintheme.mp3";
constexpr const char* kFacebookScheme = "fb://page/";
// Ends up as the value of the "source" parameter that siteAddress adds to the maker's site.
constexpr const char* kSiteSource = "cfg";
constexpr int kMailMaxCharacters = 100;

// Proportions of the background shared with the more-games panel
using namespace panel_style;
// The info panel's own
/// The game's title fills the band above the scroll view, clear of the close button.
constexpr float kTitleImageY = 0.345f;
// The height and width shares are both upper limits: buildTitleImage takes the smaller of the two
// scales, so the picture keeps its proportions and passes neither.
constexpr float kTitleImageOfHeight = 0.18f;
constexpr float kTitleImageOfWidth = 0.6f;
// The e-mail row, in the sign-up button's place, and inside the mail background
constexpr float kMailOfWidth = 0.62f;
// Measured from the mail picture's left edge to the field's middle. With a width of 0.7 the field
// spans 0.09 to 0.79 of the picture, which leaves the place around 0.89 to the send button and the
// marks. Change these three together.
constexpr float kFieldX = 0.44f;
constexpr float kFieldOfMailWidth = 0.7f;
constexpr float kFieldOfMailHeight = 0.46f;
/// The field's frame has round ends: the text keeps clear of them by this part of its height.
constexpr float kFieldPadOfHeight = 0.5f;
/// Small enough that a usual address fits the field whole.
constexpr float kFieldFontOfHeight = 0.38f;
// The success mark, the error mark and the send button share this one spot, so the button has to
// be hidden whenever a mark is shown; showOutcomeMark does that.
constexpr float kMarkX = 0.89f;
constexpr float kMarkOfMailHeight = 0.5f;
constexpr const char* kSendImage = "icon_send.png";
constexpr float kSendOfMailHeight = 0.72f;
// Inside a section, in title sizes
constexpr float kIconOfTitle = 2.0f;
// The button, switch and reset sizes also enter the smallest title size in buildBackground:
// lowering the least of them makes every title and control grow on small screens, because the
// least one must still fit a finger.
constexpr float kButtonOfTitle = 2.6f;
constexpr float kSwitchOfTitle = 1.9f;
constexpr float kResetButtonOfTitle = 2.1f;
// Applies between rows only. The space above the first row and below the last is a whole margin,
// which SectionLayout::finish makes up for.
constexpr float kRowSpacingOfMargin = 0.8f;
/// The drawn part of a switch or button picture: the rest is its soft shadow.
constexpr float kControlDrawnShare = 0.85f;
/// Texts and buttons keep this many margins from a section's edge: its frame is drawn thick.
constexpr float kPadOfMargin = 1.6f;
/// The caption may take this much of its button; a longer one is drawn smaller.
constexpr float kCaptionOfButtonWidth = 0.78f;
constexpr float kCaptionOfButtonHeight = 0.7f;
/// The social buttons carry their logo on the left; the caption centres in the rest.
constexpr float kSocialIconShare = 0.2f;
// Used at two levels: for the panel inside the layer, and for the scroll view inside the panel.
// The other orders below count among the panel's children.
constexpr int kPanelRootZOrder = 1;
constexpr int kTitleZOrder = 3;
constexpr int kCloseZOrder = 4;
// The highest order in the panel, so the open e-mail row lies over the scroll view, the arrow, the
// title and the close button.
constexpr int kMailZOrder = 5;
constexpr int kMoreBelowZOrder = 2;  ///< over the column, under the title and the close button
// The column's bar and the arrow under it, while more rows wait below
const engine::Color4B kIndicatorColor(45, 32, 102, 170);
constexpr const char* kMoreBelowImage = "info_more.png";
constexpr float kMoreBelowOfTitle = 1.6f;
constexpr float kMoreBelowBobSeconds = 0.6f;
// Without this slack a rounding remainder in the scroll offset could keep the arrow showing at the
// very end of the column.
constexpr float kMoreBelowSlack = 1.0f;  ///< points of column left below that count as none

const engine::Color3B kTitleColor(86, 42, 140);
const engine::Color3B kTextColor(52, 40, 72);
const engine::Color3B kCaptionColor(255, 255, 255);
const engine::Color4B kFieldTextColor(52, 40, 72, 255);
const engine::Color4B kFieldPlaceholderColor(150, 140, 165, 255);

/// One section's frame: children hang down from its top-left corner, row after row; finish()
/// sizes the frame to what was added and puts the stretched cell behind it.
class SectionLayout {
public:
    // The frame's origin is its bottom-left corner, but the height is unknown until the rows are
    // in. So the rows go into an inner node with y counting down from 0, and finish() lifts that
    // node by the final height. The cursor starts one margin down.
    SectionLayout(float width, float margin) : m_width(width), m_margin(margin) {
        m_frame = engine::Node::create();
        m_frame->setAnchorPoint(engine::Vec2::zero());
        m_inner = engine::Node::create();
        m_frame->addChild(m_inner, 1);
        m_cursor = -margin;
    }
    // The outer width, padding included: callers take their own margins off it before they size a
    // text.
    float width() const { return m_width; }
    float margin() const { return m_margin; }
    /// Reserves a row `height` high; returns the y of its middle.
    float takeRow(float height) {
        // With a margin of 10 and two rows of 20, the cursor starts at -10. The first middle is
        // -20 and the cursor moves to -38; the second middle is -48 and the cursor ends at -66.
        const float middle = m_cursor - height * 0.5f;
        m_cursor -= height + m_margin * kRowSpacingOfMargin;
        return middle;
    }
    void add(engine::Node* node, const engine::Vec2& anchor, float x, float y) {
        // Pictures and labels that could not be created are passed in unchecked by the section
        // builders; they are dropped here. Their row stays reserved, with whatever height it was
        // given.
        if (node == nullptr) return;
        // The anchor is set along with the position because both depend on each other: a
        // left-aligned text hangs on its left edge, a switch on its right edge, a button on its
        // middle.
        node->setAnchorPoint(anchor);
        node->setPosition(x, y);
        m_inner->addChild(node);
    }
    engine::Node* finish() {
        // The last takeRow has already added 0.8 of a margin below its row; this adds the missing
        // 0.2. With a margin of 10 and rows of 20 and 20, the cursor is at -66 and the height is
        // 68: 10 + 20 + 8 + 20 + 10.
        const float height = -m_cursor + m_margin * (1.0f - kRowSpacingOfMargin);
        m_frame->setContentSize(engine::Size(m_width, height));
        // Moves the rows' zero line to the top of the frame: at a height of 68, a row whose middle
        // is at -20 comes to lie at 48 from the bottom. Rows taken after this would hang out below
        // the cell.
        m_inner->setPosition(0.0f, height);
        // A missing cell picture only costs the section its backdrop; the rows are still returned.
        // Order 0 keeps the cell under the rows, which sit at order 1.
        if (engine::Scale9Sprite* cell = engine::Scale9Sprite::create(kCellImage)) {
            cell->setAnchorPoint(engine::Vec2::zero());
            cell->setContentSize(engine::Size(m_width, height));
            m_frame->addChild(cell, 0);
        }
        return m_frame;
    }

private:
    // Plain pointers: the layout is a helper on the stack of a section builder, and the frame
    // outlives it once the caller adds it to the column.
    engine::Node* m_frame;
    engine::Node* m_inner;
    float m_width;
    float m_margin;
    // The y at which the next row begins, zero or below for a margin that is not negative; it only
    // moves down.
    float m_cursor;
};

// The height as the parent sees it, and 0 for a missing node, so that a row can be measured
// without a check first.
float scaledHeight(const engine::Node* node) {
    return node ? node->getContentSize().height * node->getScaleY() : 0.0f;
}

/// Scales `node` uniformly to `height` points high.
void fitHeight(engine::Node* node, float height) {
    // Starts from the unscaled height, so a second call replaces the first scale instead of
    // multiplying it. A missing or empty node is left alone, which also avoids a division by zero.
    const float h = node ? node->getContentSize().height : 0.0f;
    if (h > 0.0f) node->setScale(height / h);
}

// The label's height is passed as 0, so only the width is bounded; makeBigButton passes a width of
// 0 as well, for a caption on a single line.
KORVA_LabelTTF* makeLabel(const std::string& text, const _csFont& font, float size, float width,
                          engine::TextHAlignment alignment, const engine::Color3B& color) {
    KORVA_LabelTTF* label =
        KORVA_LabelTTF::create(text, font, size, false, engine::Size(width, 0.0f), alignment);
    if (label) label->setColor(color);
    return label;
}

/// A section's first row: its icon, and its title beside it, both centred on the row.
void addSectionHeader(SectionLayout& section, const char* iconImage, const std::string& title,
                      float titleSize) {
    const float pad = section.margin();
    const float iconSide = kIconOfTitle * titleSize;
    engine::Sprite* icon = engine::Sprite::create(iconImage);
    fitHeight(icon, iconSide);
    // Three margins go: left of the icon, between icon and title, and right of the title. With a
    // width of 300, a margin of 10 and a title size of 20, the icon is 40 wide and the title gets
    // 230, from x 60 to 290.
    const float titleWidth = section.width() - 3.0f * pad - iconSide;
    KORVA_LabelTTF* label =
        makeLabel(title, csFontTitle, titleSize, titleWidth, engine::TextHAlignment::Left, kTitleColor);
    // The label is made before the row is taken, because a title that wraps can be taller than the
    // icon and then decides the row's height.
    const float y = section.takeRow(std::max(iconSide, scaledHeight(label)));
    section.add(icon, engine::Vec2(0.0f, 0.5f), pad, y);
    section.add(label, engine::Vec2(0.0f, 0.5f), 2.0f * pad + iconSide, y);
}

/// "https://www.example.org/" → "www.example.org": what a parent reads on the site button.
std::string displayAddress(std::string address) {
    // An address without a scheme passes through with only its trailing slashes cut. A path
    // survives: "example.org/a/" becomes "example.org/a".
    const size_t scheme = address.find("://");
    if (scheme != std::string::npos) address.erase(0, scheme + 3);
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// Inside checkMail and postMail a parameter of the same name hides this helper.
const char* text(const char* key) {
    return KORVA_LocalizedString(key, "");
}
}  // namespace

KORVA_InfoLayer* KORVA_InfoLayer::create() {
    return create(nullptr);
}

// Hands back an autoreleased layer, or null when init() fails, in which case the release runs the
// destructor and so takes the observer out again. The provider has to be set before init(),
// because buildNewsletterSection asks it whether there is a sign-up to offer. Null stands for the
// shared provider.
KORVA_InfoLayer* KORVA_InfoLayer::create(KORVA_NewsletterProvider* provider) {
    auto* layer = new KORVA_InfoLayer();
    layer->m_provider = provider;  // read while the sections are built
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The notification centre and the e-mail field both hold a way back to this layer; they are cut
// here so that neither calls into a destroyed object.
KORVA_InfoLayer::~KORVA_InfoLayer() {
    engine::NotificationCenter::sharedInstance().removeAllObservers(this);
    if (m_mailField) m_mailField->setDelegate(nullptr);
}

// The order of the build steps matters. The background yields the sizes and margins the rest is
// laid out with; the scroll view and its touch guard must exist before the sections register their
// buttons; and the e-mail row takes its height from the sign-up button made with the sections. A
// missing background picture is the one build step that fails the whole layer.
bool KORVA_InfoLayer::init() {
    if (!KORVA_PanelLayer::init()) return false;
    engine::NotificationCenter::sharedInstance().addObserver(this, &KORVA_InfoLayer::onResponseNotified,
                                                             notification_names::kResponseMessage);
    if (!buildBackground()) return false;
    buildScrollView();
    buildSections();
    buildTitleImage();
    buildCloseButton();
    buildMailField();
    scheduleUpdate();
    KORVA_Bridge::sharedBridge()->trackScreen("InfoLayer");
    return true;
}

bool KORVA_InfoLayer::buildBackground() {
    panel = engine::Node::create();
    // The panel's origin is the middle of the screen, so the positions of its children are offsets
    // from there, negative to the left and below.
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(screenMiddle);
    addChild(panel, kPanelRootZOrder);
    m_background = engine::Sprite::create(kBackgroundImage);
    if (m_background == nullptr) {
        ENGINE_LOG_WARN(kTag, "no \"%s\": the info panel is not shown", kBackgroundImage);
        return false;
    }
    const engine::Size image = m_background->getContentSize();
    const bool landscape = screenSize.width > screenSize.height;
    // Fits the background by the screen's shorter side: by height in landscape, otherwise by
    // width. A square screen goes by width and, below, is not stretched.
    const float scale = landscape ? kScreenShare * screenSize.height / image.height
                                  : kScreenShare * screenSize.width / image.width;
    // Upright, it stretches taller, as far as its frame looks right.
    const float tall =
        screenSize.height > screenSize.width
            ? std::min(kUprightHeightShare * screenSize.height / image.height, kUprightMostStretch * scale)
            : scale;
    // The vertical scale never falls below the horizontal one, so the picture may be stretched
    // taller but not squashed. Because the two can differ, the title, the buttons and the column
    // are children of the panel and not of the background, which would distort them.
    m_background->setScale(scale, std::max(scale, tall));
    m_background->setPosition(engine::Vec2::zero());
    panel->addChild(m_background);
    const float height = scaledHeight(m_background);
    // Never smaller than a child's finger and a parent's eyes need, whatever the screen.
    textSize = std::max(kTextOfHeight * height, KORVA_FingerSize::smallestText());
    // Switches and buttons are multiples of the title size, so its lower limit comes from the
    // smallest of them: min(2.6, 1.9, 2.1) is 1.9, of which 0.85 is drawn, giving 1.615. If a
    // comfortable finger size were 48, the title would be at least 29.7 and the drawn part of a
    // switch again 48.
    titleSize =
        std::max(kTitleOfHeight * height,
                 KORVA_FingerSize::comfortable() /
                     (kControlDrawnShare * std::min({kButtonOfTitle, kSwitchOfTitle, kResetButtonOfTitle})));
    // Taken from the scaled width of the view, not of the whole background, and from the
    // horizontal scale only, so an upright stretch leaves the margins as they are.
    margin = kMarginOfWidth * kViewOfWidth * image.width * m_background->getScaleX();
    gap = kGapOfTitle * titleSize;
    return true;
}

void KORVA_InfoLayer::buildScrollView() {
    const float width = m_background->getContentSize().width * m_background->getScaleX();
    const float height = scaledHeight(m_background);
    const engine::Size view(kViewOfWidth * width, kViewOfHeight * height);
    m_scrollView = engine::ScrollView::create(view);
    m_scrollView->setDirection(engine::ScrollDirection::Vertical);
    m_scrollView->setBounceable(true);
    // The height stays 0 until buildSections has added up the sections; the width is already
    // final, and the sections read it from the view size.
    m_scrollView->setContentSize(engine::Size(view.width, 0.0f));
    m_scrollView->setPosition(-view.width * 0.5f, kViewBottom * height);
    panel->addChild(m_scrollView, kPanelRootZOrder);
    // The section builders add their buttons and switches to this guard, and update() drives it
    // every frame; so it must be created before buildSections runs.
    m_scrollGuard = std::make_unique<KORVA_ScrollTouchGuard>(m_scrollView);
}

void KORVA_InfoLayer::buildSections() {
    // Stacked bottom-up, so that the rating comes first when the column shows its top.
    engine::Node* const stack[] = {buildLinksSection(), buildSoundSection(), buildNewsletterSection(),
                                   buildRatingSection()};
    engine::Node* content = m_scrollView->getContainer();
    const engine::Size view = m_scrollView->getViewSize();
    // Each section has one gap below it and the topmost ends flush with the content. With heights
    // of 100 and 200 and a gap of 10, the sections sit at 10 and 120 and the content is 320 high.
    float y = gap;
    float contentHeight = 0.0f;
    for (engine::Node* section : stack) {
        if (section == nullptr) continue;  // a section with nothing to offer
        section->setPosition(0.0f, y);
        content->addChild(section);
        const float height = section->getContentSize().height;
        y += height + gap;
        contentHeight += height + gap;
        // The stack runs from the bottom up, so inserting at the front leaves the list in reading
        // order, with the rating first.
        m_sections.insert(m_sections.begin(), section);
    }
    m_scrollView->setContentSize(engine::Size(view.width, contentHeight));
    // Shows the top of the column: with a view of 400 and content of 1000 the offset is -600.
    // Content shorter than the view gets a positive offset and so still hangs from the top edge.
    m_scrollView->setContentOffset(engine::Vec2(0.0f, view.height - contentHeight));
    // A row cut by the view's edge does not say that the column goes on: the bar and the bobbing
    // arrow do, until the last row is in view.
    m_scrollView->setIndicatorColor(kIndicatorColor);
    // Comes last, since it stores the opening offset just set and update() compares against it.
    buildMoreBelow();
}

void KORVA_InfoLayer::buildMoreBelow() {
    m_moreBelow = engine::Sprite::create(kMoreBelowImage);
    if (m_moreBelow == nullptr) return;
    fitHeight(m_moreBelow, kMoreBelowOfTitle * titleSize);
    const float side = scaledHeight(m_moreBelow);
    // Placed from the lower edge of the scroll view, as a child of the panel, so the arrow stays
    // put while the column moves beneath it.
    const engine::Vec2 at(0.0f, m_scrollView->getPositionY() + side * 0.6f);
    const engine::Vec2 low = at - engine::Vec2(0.0f, side * 0.2f);
    m_moreBelow->setPosition(at);
    // Kept because the bobbing can be stopped at any point of its way; update() then puts the
    // arrow back here.
    m_moreBelowRest = at;
    m_openedOffset = m_scrollView->getContentOffset().y;
    // One bob down and up takes twice kMoreBelowBobSeconds, 1.2 seconds, over a fifth of the
    // arrow's height.
    m_moreBelow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseInOut::create(engine::MoveTo::create(kMoreBelowBobSeconds, low), 2.0f),
        engine::EaseInOut::create(engine::MoveTo::create(kMoreBelowBobSeconds, at), 2.0f))));
    panel->addChild(m_moreBelow, kMoreBelowZOrder);
}

void KORVA_InfoLayer::buildTitleImage() {
    // The picture depends on the language; if there is none, the panel simply goes without a
    // title.
    engine::Sprite* title = engine::Sprite::create(addLocalizedSuffix("title", "png"));
    if (title == nullptr) return;
    const float width = m_background->getContentSize().width * m_background->getScaleX();
    const float height = scaledHeight(m_background);
    const engine::Size image = title->getContentSize();
    // On a background 800 wide and 1000 high the limits are 480 and 180. A picture of 600 by 200
    // could be scaled by 0.8 or 0.9, and gets 0.8.
    title->setScale(
        std::min(kTitleImageOfHeight * height / image.height, kTitleImageOfWidth * width / image.width));
    title->setPosition(0.0f, kTitleImageY * height);
    panel->addChild(title, kTitleZOrder);
}

void KORVA_InfoLayer::buildCloseButton() {
    m_closeButton = KORVA_Button::create(kCloseImage);
    if (m_closeButton == nullptr) return;
    const float width = m_background->getContentSize().width * m_background->getScaleX();
    const float height = scaledHeight(m_background);
    m_closeButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Only a part of the picture is drawn, so the finger size is divided by that share: the
    // visible button, not its surroundings, reaches the comfortable size.
    fitHeight(m_closeButton,
              std::max(kCloseOfHeight * height, KORVA_FingerSize::comfortable() / kCloseDrawnShare));
    m_closeButton->setPosition(kCloseX * width, kCloseY * height);
    // Answers to the press itself. The buttons in the column answer to the release and are
    // registered with the scroll guard, since a touch on them may turn into a scroll; this button
    // lies outside the column.
    m_closeButton->setSelectorPressed(this, &KORVA_InfoLayer::onBtnCloseClick);
    panel->addChild(m_closeButton, kCloseZOrder);
}

// Builds the e-mail row hidden; buttonMailClick moves it into place and closeEditboxMail puts it
// away. The row has two parts under the panel: the background with frame, marks and send button,
// and the field itself. They have to be shown, moved and hidden together.
void KORVA_InfoLayer::buildMailField() {
    const float width = m_background->getContentSize().width * m_background->getScaleX();
    // One whole screen height below the panel's origin, which is the middle of the screen, and so
    // half a screen beyond the lower edge.
    const engine::Vec2 hidden(0.0f, -screenSize.height);
    m_mailBackground = engine::Sprite::create(kMailBackgroundImage);
    if (m_mailBackground == nullptr) return;
    const engine::Size mailImage = m_mailBackground->getContentSize();
    // In the sign-up button's place: no taller than the button, so it stays inside its section.
    const float buttonHeight = m_subscribeButton ? scaledHeight(m_subscribeButton) : mailImage.height;
    // The smaller scale wins, so the row keeps within both limits. Where no sign-up button was
    // built, the picture's own height stands in and does not enlarge it.
    m_mailBackground->setScale(
        std::min(kMailOfWidth * width / mailImage.width, buttonHeight / mailImage.height));
    m_mailBackground->setVisible(false);
    m_mailBackground->setPosition(hidden);
    panel->addChild(m_mailBackground, kMailZOrder);

    // The marks sit in the mail background's own space: they come and go with it.
    const float markSide = kMarkOfMailHeight * mailImage.height;
    // Runs over the addresses of the two members, so the same lines fill both and the address
    // tells which picture to load. A mark that is missing stays null, and its users check for
    // that.
    for (engine::Sprite** mark : {&m_successMark, &m_errorMark}) {
        *mark = engine::Sprite::create(mark == &m_successMark ? "ok.png" : "error.png");
        if (*mark == nullptr) continue;
        fitHeight(*mark, markSide);
        (*mark)->setPosition(kMarkX * mailImage.width, 0.5f * mailImage.height);
        (*mark)->setVisible(false);
        m_mailBackground->addChild(*mark);
    }

    // The frame belongs to the mail background; the field lies inside it, clear of its round ends.
    const engine::Size frame(kFieldOfMailWidth * mailImage.width, kFieldOfMailHeight * mailImage.height);
    if (engine::Scale9Sprite* picture = engine::Scale9Sprite::create(kMailFieldImage)) {
        picture->setContentSize(frame);
        picture->setPosition(kFieldX * mailImage.width, 0.5f * mailImage.height);
        m_mailBackground->addChild(picture);
    }
    // Sending is a button beside the field as well as the keyboard's Enter.
    m_sendButton = KORVA_Button::create(kSendImage);
    // Shares its handler with the end of editing in the field, so both ways of sending pass the
    // same checks.
    if (m_sendButton) {
        fitHeight(m_sendButton, kSendOfMailHeight * mailImage.height);
        m_sendButton->setPosition(kMarkX * mailImage.width, 0.5f * mailImage.height);
        m_sendButton->setSelectorRelease(this, &KORVA_InfoLayer::buttonMailSend);
        m_mailBackground->addChild(m_sendButton);
    }
    // The field is a child of the panel and does not inherit the background's scale, so its size
    // is multiplied by it here. With a picture of 500 by 100 the frame is 350 by 46 and the pad 23
    // on each side; at a scale of 0.5 the field becomes 152 by 23.
    const float mailScale = m_mailBackground->getScale();
    const float pad = kFieldPadOfHeight * frame.height;
    const engine::Size field((frame.width - 2.0f * pad) * mailScale, frame.height * mailScale);
    m_mailField = engine::EditBox::create(field, nullptr);
    if (m_mailField == nullptr) return;
    m_mailField->setFont(KORVA_LabelTTF::customFont(csFontText), kFieldFontOfHeight * field.height);
    m_mailField->setFontColor(kFieldTextColor);
    m_mailField->setPlaceholderFontColor(kFieldPlaceholderColor);
    m_mailField->setInputMode(engine::EditBoxInputMode::EmailAddress);
    m_mailField->setInputFlag(engine::EditBoxInputFlag::Sensitive);
    m_mailField->setReturnType(engine::EditBoxReturnType::Send);
    m_mailField->setMaxLength(kMailMaxCharacters);
    m_mailField->setPlaceholder(text("email"));
    // The delegate's calls arrive in editBoxEditingDidBegin and editBoxEditingDidEndWithAction;
    // the destructor takes it back.
    m_mailField->setDelegate(this);
    m_mailField->setVisible(false);
    m_mailField->setPosition(hidden);
    panel->addChild(m_mailField, kMailZOrder);
}

// Makes a button `height` points high with a caption shrunk to fit. `iconShare` is the part of the
// width, from the left, that a logo drawn in the picture takes up; 0 centres the caption on the
// whole button. Returns null without the picture, and a button without text if only the label
// fails.
KORVA_Button* KORVA_InfoLayer::makeBigButton(const std::string& normal, const std::string& pressed,
                                             const std::string& caption, float height, float iconShare) {
    KORVA_Button* button = KORVA_Button::create(normal, pressed, "");
    if (button == nullptr) return nullptr;
    fitHeight(button, height);
    // The caption is a child of the button and is scaled with it, so its font size is divided by
    // that scale: a title size of 30 on a button scaled by 0.5 asks for 60 and appears as 30. The
    // room and the shrinking below are in the button's unscaled points too.
    const float scale = button->getScale();
    const engine::Size size = button->getContentSize();
    const float room = (1.0f - iconShare) * size.width;
    button->setLabelColor(kCaptionColor);
    // One line: a caption broken inside a word (a web address) reads worse than a smaller one.
    KORVA_LabelTTF* label = makeLabel(caption, csFontTitle, titleSize / scale, 0.0f,
                                      engine::TextHAlignment::Center, kCaptionColor);
    if (label == nullptr) return button;
    button->setText(label);
    KORVA_LabelTTF::shrinkToFit(label, room * kCaptionOfButtonWidth, size.height * kCaptionOfButtonHeight);
    // For a button 500 wide with an icon share of 0.2, the room is 400, the caption may be 312
    // wide and its middle lies at 300.
    label->setPositionX(iconShare * size.width + room * 0.5f);
    return button;
}

engine::Node* KORVA_InfoLayer::buildRatingSection() {
    SectionLayout section(m_scrollView->getViewSize().width, kPadOfMargin * margin);
    const float pad = section.margin();
    addSectionHeader(section, "icon_send.png", text("titolo_iTunes"), titleSize);

    KORVA_LabelTTF* body = makeLabel(text("vota_iTunes"), csFontText, textSize, section.width() - 2.0f * pad,
                                     engine::TextHAlignment::Left, kTextColor);
    float y = section.takeRow(scaledHeight(body));
    section.add(body, engine::Vec2(0.0f, 0.5f), pad, y);

    m_voteButton =
        makeBigButton(kBigButton, kBigButtonDown, text("vota_btn"), kButtonOfTitle * titleSize, 0.0f);
    if (m_voteButton) {
        // Replaces the caption colour makeBigButton has set with the one of the vote popup.
        m_voteButton->setLabelColor(KORVA_VotePopup::kVoteCaptionColor);
        m_voteButton->setSelectorRelease(this, &KORVA_InfoLayer::buttonReview);
        y = section.takeRow(scaledHeight(m_voteButton));
        section.add(m_voteButton, engine::Vec2(0.5f, 0.5f), section.width() * 0.5f, y);
        m_scrollGuard->add(m_voteButton);
    }
    return section.finish();
}

// Has three outcomes: no section at all without an available provider, which buildSections skips;
// a section with an offline notice; or one with the sign-up button. In the first two
// m_subscribeButton is not set here, so code that uses it must check.
engine::Node* KORVA_InfoLayer::buildNewsletterSection() {
    // Without an account an address typed in would only fail: offer no sign-up at all.
    if (!provider()->isAvailable()) return nullptr;
    SectionLayout section(m_scrollView->getViewSize().width, kPadOfMargin * margin);
    const float pad = section.margin();
    addSectionHeader(section, "icon_news.png", text("sconti_titolo"), titleSize);

    KORVA_LabelTTF* body = makeLabel(text("sconti_testo"), csFontText, textSize, section.width() - 2.0f * pad,
                                     engine::TextHAlignment::Left, kTextColor);
    float y = section.takeRow(scaledHeight(body));
    section.add(body, engine::Vec2(0.0f, 0.5f), pad, y);

    if (!KORVA_Network::checkConnection()) {
        // Said at once, not after the address is typed.
        m_offlineLabel = makeLabel(text("noconnessione"), csFontText, textSize, section.width() - 2.0f * pad,
                                   engine::TextHAlignment::Center, kTitleColor);
        y = section.takeRow(scaledHeight(m_offlineLabel));
        section.add(m_offlineLabel, engine::Vec2(0.5f, 0.5f), section.width() * 0.5f, y);
        // The connection is asked once, while the section is built. With a button in place,
        // buttonMailClick asks again on every tap, since the connection may have gone in the
        // meantime.
        return section.finish();
    }
    m_subscribeButton =
        makeBigButton(kBigButton, kBigButtonDown, text("sconti_iscriviti"), kButtonOfTitle * titleSize, 0.0f);
    if (m_subscribeButton) {
        m_subscribeButton->setSelectorRelease(this, &KORVA_InfoLayer::buttonMailClick);
        y = section.takeRow(scaledHeight(m_subscribeButton));
        section.add(m_subscribeButton, engine::Vec2(0.5f, 0.5f), section.width() * 0.5f, y);
        m_scrollGuard->add(m_subscribeButton);
    }
    return section.finish();
}

engine::Node* KORVA_InfoLayer::buildSoundSection() {
    SectionLayout section(m_scrollView->getViewSize().width, kPadOfMargin * margin);
    const float pad = section.margin();
    addSectionHeader(section, "icon_gear.png", text("titolo_setting"), titleSize);

    const float switchHeight = kSwitchOfTitle * titleSize;
    // Lays out one row with the text on the left and the switch on the right. The switch is made
    // first, because the text gets the width it leaves over; without a switch picture the text
    // still appears and null is returned.
    auto addSwitchRow = [&](const char* key, bool on, void (KORVA_InfoLayer::*handler)(engine::Ref*)) {
        KORVA_CheckBox* box = KORVA_CheckBox::create("switch_off.png", "switch_on.png", on);
        fitHeight(box, switchHeight);
        const float boxWidth = box ? box->getContentSize().width * box->getScale() : 0.0f;
        KORVA_LabelTTF* label =
            makeLabel(text(key), csFontText, textSize, section.width() - 3.0f * pad - boxWidth,
                      engine::TextHAlignment::Left, kTextColor);
        // A text that wraps onto several lines can be taller than the switch, so the larger of the
        // two sets the row.
        const float rowY = section.takeRow(std::max(switchHeight, scaledHeight(label)));
        section.add(label, engine::Vec2(0.0f, 0.5f), pad, rowY);
        if (box) {
            box->setSelectorPressed(this, handler);
            section.add(box, engine::Vec2(1.0f, 0.5f), section.width() - pad, rowY);
            m_scrollGuard->add(box);
        }
        return box;
    };
    // The settings store "disabled" while the switch shows "on", hence the negation here. The
    // handlers write the setting with the matching sense.
    m_musicSwitch = addSwitchRow("config_musica", !settings_keys::readSetting(settings_keys::kMusicDisabled),
                                 &KORVA_InfoLayer::switchMusicaChanged);
    m_effectsSwitch = addSwitchRow("config_suoni", !settings_keys::readSetting(settings_keys::kSfxDisabled),
                                   &KORVA_InfoLayer::switchEffettiSonoriChanged);

    // The reset row is built only when its setting is switched on; otherwise m_resetButton is not
    // set here.
    if (settings_keys::readSetting(settings_keys::kInfoResetEnabled)) {
        m_resetButton = makeBigButton(kBigButton, kBigButtonDown, text("btn_reset"),
                                      kResetButtonOfTitle * titleSize, 0.0f);
        const float buttonWidth =
            m_resetButton ? m_resetButton->getContentSize().width * m_resetButton->getScale() : 0.0f;
        KORVA_LabelTTF* label =
            makeLabel(text("reset_map"), csFontText, textSize, section.width() - 3.0f * pad - buttonWidth,
                      engine::TextHAlignment::Left, kTextColor);
        const float y = section.takeRow(std::max(scaledHeight(m_resetButton), scaledHeight(label)));
        section.add(label, engine::Vec2(0.0f, 0.5f), pad, y);
        if (m_resetButton) {
            m_resetButton->setSelectorRelease(this, &KORVA_InfoLayer::buttonResetClick);
            section.add(m_resetButton, engine::Vec2(1.0f, 0.5f), section.width() - pad, y);
            m_scrollGuard->add(m_resetButton);
        }
    }
    return section.finish();
}

engine::Node* KORVA_InfoLayer::buildLinksSection() {
    SectionLayout section(m_scrollView->getViewSize().width, kPadOfMargin * margin);
    const float pad = section.margin();
    // Two columns with a margin left, between and right. At a width of 320 and a margin of 20 each
    // button has 130.
    const float half = (section.width() - 3.0f * pad) * 0.5f;
    // The four link buttons share one height: that of a half-width button.
    float buttonHeight = half;
    if (engine::Sprite* probe = engine::Sprite::create(kBigButton)) {
        // Keeps the picture's proportions at half width: 520 by 130 becomes 32.5 high at a width
        // of 130. The probe is only measured and never added to the section. The social buttons
        // take this height too, whatever their own picture measures.
        buttonHeight = half * probe->getContentSize().height / probe->getContentSize().width;
    }
    m_instagramButton = makeBigButton("info_buttoninstagram.png", "info_buttoninstagram_down.png",
                                      "Instagram Page", buttonHeight, kSocialIconShare);
    m_facebookButton = makeBigButton("info_buttonfacebook.png", "info_buttonfacebook_down.png",
                                     "Facebook Page", buttonHeight, kSocialIconShare);
    m_privacyButton = makeBigButton(kBigButton, kBigButtonDown, "Privacy Policy", buttonHeight, 0.0f);
    m_siteButton = makeBigButton(kBigButton, kBigButtonDown, displayAddress(build_settings::kMakerSite),
                                 buttonHeight, 0.0f);
    // The order is the order on screen: the first two share the upper row, the last two the lower
    // one.
    const std::pair<KORVA_Button*, void (KORVA_InfoLayer::*)(engine::Ref*)> buttons[] = {
        {m_instagramButton, &KORVA_InfoLayer::buttonGoToInstagramPage},
        {m_facebookButton, &KORVA_InfoLayer::buttonGoToFacebookPage},
        {m_privacyButton, &KORVA_InfoLayer::buttonGoToPrivacy},
        {m_siteButton, &KORVA_InfoLayer::buttonGoToSite}};
    float y = 0.0f;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        KORVA_Button* button = buttons[i].first;
        // A new row is taken for every even index, before the null check, so a missing button
        // leaves a hole and the others keep their places.
        if (i % 2 == 0) y = section.takeRow(buttonHeight);
        if (button == nullptr) continue;
        button->setSelectorRelease(this, buttons[i].second);
        // With a width of 320 and a margin of 20, the middles are at 85 and 235, and the right
        // button ends at 300, one margin from the edge.
        const float x = pad + half * 0.5f + static_cast<float>(i % 2) * (half + pad);
        section.add(button, engine::Vec2(0.5f, 0.5f), x, y);
        m_scrollGuard->add(button);
    }

    const std::string lines[] = {std::string("INFO: ") + build_settings::kMakerEmail,
                                 std::string("WEB: ") + displayAddress(build_settings::kMakerSite),
                                 std::string(build_settings::kMakerName) +
                                     " Version: " + KORVA_Bridge::sharedBridge()->getAppVersion()};
    for (const std::string& line : lines) {
        KORVA_LabelTTF* label = makeLabel(line, csFontText, textSize, section.width() - 2.0f * pad,
                                          engine::TextHAlignment::Center, kTextColor);
        y = section.takeRow(scaledHeight(label));
        section.add(label, engine::Vec2(0.5f, 0.5f), section.width() * 0.5f, y);
    }
    return section.finish();
}

void KORVA_InfoLayer::update(float /*dt*/) {
    if (m_scrollGuard) m_scrollGuard->update();
    if (m_moreBelow && m_scrollView) {
        // How far the column can still move: at a largest offset of 0 and a present one of -600,
        // 600 points remain below. Bouncing past the end makes this negative, which also hides the
        // arrow.
        const float below = m_scrollView->maxContainerOffset().y - m_scrollView->getContentOffset().y;
        m_moreBelow->setVisible(below > kMoreBelowSlack);
        // Once the column has been scrolled the hint has done its work: the arrow still says
        // there is more, standing still, and no longer draws the eye from the rows.
        if (m_moreBelow->getNumberOfRunningActions() > 0 &&
            (m_scrollView->isDragging() || m_scrollView->getContentOffset().y != m_openedOffset)) {
            m_moreBelow->stopAllActions();
            m_moreBelow->setPosition(m_moreBelowRest);
        }
    }
}

// ---- the maker's links

void KORVA_InfoLayer::buttonGoToInstagramPage(engine::Ref* /*sender*/) {
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    bridge->trackEvent("Instagram", "InfoLayer", "Goto Page", 0);
    bridge->openURL(build_settings::kMakerInstagram);
}

void KORVA_InfoLayer::buttonGoToFacebookPage(engine::Ref* /*sender*/) {
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    bridge->trackEvent("Facebook", "InfoLayer", "Goto Page", 0);
    // Two addresses go to the bridge: the one with the app's own scheme, built from the page's id,
    // and the ordinary web address of the page.
    const std::string appAddress = std::string(kFacebookScheme) + build_settings::kMakerFacebookId;
    bridge->openFacebookUrlScheme(appAddress.c_str(), build_settings::kMakerFacebook);
}

void KORVA_InfoLayer::buttonGoToPrivacy(engine::Ref* /*sender*/) {
    KORVA_Bridge::sharedBridge()->openURL(build_settings::kMakerPrivacy);
}

// Yields the site followed by, for example, "?appid=com.sample.app&source=cfg". A null identifier
// gives an empty appid. The site's setting must not carry a query of its own, since the "?" is
// added here.
std::string KORVA_InfoLayer::siteAddress(const char* bundleIdentifier) {
    return std::string(build_settings::kMakerSite) + "?appid=" + (bundleIdentifier ? bundleIdentifier : "") +
           "&source=" + kSiteSource;
}

void KORVA_InfoLayer::buttonGoToSite(engine::Ref* /*sender*/) {
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    bridge->openURL(siteAddress(bridge->getBundleIdentifier()).c_str());
}

// ---- rating

void KORVA_InfoLayer::buttonReview(engine::Ref* /*sender*/) {
    // Leaves before anything is written, so a tap without a connection neither counts as a vote
    // nor postpones the vote popup.
    if (!KORVA_Network::checkConnection()) {
        showNotice("noconnessione", kNoticeSeconds);
        return;
    }
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    bridge->openReviewsPage();
    // The time is stored in minutes, as the present minute plus the waiting time. Both this and
    // the voted flag are written once the page has been asked for; whether a review follows is not
    // known here.
    settings_keys::writeSetting(settings_keys::kMinutesNextPopupVote,
                                engine::Clock::minuteClock() + kMinutesUntilVoteAgain);
    settings_keys::writeSetting(settings_keys::kIsVoted, true);
    KORVA_UserDefault::sharedUserDefault()->flush();
    bridge->trackEvent("Vote", "InfoLayer", "Vote Click", 0);
}

// ---- sound

void KORVA_InfoLayer::switchMusicaChanged(engine::Ref* /*sender*/) {
    if (m_musicSwitch == nullptr) return;
    // Read as the state before the tap: a checked switch means the music has been playing and is
    // now to stop. The same value is then stored as "disabled", so checked at this moment saves
    // true.
    const bool wasOn = m_musicSwitch->getChecked();
    KORVA_AudioEngine* sound = KORVA_AudioEngine::sharedInstance();
    if (wasOn) {
        sound->stopBackgroundMusic();
    } else {
        sound->playBackgroundMusic(kMusicFile, true);
        sound->setBackgroundMusicVolume(kMusicVolume);
    }
    settings_keys::writeSetting(settings_keys::kMusicDisabled, wasOn);
    KORVA_UserDefault::sharedUserDefault()->flush();
}

void KORVA_InfoLayer::switchEffettiSonoriChanged(engine::Ref* /*sender*/) {
    if (m_effectsSwitch == nullptr) return;
    // Follows the same rule as the music: a switch still checked when it is pressed is being
    // turned off, so its present value is what "disabled" becomes.
    settings_keys::writeSetting(settings_keys::kSfxDisabled, m_effectsSwitch->getChecked());
    KORVA_UserDefault::sharedUserDefault()->flush();
}

// ---- reset

void KORVA_InfoLayer::buttonResetClick(engine::Ref* /*sender*/) {
    const float width = screenSize.width > screenSize.height ? 40.0f : 60.0f;
    KORVA_MessageBox* box =
        KORVA_MessageBox::create(text("are_you_sure"), "popupmessage.png", width, KORVA_MessageBox::kOkImage,
                                 KORVA_MessageBox::kCancelImage, 50.0f, 50.0f);
    if (box == nullptr) return;
    // Only the yes button gets a handler here, so the reset runs after a confirmation and a cancel
    // changes nothing in this layer.
    box->setYesButtonPressedSelector(this, &KORVA_InfoLayer::messageBox_ResetMap_result);
    box->setTag(KORVA_MessageBox::kTag);
    addChild(box, kMessageBoxZOrder);
}

void KORVA_InfoLayer::messageBox_ResetMap_result(engine::Ref* /*sender*/) {
    engine::FileUtils& files = engine::FileUtils::sharedInstance();
    const std::string folder = files.getWritablePath();
    // Without a writable folder there is no file to delete, but the reset callback below is still
    // called.
    if (!folder.empty()) {
        const std::string path = folder + kResetFile;
        // A file that does not exist is as good as deleted, so ENOENT is no cause for a warning.
        // Any other failure is logged and does not hold up the callback.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
            ENGINE_LOG_WARN(kTag, "could not delete \"%s\"", kResetFile);
        }
    }
    m_resetSelector(this);
}

// ---- newsletter

void KORVA_InfoLayer::showNotice(const char* key, float seconds) {
    // Takes the key of a text, not the text itself; it is looked up here.
    showMessageBox(text(key), seconds, "", false, false, KORVA_MessageBox::kTag);
}

// Freezing and thawing come in pairs: buttonMailClick freezes and closeEditboxMail thaws, each
// behind the editingMail flag, so a button is not put into the dispatcher twice by a repeated
// close.
void KORVA_InfoLayer::freezeForMail(bool frozen) {
    if (m_scrollView) m_scrollView->setTouchEnabled(!frozen);
    for (KORVA_Button* button : {m_subscribeButton, m_voteButton}) {
        if (button == nullptr) continue;
        if (frozen) {
            button->removeFromDispatcher();
        } else {
            button->addToDispatcher();
        }
    }
}

// Needs the sign-up button and the scroll view; buttonMailClick has checked the button before
// calling.
void KORVA_InfoLayer::showSignUpRow() {
    // The field opens where the sign-up button is: the whole row must be in view first.
    const engine::Size button = m_subscribeButton->getContentSize();
    const engine::Vec2 centre = m_scrollView->convertToNodeSpace(
        m_subscribeButton->convertToWorldSpace(engine::Vec2(button.width * 0.5f, button.height * 0.5f)));
    engine::Vec2 offset = m_scrollView->getContentOffset();
    // Moves the button's middle to the middle of the view. In a view 400 high with the button at
    // 90, the offset grows by 110, from -300 to -190. The clamp then keeps the column from being
    // pulled past its ends, so a row near an end stays off centre.
    offset.y += 0.5f * m_scrollView->getViewSize().height - centre.y;
    offset.y =
        std::clamp(offset.y, m_scrollView->minContainerOffset().y, m_scrollView->maxContainerOffset().y);
    m_scrollView->setContentOffset(offset);
}

void KORVA_InfoLayer::buttonMailClick(engine::Ref* /*sender*/) {
    if (!KORVA_Network::checkConnection()) {
        showNotice("noconnessione", kNoticeSeconds);
        return;
    }
    // A second tap while the row is open is ignored, and the button, the background and the field
    // are needed from here on. The send button and the marks may be missing.
    if (editingMail || m_subscribeButton == nullptr || m_mailBackground == nullptr || m_mailField == nullptr)
        return;
    editingMail = true;
    // Must come before the button's place is measured below, because scrolling moves the button
    // and the field would open at its old position.
    showSignUpRow();
    freezeForMail(true);
    // The field takes the sign-up button's place in the newsletter section; the column stays
    // frozen while it is open, so it cannot drift away from the section.
    const engine::Size button = m_subscribeButton->getContentSize();
    // The button lives in the column and the row in the panel, so the place goes through world
    // space. The button's own space is unscaled, hence the plain content size.
    const engine::Vec2 place = panel->convertToNodeSpace(
        m_subscribeButton->convertToWorldSpace(engine::Vec2(button.width * 0.5f, button.height * 0.5f)));
    m_subscribeButton->setVisible(false);
    m_mailBackground->setPosition(place);
    m_mailBackground->setVisible(true);
    if (m_sendButton) m_sendButton->setVisible(true);
    const engine::Size mail = m_mailBackground->getContentSize() * m_mailBackground->getScale();
    // The field must land on the frame drawn in the background, so it uses the same kFieldX. With
    // a row of 400 by 80 centred at 0, 0 the corner is -200, -40 and the field comes to -24, 0.
    const engine::Vec2 mailCorner =
        m_mailBackground->getPosition() - engine::Vec2(mail.width * 0.5f, mail.height * 0.5f);
    m_mailField->setPosition(mailCorner + engine::Vec2(kFieldX * mail.width, 0.5f * mail.height));
    m_mailField->setVisible(true);
    m_mailField->openKeyboard();
    // Marks left over from an earlier sign-up are cleared; otherwise closeEditboxMail would take
    // them for the outcome of this one.
    if (m_successMark) m_successMark->setVisible(false);
    if (m_errorMark) m_errorMark->setVisible(false);
}

void KORVA_InfoLayer::editBoxEditingDidBegin(engine::EditBox* /*editBox*/) {
    // A pending close at this point means an address was turned down and the user has come back to
    // correct it: the close is called off and the error mark goes. After a sent address the field
    // is disabled.
    if (getActionByTag(kMailCloseActionTag) == nullptr) return;
    stopActionByTag(kMailCloseActionTag);
    if (m_errorMark) m_errorMark->setVisible(false);
}

void KORVA_InfoLayer::editBoxEditingDidEndWithAction(engine::EditBox* editBox,
                                                     engine::EditBoxEndAction /*action*/) {
    // Any way of ending the edit leads to sending, whatever the action; buttonMailSend sorts out
    // the cases in which nothing may be sent.
    buttonMailSend(editBox);
}

bool KORVA_InfoLayer::checkMail(const std::string& text) {
    return KORVA_NewsletterProvider::isAcceptableAddress(text);
}

void KORVA_InfoLayer::buttonMailSend(engine::Ref* /*sender*/) {
    // The field also ends its editing when it is closed or disabled: only a live sign-up sends.
    if (!editingMail || m_waitingForAnswer || m_mailField == nullptr) return;
    const std::string address = m_mailField->getText();
    if (address.empty()) {
        // An empty field counts as giving up: the row closes with no mark and therefore with no
        // notice.
        closeEditboxMail();
        return;
    }
    if (checkMail(address)) {
        postMail(address);
        return;
    }
    // The field stays enabled after a rejected address, so touching it again before the delay is
    // over keeps the row open.
    showOutcomeMark(false);
    closeMailLater();
}

void KORVA_InfoLayer::setNewsletterProvider(KORVA_NewsletterProvider* provider) {
    m_provider = provider;
}

KORVA_NewsletterProvider* KORVA_InfoLayer::provider() const {
    // Decided anew on each call, so setting a null provider returns to the shared one. A provider
    // set after the sections were built serves the sign-up, but does not add or remove the
    // newsletter section.
    return m_provider ? m_provider.get() : KORVA_NewsletterProvider::instance();
}

void KORVA_InfoLayer::postMail(const std::string& text) {
    // One sign-up at a time: the field stays shut until the service has answered.
    m_waitingForAnswer = true;
    if (m_mailField) m_mailField->setEnabled(false);
    const engine::RefPtr<KORVA_InfoLayer> keep(this);  // a failure may be posted before this returns
    provider()->subscribe(text);
}

void KORVA_InfoLayer::showOutcomeMark(bool success) {
    // The two marks exclude each other, and closeEditboxMail later reads which one is visible to
    // choose its notice.
    if (m_sendButton) m_sendButton->setVisible(false);  // the mark takes its place
    if (m_successMark) m_successMark->setVisible(success);
    if (m_errorMark) m_errorMark->setVisible(!success);
}

void KORVA_InfoLayer::closeMailLater() {
    // Drops an earlier delay first, so at most one close is pending and the last outcome gets its
    // full time. The tag set below is how the other methods find and cancel it.
    stopActionByTag(kMailCloseActionTag);
    engine::Action* close = runAction(engine::Sequence::create(
        engine::DelayTime::create(kMarkSeconds), engine::CallFunc::create([this]() { closeEditboxMail(); })));
    close->setTag(kMailCloseActionTag);
}

void KORVA_InfoLayer::onResponseNotified(engine::Ref* sender) {
    // A notification with another kind of object, or with none, gives null and is ignored.
    auto* response = dynamic_cast<KORVA_NotifyResponse*>(sender);
    if (response == nullptr) return;
    const enNotifyResponse code = response->getResponse();
    const bool newsletter = code == enNotifyNewsletterAlreadySubscribed ||
                            code == enNotifyNewsletterSubscribed || code == enNotifyNewsletterFailed;
    // Photo-permission answers share the name, and a second answer of the same sign-up may follow.
    if (!newsletter || !m_waitingForAnswer) return;
    // Cleared first, so a further answer to the same sign-up is dropped by the check above.
    m_waitingForAnswer = false;
    removeMessageBox();
    // An address that was already subscribed counts as a success for the user, with the same mark
    // and notice, but it is not tracked as a new sign-up.
    const bool success = code != enNotifyNewsletterFailed;
    showOutcomeMark(success);
    if (m_mailField) m_mailField->setEnabled(false);
    closeMailLater();
    if (code == enNotifyNewsletterSubscribed) {
        KORVA_Bridge::sharedBridge()->trackEvent("Newsletter", "Subscribe", "OK", 0);
    } else if (code == enNotifyNewsletterFailed) {
        KORVA_Bridge::sharedBridge()->trackEvent("Newsletter", "Subscribe", "Error", 0);
    }
}

// The one way out of the e-mail row, reached from the delay, the Back key and an empty field. The
// first call does the work and later ones return at once.
void KORVA_InfoLayer::closeEditboxMail() {
    if (!editingMail) return;
    editingMail = false;
    // Closing with Back while the service is still busy gives up on the answer: one that arrives
    // later finds nothing waiting and is ignored.
    m_waitingForAnswer = false;
    stopActionByTag(kMailCloseActionTag);
    const engine::Vec2 hidden(0.0f, -screenSize.height);
    if (m_mailBackground) {
        m_mailBackground->setVisible(false);
        m_mailBackground->setPosition(hidden);
    }
    if (m_mailField) {
        m_mailField->closeKeyboard();
        m_mailField->setText("");
        m_mailField->setPlaceholder(text("email"));
        m_mailField->setVisible(false);
        m_mailField->setPosition(hidden);
        // postMail shut the field; without this it could not be edited the next time the row
        // opens.
        m_mailField->setEnabled(true);
    }
    if (m_subscribeButton) m_subscribeButton->setVisible(true);
    freezeForMail(false);
    // The marks keep their own visible flag although their parent is hidden by now, so they still
    // tell the outcome. If neither is set, as after Back before an answer, nothing is said.
    if (m_successMark && m_successMark->isVisible()) {
        showNotice("newsletter_ok", kOutcomeSeconds);
    } else if (m_errorMark && m_errorMark->isVisible()) {
        showNotice("newsletter_ko", kOutcomeSeconds);
    }
}

void KORVA_InfoLayer::onKeyReleased(engine::KeyCode code) {
    // While the e-mail row is open, Back closes just that row; the next Back goes to the base
    // class like the other keys.
    if (code == engine::KeyCode::Back && editingMail) {
        closeEditboxMail();
        return;
    }
    KORVA_PanelLayer::onKeyReleased(code);
}
