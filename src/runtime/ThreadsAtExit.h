#pragma once

#include <functional>
#include <string_view>

namespace rt {

// The threads the program keeps in the background (a pool's workers, the presence client's loop,
// the audio device's mixer) are stopped and joined as the process exits, before the statics made
// until then are destroyed and before a leak checker looks at the heap: no thread of the program's
// runs while the process takes itself down. Each is named with `kPrefix`, so that the process's
// thread list tells its threads apart and a check at exit can find one left running.
class ThreadsAtExit {
public:
    ThreadsAtExit() = delete;

    static constexpr std::string_view kPrefix = "grooba-";

    // Names the calling thread `kPrefix` + `role` (the system keeps 15 characters).
    static void name(std::string_view role) noexcept;
    // Runs `stop` once as the process exits, where a static made now would be destroyed (after
    // the statics made later, before those made earlier); it must end and join the threads it
    // stands for. Each stop is added once for the program's life (a pool's, a client's), never per
    // use. A stop added in the parent of a forked child does not run in the child.
    static void add(std::function<void()> stop);
};

}  // namespace rt
