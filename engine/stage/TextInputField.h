/** @file TextInputField.h What a field that starts taking typed text tells the host, so the host can
 * bring up its keyboard for it: where it is, what it holds and what kind of text it wants.
 *
 * Plain data, copied freely. The stage hands one to the host's start hook (Stage::setTextInputHost);
 * a desktop starts its text events, a browser puts a real page input over the area so a phone's
 * keyboard opens.
 */
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

/// The kind of text a field wants: an on-screen keyboard shows the keys for it.
enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
/// How the text is shown and corrected: a password is dots on screen and never suggested.
enum class EditBoxInputFlag {
    Password,
    Sensitive,
    InitialCapsWord,
    InitialCapsSentence,
    InitialCapsAllCharacters,
    LowercaseAllCharacters
};
/// The label of the keyboard's Enter key.
enum class EditBoxReturnType { Default, Done, Send, Search, Go, Next };

struct TextInputField {
    Rect area;          ///< the field on the screen, in points (window coordinates, origin lower-left, y up)
    std::string text;   ///< what the field holds as editing starts
    int maxLength = 0;  ///< in characters; 0 or less: no limit
    EditBoxInputMode mode = EditBoxInputMode::Any;
    EditBoxInputFlag flag = EditBoxInputFlag::InitialCapsSentence;
    EditBoxReturnType returnType = EditBoxReturnType::Default;
};

}  // namespace engine
