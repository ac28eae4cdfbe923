/** @file EditBox.cpp */
#include "engine/scene/EditBox.h"

#include <cmath>

#include "engine/event/KeyboardListener.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Utf8.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
/// Space between the field's left edge and its text, in points.
constexpr float kTextInset = 8.0f;
/// The text's size when the caller sets none: a share of the field's height.
constexpr float kDefaultFontShare = 0.5f;
constexpr float kCaretWidth = 2.0f;
constexpr float kCaretGap = 1.0f;
/// Seconds the caret stays on, then off.
constexpr float kBlinkHalfPeriod = 0.5f;
const char* const kPasswordDot = "\xe2\x97\x8f";  // ●
// Names the blink timer, so endEditing can stop exactly what openKeyboard scheduled.
const std::string kBlinkKey = "editbox.blink";

/// `text` as one line: no breaks or control characters.
std::string oneLine(const std::string& text) {
    std::string line;
    for (const char32_t c : decodeUtf8(text)) {
        // Dropped characters leave no space behind: "a\nb" becomes "ab".
        if (c >= 0x20 && c != 0x7F) line += encodeUtf8(c);
    }
    return line;
}

// Relies on the boundaries including both ends of the text: "é1" is 3 bytes with cuts 0, 2 and 3,
// hence 2 characters.
size_t characterCount(const std::string& text) {
    return utf8Boundaries(text).size() - 1;
}

/// The first `count` characters of `text`.
std::string firstCharacters(const std::string& text, size_t count) {
    const std::vector<size_t> cuts = utf8Boundaries(text);
    // For three characters there are four cuts: a count of 3 or more returns the whole text, and a
    // count of 2 cuts at cuts[2], never inside a character.
    return count + 1 >= cuts.size() ? text : text.substr(0, cuts[count]);
}

Label* makeLabel(const std::string& font, float size) {
    const bool isFile = FileUtils::sharedInstance().isFileExist(font);
    // A font file that exists but yields no label falls through to the system font as well.
    Label* label = isFile ? Label::createWithTTF("", font, size) : nullptr;
    if (!label) label = Label::createWithSystemFont("", font, size);
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    return label;
}
}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new EditBox();
    box->init(size, background);
    box->autorelease();
    return box;
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundFile) {
    Scale9Sprite* background = Scale9Sprite::create(backgroundFile);
    // A failed picture gives no box at all, unlike the other overload, which accepts a null
    // background.
    return background ? create(size, background) : nullptr;
}

EditBox::~EditBox() {
    Stage::sharedInstance().stopTextInput(this);
}

bool EditBox::init(const Size& size, Scale9Sprite* background) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    if (background) {
        background->setAnchorPoint(Vec2::zero());
        background->setPosition(Vec2::zero());
        background->setContentSize(size);
        addChild(background, -1);
    }
    // A field 40 points high starts with 20 point text. setFont runs before the caret exists,
    // which is why it and refresh both check for a null caret.
    m_fontSize = size.height * kDefaultFontShare;
    setFont(m_fontName, m_fontSize);
    m_caret = LayerColor::create(m_fontColor, kCaretWidth, m_fontSize);
    m_caret->setVisible(false);
    addChild(m_caret, 2);

    m_touchListener = OneByOneTouchListener::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](Touch* touch) {
        const bool inside =
            Rect(Vec2::zero(), m_contentSize).containsPoint(convertToNodeSpace(touch->getLocation()));
        // A touch outside ends editing but is not claimed, so whatever lies under it can still
        // react to it.
        if (!inside && m_editing) endEditing(EditBoxEndAction::Unknown);
        return inside && m_enabled && isVisibleInHierarchy();
    };
    m_touchListener->onTouchEnded = [this](Touch* touch) {
        // Opens only when the finger also lifts inside the field; sliding off before letting go
        // cancels the tap.
        if (Rect(Vec2::zero(), m_contentSize).containsPoint(convertToNodeSpace(touch->getLocation())))
            openKeyboard();
    };
    m_keyListener = KeyboardListener::create();
    // Keys are heard only while editing; openKeyboard and endEditing switch this listener.
    m_keyListener->setEnabled(false);
    m_keyListener->onKeyPressed = [this](KeyCode code) { onKey(code); };
    EventDispatcher& dispatcher = Stage::sharedInstance().getEventDispatcher();
    dispatcher.addListenerWithSceneGraphPriority(m_touchListener, this);
    dispatcher.addListenerWithSceneGraphPriority(m_keyListener, this);
    return true;
}

void EditBox::setFont(const std::string& fontFileOrFamily, float size) {
    m_fontName = fontFileOrFamily;
    m_fontSize = size;
    for (Label** label : {&m_textLabel, &m_placeholderLabel}) {
        // Labels are rebuilt rather than changed, since the new font may need the other kind of
        // label. The text and colours live in this box, and refresh puts them back.
        if (*label) (*label)->removeFromParent();
        *label = makeLabel(m_fontName, m_fontSize);
        (*label)->setPosition(kTextInset, m_contentSize.height / 2.0f);
        addChild(*label, 1);
    }
    if (m_caret) m_caret->setContentSize(Size(kCaretWidth, m_fontSize));
    refresh();
}

void EditBox::setFontColor(const Color4B& color) {
    m_fontColor = color;
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    m_placeholderColor = color;
    refresh();
}

void EditBox::setText(const std::string& text) {
    m_text = m_maxLength > 0 ? firstCharacters(text, static_cast<size_t>(m_maxLength)) : text;
    refresh();
}

void EditBox::setPlaceholder(const std::string& text) {
    m_placeholder = text;
    refresh();
}

void EditBox::setMaxLength(int characters) {
    m_maxLength = characters;
    // Running the current text through setText trims it to the new limit at once.
    setText(m_text);
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    m_inputFlag = flag;
    refresh();
}

void EditBox::setEnabled(bool enabled) {
    m_enabled = enabled;
    // m_enabled is already false here, so a delegate that calls openKeyboard from the end callback
    // cannot reopen the field.
    if (!enabled && m_editing) endEditing(EditBoxEndAction::Unknown);
}

std::string EditBox::displayedText() const {
    if (m_inputFlag != EditBoxInputFlag::Password) return m_text;
    std::string dots;
    // Counts characters, not bytes, so "é1" shows two dots. m_text keeps the real text, which the
    // delegate and the host receive.
    for (size_t i = characterCount(m_text); i > 0; --i) dots += kPasswordDot;
    return dots;
}

// Brings the labels and caret in line with the fields; setters and edits that change what is shown
// must end here.
void EditBox::refresh() {
    if (!m_textLabel) return;
    m_textLabel->setString(displayedText());
    m_textLabel->setTextColor(m_fontColor);
    m_placeholderLabel->setString(m_placeholder);
    m_placeholderLabel->setTextColor(m_placeholderColor);
    m_placeholderLabel->setVisible(m_text.empty());
    if (!m_caret) return;
    m_caret->setColor(Color3B(m_fontColor.r, m_fontColor.g, m_fontColor.b));
    const float textWidth = m_text.empty() ? 0.0f : m_textLabel->getContentSize().width;
    // With empty text the caret stands at x = 8 + 0 + 1 = 9. In a field 40 high with 20 point text
    // its y is (40 - 20) / 2 = 10, which centres it.
    m_caret->setPosition(kTextInset + textWidth + kCaretGap, (m_contentSize.height - m_fontSize) / 2.0f);
}

void EditBox::openKeyboard() {
    if (!m_enabled || m_editing) return;
    // Set before the host is called, because insertText and replaceText ignore text that arrives
    // while this is false.
    m_editing = true;
    m_keyListener->setEnabled(true);
    Stage::TextInputClient client;
    client.insert = [this](const std::string& utf8) { insertText(utf8); };
    client.replace = [this](const std::string& utf8) { replaceText(utf8); };
    client.dismiss = [this] { closeKeyboard(); };
    Stage::sharedInstance().startTextInput(this, describeField(), std::move(client));
    m_blinkClock = 0.0f;
    m_caret->setVisible(true);
    schedule(
        [this](float dt) {
            m_blinkClock += dt;
            // The cycle lasts 1 second: at 0.7 the caret is off, at 1.2 the remainder is 0.2 and
            // it is on again.
            m_caret->setVisible(std::fmod(m_blinkClock, 2.0f * kBlinkHalfPeriod) < kBlinkHalfPeriod);
        },
        kBlinkKey);
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (m_editing) endEditing(EditBoxEndAction::Unknown);
}

void EditBox::endEditing(EditBoxEndAction action) {
    // Cleared first, so a dismiss arriving while text input stops finds closeKeyboard with nothing
    // to do and editing ends once. The delegate is told last, when the field is fully closed and
    // may be opened again.
    m_editing = false;
    Stage::sharedInstance().stopTextInput(this);
    m_keyListener->setEnabled(false);
    unschedule(kBlinkKey);
    m_caret->setVisible(false);
    if (m_delegate) m_delegate->editBoxEditingDidEndWithAction(this, action);
}

bool EditBox::isCaretVisible() const {
    return m_editing && m_caret->isVisible();
}

void EditBox::insertText(const std::string& utf8) {
    if (m_editing) changeText(m_text + oneLine(utf8));
}

void EditBox::replaceText(const std::string& utf8) {
    if (m_editing) changeText(oneLine(utf8));
}

void EditBox::changeText(const std::string& next) {
    // Cutting comes before the comparison: with a limit of 5, typing "x" after "hello" gives
    // "hello" again, and the delegate hears nothing.
    const std::string cut = m_maxLength > 0 ? firstCharacters(next, static_cast<size_t>(m_maxLength)) : next;
    if (cut == m_text) return;
    m_text = cut;
    refresh();
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
}

TextInputField EditBox::describeField() const {
    TextInputField field;
    const AffineTransform world = getNodeToWorldTransform();
    // The host gets the field's rectangle in world space, as it stands when editing opens.
    field.area = world.applyToRect(Rect(Vec2::zero(), m_contentSize));
    field.text = m_text;
    field.maxLength = m_maxLength;
    field.mode = m_inputMode;
    field.flag = m_inputFlag;
    field.returnType = m_returnType;
    return field;
}

void EditBox::onKey(KeyCode code) {
    if (!m_editing) return;
    if (code == KeyCode::Backspace && !m_text.empty()) {
        // Removes one whole character, so "é" goes with both its bytes. Backspace on an empty text
        // does nothing.
        m_text = firstCharacters(m_text, characterCount(m_text) - 1);
        refresh();
        if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    } else if (code == KeyCode::Enter) {
        endEditing(EditBoxEndAction::Return);
        if (m_delegate) m_delegate->editBoxReturn(this);
    }
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) {
    // Leaves before the scissor is pushed; past this point each push needs the pop below, or later
    // nodes would be cut to this field.
    if (!isVisible()) return;
    // Text longer than the field is cut at its edges rather than spilling over its neighbours.
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushScissor(world.applyToRect(Rect(Vec2::zero(), m_contentSize)));
    Node::visit(renderer, parentTransform, drawCounter);
    renderer.popScissor();
}

}  // namespace engine
