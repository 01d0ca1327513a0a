/*
 * Turns asset ids into flat class names and registers them with the runtime's class table.
 */
#include "main/AssetClassNames.h"

#include <cctype>

std::string AssetClassNames::of(const std::string& prefix, const std::string& assetId) {
    std::string flat = prefix;
    for (unsigned char c : assetId) flat += std::isalnum(c) || c == '_' ? char(std::tolower(c)) : '_';
    return flat;
}

void AssetClassNames::add(const std::string& name, const rt::ClassInfo* base, rt::ClassInfo::Construct construct,
                          const void* binding) {
    auto cls = rt::make<rt::ClassInfo>(name, base);
    // The empty deleter means the class only borrows `binding` and never frees it.
    cls->setConstruct(construct, std::shared_ptr<const void>(binding, [](const void*) {}));
    rt::ClassInfo::add(cls);
}
