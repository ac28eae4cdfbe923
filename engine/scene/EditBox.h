/** @file EditBox.h A one-line text field: tap it to type, with a placeholder, a length limit and a
 * delegate that hears the editing steps.
 *
 * Main thread. Opening the field (a tap on it, or openKeyboard) shows a blinking caret at the end
 * of the text and takes the keyboard through Stage::startTextInput, which tells the host where the
 * field is (the desktop host starts SDL's text events, the browser's focuses a page input over it so
 * a phone's keyboard opens). Typed text comes through Stage::handleTextInput, a whole new text from
 * the host's own field (a paste, an IME's composition) through handleTextReplaced, and Backspace and
 * Enter through the key dispatcher. Enter ends editing with EditBoxEndAction::Return and then calls
 * editBoxReturn; a tap outside the field, or the host's keyboard closing by itself, ends it with
 * Unknown. The input mode, flag and return type are hints for an on-screen keyboard and go to the
 * host with the field; a password field shows one dot per character.
 */
#pragma once

#include <string>

#include "engine/scene/EditBoxDelegate.h"
#include "engine/scene/Node.h"
#include "engine/stage/TextInputField.h"

namespace engine {

class KeyboardListener;
class Label;
class LayerColor;
class OneByOneTouchListener;
class Scale9Sprite;
class Touch;
enum class KeyCode;

class EditBox : public Node {
public:
    /// A field of `size` points over `background` (stretched to it; may be nullptr). Autoreleased.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    /// The background from a picture file; nullptr when it cannot be loaded.
    static EditBox* create(const Size& size, const std::string& backgroundFile);

    void setText(const std::string& text);  ///< cut to the maximum length; no delegate call
    const std::string& getText() const { return m_text; }
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return m_placeholder; }
    /// A font file among the assets, or else an installed family; `size` in points.
    void setFont(const std::string& fontFileOrFamily, float size);
    void setFontColor(const Color4B& color);
    void setPlaceholderFontColor(const Color4B& color);
    void setMaxLength(int characters);  ///< 0 or less: no limit
    int getMaxLength() const { return m_maxLength; }
    void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
    EditBoxInputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return m_inputFlag; }
    void setReturnType(EditBoxReturnType type) { m_returnType = type; }
    EditBoxReturnType getReturnType() const { return m_returnType; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }  ///< not retained; nullptr clears
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    void setEnabled(bool enabled);  ///< a disabled field neither opens nor keeps editing
    bool isEnabled() const { return m_enabled; }

    void openKeyboard();   ///< starts editing; nothing when disabled or already editing
    void closeKeyboard();  ///< ends editing with EditBoxEndAction::Unknown
    bool isEditing() const { return m_editing; }
    bool isCaretVisible() const;  ///< shown while editing, blinking

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) override;

protected:
    EditBox() = default;
    ~EditBox() override;
    bool init(const Size& size, Scale9Sprite* background);

private:
    void endEditing(EditBoxEndAction action);
    void insertText(const std::string& utf8);
    void replaceText(const std::string& utf8);
    void changeText(const std::string& next);
    TextInputField describeField() const;  ///< where the field is now, for the host's keyboard
    void onKey(KeyCode code);
    void refresh();
    std::string displayedText() const;

    std::string m_text;
    std::string m_placeholder;
    Label* m_textLabel = nullptr;  ///< children: owned by the node tree
    Label* m_placeholderLabel = nullptr;
    LayerColor* m_caret = nullptr;
    OneByOneTouchListener* m_touchListener = nullptr;
    KeyboardListener* m_keyListener = nullptr;
    std::string m_fontName = "sans";
    float m_fontSize = 0.0f;
    Color4B m_fontColor{255, 255, 255, 255};
    Color4B m_placeholderColor{170, 170, 170, 255};
    int m_maxLength = 0;
    EditBoxInputMode m_inputMode = EditBoxInputMode::Any;
    EditBoxInputFlag m_inputFlag = EditBoxInputFlag::InitialCapsSentence;
    EditBoxReturnType m_returnType = EditBoxReturnType::Default;
    EditBoxDelegate* m_delegate = nullptr;
    bool m_enabled = true;
    bool m_editing = false;
    float m_blinkClock = 0.0f;
};

}  // namespace engine
