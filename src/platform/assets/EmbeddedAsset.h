#pragma once

#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/graphics/Image.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "runtime/Bytes.h"

namespace platform {

// What the asset classes do when constructed: fetch their resource-table entry (a fresh copy every
// time; fonts read theirs in place) and become it. An entry that is missing or does not decode leaves the object
// empty.
class EmbeddedAsset {
public:
    // Decodes the entry into the image, which takes the stored size.
    static void loadImage(Image& image, std::string_view resourceName);
    // Decodes the entry and lets the bitmap take the picture with its size.
    static void loadBitmap(BitmapData& bitmap, std::string_view resourceName);
    // The entry becomes the buffer's whole content.
    static void loadBytes(rt::Bytes& bytes, std::string_view resourceName);
    // Decodes the entry's compressed sound data into the sound.
    static void loadSound(Sound& sound, std::string_view resourceName);
    // Names the font `name`, the full name stored in the entry's font data, and has it read the
    // entry, where the program holds it, when its data are first needed.
    static void loadFont(Font& font, std::string_view resourceName, const std::string& name);
    // A font shipped as a file rather than embedded: read from `path` when its data are first
    // needed, under the fixed `name` whatever the file calls itself (kept also when the file
    // cannot be read).
    static void loadFontFileOnUse(Font& font, const std::string& path, const std::string& name);
};

}  // namespace platform
