#include "runtime/SharedLibrary.h"

#include <dlfcn.h>

namespace rt {

namespace {

std::string lastError(const char* fallback) {
    const char* text = dlerror();
    return text ? text : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {
    if (!handle_) error_ = lastError(name);
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found && error_.empty()) error_ = lastError(name);
    return found;
}

}  // namespace rt
