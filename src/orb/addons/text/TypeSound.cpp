/*
 * Fills each new sound from the embedded asset named by resourceName, and registers the type so it
 * can be built by name.
 */
#include "orb/addons/text/TypeSound.h"

#include "platform/assets/EmbeddedAsset.h"

std::string TypeSound::resourceName = "__ASSET__:sound_orb_addons_text_TypeSound";

TypeSound::TypeSound() { platform::EmbeddedAsset::loadSound(*this, resourceName); }

RT_REFLECT(TypeSound, "orb.addons.text.TypeSound", platform::Sound) {
    r.construct([](rt::Args) { return rt::make<TypeSound>(); });
    r.staticField("resourceName", &TypeSound::resourceName);
}
