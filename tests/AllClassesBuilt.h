#pragma once

#include "runtime/ClassInfo.h"

// Builds the members of every registered class, as scripts reaching each of them by name would:
// then the statics of every class are among the globals' places.
inline void buildAllClasses() {
    for (const rt::ClassInfo* info : rt::ClassInfo::all()) info->staticFields();
}
