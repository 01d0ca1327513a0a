// Zip packages and AngelCode fonts from mods: any bytes are a package (a font) or an error.

#include <vector>

#include "FuzzTarget.h"
#include "orb/graphics/frames/bmfont/BMFont.h"
#include "orbanimate/zip/Zip.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"

FUZZ_TARGET(zip) {
    try {
        std::vector<ZipEntry> entries = Zip::readZip(std::span(reinterpret_cast<const uint8_t*>(input.data()), input.size()));
        Zip::unzip(entries);
    } catch (const rt::Error&) {
    }
}

FUZZ_TARGET(angelcode) {
    try {
        BMFont::fromBytes(rt::make<rt::Bytes>(std::vector<uint8_t>(input.begin(), input.end())));
    } catch (const rt::Error&) {
    }
    try {
        BMFont::fromText(std::string(input));
    } catch (const rt::Error&) {
    }
}
