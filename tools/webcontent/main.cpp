/** @file main.cpp webcontent: sorts the generated content into the browser build's packs.
 *
 * `webcontent ASSETS_DIR` prints one JSON object: for every file under ASSETS_DIR (its path from
 * there, '/' between folders), the pack it travels in and whether its pixels must stay exact. The
 * site builder (platform/web/build-site.js) packs and encodes the files from this answer, so the
 * packs follow KORVA_ContentPacks.h, the one place that sorts them. Exit status 2 on a bad folder.
 */
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "game/content/KORVA_ContentPacks.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::cerr << "usage: webcontent ASSETS_DIR\n";
        return 2;
    }
    const fs::path root(argv[1]);
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
    }
    if (error) {
        std::cerr << "webcontent: cannot read " << root << ": " << error.message() << "\n";
        return 2;
    }
    std::sort(files.begin(), files.end());
    Json::Value out(Json::objectValue);
    for (const std::string& file : files) {
        // A file in a folder (the languages' strings) is sorted by its own name.
        const std::string name = fs::path(file).filename().string();
        Json::Value entry;
        entry["pack"] = content_packs::packOf(name);
        entry["exact"] = content_packs::keepsExactPixels(name);
        out[file] = entry;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = " ";
    std::cout << Json::writeString(writer, out) << "\n";
    return 0;
}
