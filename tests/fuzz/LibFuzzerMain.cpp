// The libFuzzer entry: the target named by the FUZZ_TARGET environment variable runs on each
// input; a broken promise aborts, which libFuzzer reports as a crash and keeps the input. The
// promise's text also goes into the sanitizers' report, which fork mode keeps where it drops the
// worker's output.
// At exit, before the leak check, the graphics cache destroys what it still holds, as after the
// last test of a test program (tests/EngineTeardown.cpp): a cached graphic and its frames hold
// each other until destroyed, so once the cache itself is gone they would count as leaked.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../SanitizerInterface.h"
#include "FuzzTarget.h"
#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {
const fuzz::Registered* chosen = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("FUZZ_TARGET");
    for (const fuzz::Registered& target : fuzz::targets())
        if (name && std::strcmp(name, target.name) == 0) chosen = &target;
    if (chosen) {
        std::atexit([] {
            if (OrbG::bitmap) OrbG::bitmap->reset();
        });
        return 0;
    }
    std::fprintf(stderr, "Set FUZZ_TARGET to one of:");
    for (const fuzz::Registered& target : fuzz::targets()) std::fprintf(stderr, " %s", target.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        chosen->run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const fuzz::Failure& f) {
        const std::string broken = std::string(chosen->name) + ": " + f.what();
        std::fprintf(stderr, "%s\n", broken.c_str());
#ifdef TEST_HAS_SANITIZER_INTERFACE
        __sanitizer_report_error_summary(broken.c_str());
#endif
        std::abort();
    }
    return 0;
}
