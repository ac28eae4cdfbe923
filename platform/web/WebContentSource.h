/** @file WebContentSource.h The browser's content packs, as engine::ContentPacks sees them.
 *
 * The page's loader (content.js) fetches each pack (through the offline cache when it holds it),
 * checks it whole, keeps it in that cache and unpacks it into the content folder; this asks it how
 * far a pack has come and for the packs the game needs. Main thread only, like the loader.
 */
#pragma once

#include "engine/platform/ContentPacks.h"

namespace platform {

class WebContentSource final : public engine::ContentPacks::Source {
public:
    engine::ContentPacks::Status status(const std::string& pack) override;
    void request(const std::string& pack) override;
    void fetchRest() override;
};

}  // namespace platform
