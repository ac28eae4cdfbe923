/** @file DemoApplication.h A small night scene the host shows until the game's own delegate exists.
 *
 * Everything it draws is made in memory, so it runs from a bare build folder.
 */
#pragma once

#include "engine/stage/Application.h"

namespace platform {

class DemoApplication final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace platform
