// The atlas description readers: any description gives frames or an error.

#include "FuzzTarget.h"
#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"

namespace {

using Reader = rt::Ref<OrbAtlasFrames> (*)(const rt::Value&, const rt::Value&);

// Only rt::Error counts as a reader's proper refusal of the input; any other exception passes on
// to whoever runs the target.
void read(std::string_view input, Reader reader) {
    try {
        reader(rt::Value(rt::make<platform::BitmapData>(64, 64)), rt::Value(std::string(input)));
    } catch (const rt::Error&) {
    }
    // Reached after a success and after an rt::Error alike, so that graphics cached for one input
    // do not pile up or meet the next.
    OrbG::bitmap->reset();
}

// Gives the reader the exact two-parameter signature that a Reader pointer needs.
rt::Ref<OrbAtlasFrames> texturePackerJson(const rt::Value& source, const rt::Value& description) {
    return OrbAtlasFrames::fromTexturePackerJson(source, description);
}

}  // namespace

FUZZ_TARGET(sparrow) { read(input, OrbAtlasFrames::fromSparrow); }
FUZZ_TARGET(texturepacker_json) { read(input, texturePackerJson); }
FUZZ_TARGET(texturepacker_xml) { read(input, OrbAtlasFrames::fromTexturePackerXml); }
FUZZ_TARGET(libgdx) { read(input, OrbAtlasFrames::fromLibGdx); }
