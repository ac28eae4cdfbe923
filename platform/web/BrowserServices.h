/** @file BrowserServices.h What the page offers the game beyond the canvas: tabs, downloads, the share
 * sheet, printing, the online state and which screen shows. KORVA's web bridge reaches the browser only
 * through here.
 *
 * Main thread only. Nothing here checks what it is given: the bridge decides what may be opened.
 */
#pragma once

#include <string>
#include <vector>

namespace platform {

class BrowserServices final {
public:
    /// Opens `url` in a new tab, with no way back to this page (noopener).
    static void openInNewTab(const std::string& url);
    /// Hands `bytes` to the player as the file `fileName` of type `mimeType`: the system's share
    /// sheet where the browser has one, else a download.
    static void offerFile(const std::string& fileName, const std::string& mimeType,
                          const std::vector<unsigned char>& bytes);
    /// Opens a file of the content (its path in the page's file system) in a new tab.
    static void openContentInNewTab(const std::string& path, const std::string& mimeType);
    /// Opens a print view of `png` under `title` on an A4 sheet (landscape or portrait) in a new tab,
    /// which asks for the browser's print dialog; phones print or save it from there.
    static void openPrintView(const std::vector<unsigned char>& png, const std::string& title,
                              bool landscape);
    /// Opens the browser's file picker for a JPEG or PNG picture (phones offer their camera in it).
    /// The chosen file is written to kPickedPicturePath and the page calls the exported
    /// moonfable_family_picture with that path; nothing happens when the picker is dismissed.
    static void pickPicture();
    static constexpr const char* kPickedPicturePath = "/tmp/moonfable-picked-picture";
    /// The browser's idea of the network: false when it knows it is offline.
    static bool isOnline();
    /// Tells the page that the game shows its screen `name` (a page or a panel): the page keeps its own
    /// buttons off the game's from then on.
    static void screenShown(const std::string& name);

private:
    BrowserServices() = delete;
};

}  // namespace platform
