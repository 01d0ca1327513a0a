/*
 * Registers the transform for scripts, which build it from volume, then pan, falling back to 1 and
 * 0.
 */
#include "platform/media/SoundTransform.h"

namespace platform {

RT_REFLECT(SoundTransform, "openfl.media.SoundTransform", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<SoundTransform>(a.num(0, 1), a.num(1, 0)); });
    r.field("volume", &SoundTransform::volume);
    r.field("pan", &SoundTransform::pan);
}

}  // namespace platform
