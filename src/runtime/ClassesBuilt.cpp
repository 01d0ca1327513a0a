/*
 * Keeps an append-only list under a mutex and publishes its length in an atomic, so a reader can
 * poll count() without locking and call since() for what was added.
 */
#include "runtime/ClassesBuilt.h"

#include <mutex>

namespace rt {
namespace {

struct BuiltList {
    std::mutex mutex;
    std::vector<const ClassInfo*> classes;
};

BuiltList& builtList() {
    static auto* list = new BuiltList();  // lives as long as the classes
    return *list;
}

}  // namespace

std::vector<const ClassInfo*> ClassesBuilt::since(size_t from) {
    BuiltList& list = builtList();
    const std::lock_guard lock(list.mutex);
    // With three classes listed, 1 copies the last two and 3 gives none.
    if (from >= list.classes.size()) return {};
    return {list.classes.begin() + static_cast<std::ptrdiff_t>(from), list.classes.end()};
}

void ClassesBuilt::add(const ClassInfo* info) {
    BuiltList& list = builtList();
    const std::lock_guard lock(list.mutex);
    list.classes.push_back(info);
    count_.store(list.classes.size(), std::memory_order_release);
}

}  // namespace rt
