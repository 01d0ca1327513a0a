#pragma once

// The globals' fields as a script reaches them (globalPlaces: the static fields of every class
// reachable by name, and the fields of OrbG's parts): a class by name, then a path from it.

#include <algorithm>
#include <string>
#include <vector>

#include "../../AllClassesBuilt.h"
#include "orb/system/GlobalPlaces.h"

struct GlobalsTarget {
    std::string className;
    std::string path;
};

// The places whose value now passes `holds`, each as the longest start of the place's name that
// names a class and a path from it. Deepest first, so that a part is changed before what holds it.
template <class Holds>
std::vector<GlobalsTarget> globalsTargets(Holds holds) {
    buildAllClasses();
    std::vector<GlobalsTarget> found;
    for (const FieldPlace& place : globalPlaces()) {
        if (!holds(place.read())) continue;
        size_t end = place.name.rfind('.');
        while (end != std::string::npos && !rt::ClassInfo::byName(place.name.substr(0, end)))
            end = place.name.rfind('.', end - 1);
        if (end != std::string::npos) found.push_back({place.name.substr(0, end), place.name.substr(end + 1)});
    }
    std::reverse(found.begin(), found.end());
    return found;
}
