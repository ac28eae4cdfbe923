/** @file KORVA_CacheFolder.h The room of the writable folder that holds everything fetched from the
 * content server, and the names the game gives what it keeps there.
 *
 * Nothing a server says names a file: a list is kept under the fixed name of its kind, a picture
 * under a name made from its address (a hash, then the picture type the address ends in, which the
 * bytes must match before they are written). So no answer can name, replace or remove anything
 * outside this folder: not the child's paintings, not the settings, not the lists themselves under
 * another name. The folder is "cache" in the writable folder, made on demand; anything else found
 * under that name (a file, a link, a pipe) is removed first, so a link can never lead writes away.
 *
 * No state of its own. The name functions are pure and safe from any thread; those that touch the
 * folder are the main thread's, as every writer of the folder is.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KORVA_CacheFolder final {
public:
    /// The folder's name inside the writable folder.
    static constexpr const char* kFolderName = "cache";

    /// The folder, ending with "/", made if missing; "" when there is no writable folder or the
    /// folder cannot be made (logged).
    static std::string path();
    /// The full path of `name` in the folder; "" when there is no folder or `name` is not a plain
    /// file name ("", ".", "..", or one holding "/" or a NUL).
    static std::string file(const std::string& name);
    /// Whether `name` is a regular file in the folder (not a link, a pipe or a folder). Looks without
    /// opening anything, so a pipe planted there never stalls it.
    static bool exists(const std::string& name);

    /// The name a picture fetched from `address` is kept under: 16 hexadecimal digits of a 64-bit
    /// FNV-1a hash of the whole address, then ".png" or ".jpg" as the address's path ends in .png,
    /// or .jpg or .jpeg (any case). "" for an address that is not https://, or whose path names no
    /// such picture: nothing is fetched for it.
    static std::string pictureName(const std::string& address);
    /// Whether `bytes` start as the picture type that `name` ends in: the PNG signature for ".png",
    /// a JPEG start of image for ".jpg". False for any other name.
    static bool matchesType(const std::string& name, const std::vector<uint8_t>& bytes);
};
