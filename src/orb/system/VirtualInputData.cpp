/*
 * Fills a byte array from an embedded text resource when constructed; a script's length argument
 * is accepted but does not affect the content.
 */
#include "orb/system/VirtualInputData.h"

#include "platform/assets/EmbeddedAsset.h"

std::string VirtualInputData::resourceName = "__ASSET__:file_orb_system_VirtualInputData";

VirtualInputData::VirtualInputData(int32_t) { platform::EmbeddedAsset::loadBytes(*this, resourceName); }

RT_REFLECT(VirtualInputData, "orb.system.VirtualInputData", platform::ByteArrayData) {
    r.construct([](rt::Args a) { return rt::make<VirtualInputData>(a.integer(0)); });
}
