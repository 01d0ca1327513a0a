/*
 * Registers the font parser with the script runtime as a static method.
 */
#include "orb/system/OrbAngelCodeAsset.h"

RT_REFLECT(OrbAngelCodeAsset, "orb.system._OrbAssets.OrbAngelCodeAsset_Impl_", rt::Object) {
    r.staticMethod("parse", &OrbAngelCodeAsset::parse);
}
