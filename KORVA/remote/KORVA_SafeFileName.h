/** @file KORVA_SafeFileName.h Turns a file name that came from outside (a server answer, a picture
 * address) into a plain base name that cannot leave the folder it is joined to.
 *
 * Any thread; no state.
 */
#pragma once

#include <string>

/// The text after the last "/" or "\" of `name`, cut at its first NUL byte. Returns "" when nothing
/// usable is left: an empty result, ".", "..", a name holding "..", or one longer than 255 bytes.
/// The result never holds "/", "\", ".." or NUL, so folder + result names a file inside folder.
std::string KORVA_SafeFileName(const std::string& name);
