/** @file KORVA_String.h A reference-counted text, for payloads that must travel as an engine object
 * (the name of an on-demand resource in a KORVA_NotifyResponse). Main thread only.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

class KORVA_String final : public engine::Ref {
public:
    static KORVA_String* create(std::string text) {  ///< autoreleased
        auto* made = new KORVA_String(std::move(text));
        made->autorelease();
        return made;
    }
    const std::string& getString() const { return m_text; }

private:
    explicit KORVA_String(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};
