/*
 * Formats the version numbers, with a shortened revision when `sha` is set.
 */
#include "orb/system/OrbVersion.h"

std::string OrbVersion::sha;

std::string OrbVersion::toString() const {
    // `substr` takes at most seven characters, so "0123456789" gives "@0123456" and a shorter
    // revision is used whole. An empty one leaves out the "@" too.
    const std::string revision = sha.empty() ? "" : "@" + sha.substr(0, 7);
    return "Orb " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + revision;
}

RT_REFLECT(OrbVersion, "orb.system.OrbVersion", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbVersion>(a.integer(0), a.integer(1), a.integer(2)); });
    r.field("major", &OrbVersion::major);
    r.field("minor", &OrbVersion::minor);
    r.field("patch", &OrbVersion::patch);
    r.method("toString", &OrbVersion::toString);
    r.staticField("sha", &OrbVersion::sha);
}
