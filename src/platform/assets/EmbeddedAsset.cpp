/*
 * Fills an object the caller has already made from a named block of the resource table. Pictures,
 * buffers and sounds work from a copy, while fonts are only given a view of the block, or a file
 * path, to read later.
 */
#include "platform/assets/EmbeddedAsset.h"

#include "platform/assets/ResourceTable.h"

namespace platform {

void EmbeddedAsset::loadImage(Image& image, std::string_view resourceName) {
    if (auto bytes = ResourceTable::get(resourceName)) image.loadBytes(bytes->data);
}

void EmbeddedAsset::loadBitmap(BitmapData& bitmap, std::string_view resourceName) {
    auto bytes = ResourceTable::get(resourceName);
    if (!bytes) return;
    // A picture that does not decode leaves the bitmap's earlier content in place.
    if (auto image = Image::fromBytes(bytes->data)) bitmap.takeImage(*image);
}

void EmbeddedAsset::loadBytes(rt::Bytes& bytes, std::string_view resourceName) {
    if (auto entry = ResourceTable::get(resourceName)) bytes.assign(std::move(entry->data));
}

void EmbeddedAsset::loadSound(Sound& sound, std::string_view resourceName) {
    if (auto bytes = ResourceTable::get(resourceName)) sound.loadBytes(bytes->data);
}

void EmbeddedAsset::loadFont(Font& font, std::string_view resourceName, const std::string& name) {
    font.fontName = name;
    // An unknown name hands the font an empty span.
    font.loadResidentOnUse(ResourceTable::find(resourceName));
}

void EmbeddedAsset::loadFontFileOnUse(Font& font, const std::string& path, const std::string& name) {
    font.fontName = name;
    font.loadFileOnUse(path);
}

}  // namespace platform
