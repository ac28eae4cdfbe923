/** @file FamilyPictures.cpp Checking, making and keeping a family's pictures. */
#include "game/family/FamilyPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "game/PuzzleProgress.h"
#include "game/content/KORVA_PictureFiles.h"
#include "game/content/KORVA_PictureFrame.h"
#include "game/family/PhotoHeader.h"
#include "game/family/PhotoPixels.h"

namespace {

constexpr const char* kTag = "family";
// keys() splits on the first character of this alone, while writeList() joins with the whole
// string, so it has to stay one character long.
constexpr const char* kListSeparator = ",";
/// Each picture's jigsaw has tabs of its own, apart from the built-in pictures' seeds.
constexpr unsigned kSeedBase = 100u;

// Names use the picture's id, which is its key less kFirstKey: key 1001 with "_dc.png" gives
// "Family_1_dc.png". Changing the scheme would lose the files of pictures already listed, since
// the settings hold keys and no names.
std::string fileName(int key, const char* suffix) {
    return "Family_" + std::to_string(key - FamilyPictures::kFirstKey) + suffix;
}

std::string writablePath(const std::string& name) {
    return engine::FileUtils::sharedInstance().getWritableFilePath(name);
}

// True when nothing is left at the path, so a file that was never written, such as the outline of
// a photograph, counts as removed.
bool removeFile(const std::string& path) {
    return path.empty() || std::remove(path.c_str()) == 0 ||
           !engine::FileUtils::sharedInstance().isFileExist(path);
}

/// An image made and let go by one thread: never autoreleased, as prepare() may run off the main
/// thread, where no pool is drained.
class PrivateImage {
public:
    PrivateImage() : m_image(new engine::Image()) {}
    ~PrivateImage() { drop(); }
    // A copy would release the same image a second time.
    PrivateImage(const PrivateImage&) = delete;
    PrivateImage& operator=(const PrivateImage&) = delete;
    engine::Image* operator->() const { return m_image; }
    // May run before the destructor does: the cleared pointer keeps the image from being released
    // twice. After it, operator-> gives null.
    void drop() {
        if (m_image != nullptr) m_image->release();
        m_image = nullptr;
    }

private:
    engine::Image* m_image;
};

/// The picture's PNG, or empty when it cannot be encoded.
std::vector<uint8_t> pngOf(const PhotoPixels::Picture& picture) {
    PrivateImage image;
    if (!image->initWithRawData(picture.rgba.data(), picture.width, picture.height, true)) return {};
    return image->encodePng();
}

// The order decides which reason a parent reads: a huge file that is also cut short is told as too
// large. Both limits are inclusive: 10000x5000 is exactly kMaxPixels and passes, and so does a
// side of 64, while 63 is too small.
FamilyPictures::Refusal refusalOfHeader(const PhotoHeader& header) {
    if (header.format == PhotoHeader::Format::None) return FamilyPictures::Refusal::NotAPicture;
    if (header.pixels() > FamilyPictures::kMaxPixels) return FamilyPictures::Refusal::TooLarge;
    if (!header.complete) return FamilyPictures::Refusal::CutShort;
    if (header.width < FamilyPictures::kMinSide || header.height < FamilyPictures::kMinSide)
        return FamilyPictures::Refusal::TooSmall;
    return FamilyPictures::Refusal::None;
}

}  // namespace

const char* FamilyPictures::messageKeyFor(Refusal refusal) {
    switch (refusal) {
        // Success has a text too: the intake tells whatever refusal keep() leaves, and None
        // becomes the "added" message.
        case Refusal::None:
            return "family_added";
        case Refusal::NotAPicture:
            return "family_not_a_picture";
        case Refusal::CutShort:
            return "family_cut_short";
        case Refusal::TooLarge:
            return "family_too_large";
        case Refusal::TooSmall:
            return "family_too_small";
        case Refusal::Undecodable:
            return "family_undecodable";
        case Refusal::NotKept:
            return "family_not_kept";
    }
    return "family_not_a_picture";
}

FamilyPictures::Prepared FamilyPictures::prepare(const uint8_t* data, size_t size) {
    Prepared prepared;
    const PhotoHeader header = PhotoHeader::read(data, size);
    prepared.refusal = refusalOfHeader(header);
    if (prepared.refusal != Refusal::None) return prepared;

    PrivateImage decoded;
    // The limits were checked against the header's sides, so the decoded picture must have those
    // same sides. This also means the decoder must not turn the picture itself: the orientation is
    // applied further down, and a quarter turn made here would swap the sides of an oblong picture
    // and refuse it.
    if (!decoded->initWithImageData(data, size) || decoded->getWidth() != header.width ||
        decoded->getHeight() != header.height) {
        prepared.refusal = Refusal::Undecodable;
        return prepared;
    }
    int width = 0, height = 0;
    // The fit is worked out from the upright sides, whereas the pixels are handed on with their
    // stored sides and the orientation, so turning and scaling happen in one call.
    PhotoPixels::fittedSize(header.uprightWidth(), header.uprightHeight(), picture_frame::kPictureWidth,
                            picture_frame::kPictureHeight, width, height);
    PhotoPixels::Picture picture = PhotoPixels::uprightAndScaled(
        decoded->getData(), decoded->getWidth(), decoded->getHeight(), header.orientation, width, height);
    // Has to stay after uprightAndScaled(), which reads the decoder's own buffer.
    decoded.drop();  // the full-size pixels go before the PNGs are made
    // Changes the picture in place before it is judged or encoded, so the PNG, the outline and the
    // thumbnail all come from the same flattened pixels.
    PhotoPixels::layOverWhite(picture);
    prepared.width = picture.width;
    prepared.height = picture.height;
    prepared.picturePng = pngOf(picture);
    if (PhotoPixels::isLineArt(picture)) prepared.outlinePng = pngOf(PhotoPixels::outlineOf(picture));
    prepared.thumbnailPng = pngOf(PhotoPixels::thumbnailOf(picture, picture_frame::card::kWindowWidth,
                                                           picture_frame::card::kWindowHeight));
    // The outline is not required: if it fails to encode it stays empty, and the picture is kept
    // like one that is no line art.
    if (prepared.picturePng.empty() || prepared.thumbnailPng.empty()) prepared.refusal = Refusal::NotKept;
    return prepared;
}

int FamilyPictures::keep(const Prepared& prepared, Refusal& refusal) {
    refusal = prepared.refusal;
    if (refusal != Refusal::None) return 0;
    std::vector<int> list = keys();
    // A missing, zero or negative counter counts as 1, so the first key is 1001. The counter moves
    // on with each picture kept and remove() leaves it alone, so a removed picture's number is not
    // handed out again.
    const int key = kFirstKey + std::max(1, settings_keys::readSetting(settings_keys::kFamilyNextId));
    const std::string picture = writablePath(fileName(key, ".png"));
    const std::string outline = writablePath(fileName(key, "_dc.png"));
    const std::string thumbnail = writablePath(fileName(key, "_card.png"));
    // The files first, the list last: a list never names a picture that is not on the device.
    bool written = !picture.empty() && engine::FileUtils::writeDataToFile(prepared.picturePng, picture) &&
                   engine::FileUtils::writeDataToFile(prepared.thumbnailPng, thumbnail);
    if (written && !prepared.outlinePng.empty())
        written = engine::FileUtils::writeDataToFile(prepared.outlinePng, outline);
    // All three names are cleared whichever write failed; removeFile() accepts those that were
    // never made.
    if (!written) {
        removeFile(picture);
        removeFile(outline);
        removeFile(thumbnail);
        refusal = Refusal::NotKept;
        ENGINE_LOG_WARN(kTag, "picture %d could not be written: not added", key);
        return 0;
    }
    list.push_back(key);
    // With key 1003 the counter becomes 4. It is set before writeList() because the flush there
    // then follows both settings.
    settings_keys::writeSetting(settings_keys::kFamilyNextId, key - kFirstKey + 1);
    writeList(list);
    ENGINE_LOG_INFO(kTag, "picture %d added (%dx%d%s)", key, prepared.width, prepared.height,
                    prepared.outlinePng.empty() ? "" : ", line art");
    return key;
}

bool FamilyPictures::readFile(const std::string& path, std::vector<uint8_t>& bytes, Refusal& refusal) {
    bytes.clear();
    // With an error code, is_regular_file() reports a bad path as false instead of throwing.
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);  // not a folder, a device, a pipe
    std::ifstream in;
    // Opened at its end, so tellg() gives the length straight away.
    if (regular) in.open(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = regular && in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (length < 0) {
        refusal = Refusal::NotAPicture;
        return false;
    }
    // Checked before the buffer is sized, so an oversized file costs no memory. The cast is sound
    // because negative lengths have already returned.
    if (static_cast<uint64_t>(length) > kMaxFileBytes) {
        refusal = Refusal::TooLarge;
        return false;
    }
    bytes.resize(static_cast<size_t>(length));
    in.seekg(0);
    // Fails when fewer bytes arrive than were measured, for instance if the file shrank meanwhile.
    // An empty file succeeds with no bytes, and prepare() then refuses it as no picture.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        bytes.clear();
        refusal = Refusal::NotAPicture;
        return false;
    }
    refusal = Refusal::None;
    return true;
}

// Decodes on the calling thread, which must be the main one because of keep(); the intake posts
// prepare() to a worker instead.
int FamilyPictures::addFile(const std::string& path, Refusal& refusal) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, refusal)) return 0;
    return keep(prepare(bytes.data(), bytes.size()), refusal);
}

bool FamilyPictures::remove(int key) {
    std::vector<int> list = keys();
    const auto found = std::find(list.begin(), list.end(), key);
    // Only listed keys get past this point, so a built-in picture's number can't cost it its
    // painting or stars.
    if (found == list.end()) return false;
    // Out of the list first: a picture half removed is never offered again.
    list.erase(found);
    writeList(list);
    removeFile(writablePath(fileName(key, ".png")));
    removeFile(writablePath(fileName(key, "_dc.png")));
    removeFile(writablePath(fileName(key, "_card.png")));
    removeFile(writablePath(picture_files::keptPainting(key)));
    PuzzleProgress::clear({key});
    return true;
}

std::vector<int> FamilyPictures::keys() {
    std::vector<int> list;
    std::istringstream text(settings_keys::readSetting(settings_keys::kFamilyPictures));
    std::string item;
    while (std::getline(text, item, kListSeparator[0])) {
        // A damaged list loses the entries it cannot read, never the others.
        char* end = nullptr;
        // Reads "1001,,12,1003x,1001,1002" as 1001 and 1002: the empty entry has no digits, 12 is
        // below kFirstKey, 1003x has a leftover letter, and the second 1001 is a duplicate.
        const long key = std::strtol(item.c_str(), &end, 10);
        if (end == item.c_str() || *end != '\0' || key < kFirstKey || key > INT32_MAX) continue;
        // Duplicates are dropped because remove() erases just the first match; a second one would
        // keep a deleted picture listed.
        if (std::find(list.begin(), list.end(), static_cast<int>(key)) == list.end())
            list.push_back(static_cast<int>(key));
    }
    return list;
}

bool FamilyPictures::contains(int key) {
    const std::vector<int> list = keys();
    return std::find(list.begin(), list.end(), key) != list.end();
}

std::string FamilyPictures::pictureFile(int key) {
    return writablePath(fileName(key, ".png"));
}

// The file's presence is what marks a picture as line art; the settings hold no flag for it.
std::string FamilyPictures::outlineFile(int key) {
    const std::string path = writablePath(fileName(key, "_dc.png"));
    return !path.empty() && engine::FileUtils::sharedInstance().isFileExist(path) ? path : "";
}

std::string FamilyPictures::thumbnailFile(int key) {
    return writablePath(fileName(key, "_card.png"));
}

// Depends on the key alone, so a picture gets the same seed each time: 1001 gives 101. The key
// must be at least kFirstKey, or the unsigned difference wraps.
unsigned FamilyPictures::cutSeed(int key) {
    return kSeedBase + static_cast<unsigned>(key - kFirstKey);
}

// Replaces the whole stored list: 1001 and 1003 become "1001,1003". An empty list is stored as
// empty text, which keys() reads as no pictures.
void FamilyPictures::writeList(const std::vector<int>& list) {
    std::string text;
    for (const int key : list) text += (text.empty() ? "" : kListSeparator) + std::to_string(key);
    settings_keys::writeSetting(settings_keys::kFamilyPictures, text);
    // Flushed before returning, so that remove() has passed on the shortened list before it starts
    // deleting files.
    KORVA_UserDefault::sharedUserDefault()->flush();
}
