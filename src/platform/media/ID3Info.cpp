/*
 * Registers the title and artist for scripts, which can construct one with both empty.
 */
#include "platform/media/ID3Info.h"

namespace platform {

RT_REFLECT(ID3Info, "openfl.media.ID3Info", rt::Object) {
    r.construct([](rt::Args) { return rt::make<ID3Info>(); });
    r.field("songName", &ID3Info::songName);
    r.field("artist", &ID3Info::artist);
}

}  // namespace platform
