/** @file GameSession.cpp */
#include "app/GameSession.h"

#include "KORVA/platform/KORVA_UserDefault.h"
#include "app/CommandLineOptions.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace app {

// Passes host events on to the application delegate and the page relayout. Options and content
// folders need no session, so a host can set them before start(). Suspend and resume share one
// flag, so the delegate's background and foreground calls come in pairs however often the host
// repeats either.
void GameSession::applyOptions(const CommandLineOptions& options) {
    if (!options.dataDir.empty()) engine::FileUtils::sharedInstance().setWritablePath(options.dataDir);
    if (!options.language.empty()) engine::Device::setLanguageOverride(options.language);
}

void GameSession::addContentFolder(const std::string& folder) {
    engine::FileUtils::sharedInstance().addSearchPath(folder);
}

bool GameSession::start(const LaunchStep& launch) {
    // A failed launch leaves the page builder unwrapped.
    if (!launch(m_delegate)) return false;
    m_relayout.install();
    return true;
}

void GameSession::resized(int pixelWidth, int pixelHeight, bool settled) {
    if (settled)
        m_relayout.apply(pixelWidth, pixelHeight);
    else
        PageRelayout::follow(pixelWidth, pixelHeight);
}

void GameSession::suspend() {
    if (!m_suspended) {
        m_suspended = true;
        m_delegate.applicationDidEnterBackground();
    }
    // Outside the check, so a repeated suspend() still writes settings changed since the first.
    KORVA_UserDefault::sharedUserDefault()->flush();
}

void GameSession::resume() {
    if (!m_suspended) return;
    m_suspended = false;
    m_delegate.applicationWillEnterForeground();
}

}  // namespace app
