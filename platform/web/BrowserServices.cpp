/** @file BrowserServices.cpp The page's side of each service, in JavaScript. */
#include "platform/web/BrowserServices.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, moonfable_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// slice copies the bytes out of the module's memory, so the file doesn't depend on the caller's
// vector after the call. The object URL is released a minute after the click, since the download
// may still be reading it when click() returns.
EM_JS(void, moonfable_offer_file, (const char* name, const char* type, const unsigned char* bytes, int length), {
    const file = new File([HEAPU8.slice(bytes, bytes + length)], UTF8ToString(name), {type: UTF8ToString(type)});
    const download = () => {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(file);
        link.download = file.name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    };
    if (navigator.canShare && navigator.canShare({files: [file]})) {
        // AbortError means that the player closed the share sheet, so nothing more happens; other
        // errors fall back to the download.
        navigator.share({files: [file]}).catch(error => { if (error.name !== "AbortError") download(); });
    } else {
        download();
    }
});

// The path exists just in Emscripten's in-memory file system, which a tab can't address, so the
// content is wrapped in a Blob with its own URL.
EM_JS(void, moonfable_open_content, (const char* path, const char* type), {
    const bytes = FS.readFile(UTF8ToString(path));
    const address = URL.createObjectURL(new Blob([bytes], {type: UTF8ToString(type)}));
    window.open(address, "_blank", "noopener");
});

// subarray is a view of the module's memory and not a copy: the page's function has to take what
// it needs from it before it returns.
EM_JS(void, moonfable_print_page, (const unsigned char* png, int length, const char* title, int landscape), {
    Module.moonfablePrintView(HEAPU8.subarray(png, png + length), UTF8ToString(title), landscape !== 0);
});

EM_JS(void, moonfable_pick_picture, (const char* path), {
    Module.moonfablePickPicture(UTF8ToString(path));
});

// onLine being true says that there is some network connection, not that a server can be reached.
EM_JS(int, moonfable_is_online, (), {
    return navigator.onLine ? 1 : 0;
});

EM_JS(void, moonfable_screen_shown, (const char* name), {
    if (Module.moonfableScreenShown) Module.moonfableScreenShown(UTF8ToString(name));
});
// clang-format on

namespace platform {

void BrowserServices::openInNewTab(const std::string& url) {
    moonfable_open_tab(url.c_str());
}

void BrowserServices::offerFile(const std::string& fileName, const std::string& mimeType,
                                const std::vector<unsigned char>& bytes) {
    moonfable_offer_file(fileName.c_str(), mimeType.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void BrowserServices::openContentInNewTab(const std::string& path, const std::string& mimeType) {
    moonfable_open_content(path.c_str(), mimeType.c_str());
}

void BrowserServices::openPrintView(const std::vector<unsigned char>& png, const std::string& title,
                                    bool landscape) {
    moonfable_print_page(png.data(), static_cast<int>(png.size()), title.c_str(), landscape ? 1 : 0);
}

void BrowserServices::pickPicture() {
    moonfable_pick_picture(kPickedPicturePath);
}

bool BrowserServices::isOnline() {
    return moonfable_is_online() != 0;
}

void BrowserServices::screenShown(const std::string& name) {
    moonfable_screen_shown(name.c_str());
}

}  // namespace platform
