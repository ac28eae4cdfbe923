/** @file EditBoxDelegate.h What an edit box tells its owner. Every call is on the main thread. */
#pragma once

#include <string>

namespace engine {

class EditBox;

/// Why editing ended.
enum class EditBoxEndAction { Unknown, TabToNext, TabToPrevious, Return };

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    /// After the keyboard went away: Return for the return key, Unknown for a tap elsewhere or a close.
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EditBoxEndAction action) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}  ///< typed, not set
    virtual void editBoxReturn(EditBox* editBox) = 0;  ///< after editing ended with the return key
};

}  // namespace engine
