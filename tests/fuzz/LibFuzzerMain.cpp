// The libFuzzer entry: the target named by the FUZZ_TARGET environment variable runs on each
// input; a broken promise aborts, which libFuzzer reports as a crash and keeps the input.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzTarget.h"

namespace {
const fuzz::Registered* chosen = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("FUZZ_TARGET");
    for (const fuzz::Registered& target : fuzz::targets())
        if (name && std::strcmp(name, target.name) == 0) chosen = &target;
    if (chosen) return 0;
    std::fprintf(stderr, "Set FUZZ_TARGET to one of:");
    for (const fuzz::Registered& target : fuzz::targets()) std::fprintf(stderr, " %s", target.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        chosen->run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const fuzz::Failure& f) {
        std::fprintf(stderr, "%s: %s\n", chosen->name, f.what());
        std::abort();
    }
    return 0;
}
