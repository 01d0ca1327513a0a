/*
 * Wraps plain C++ functions and values in the runtime's value types, so that menus can hand
 * callbacks, eases and target fields to tweens and fades.
 */
#include "states/MenuFx.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"

namespace menufx {

void playSound(const std::string& name, double volume) {
    OrbG::sound->play(rt::Value(Paths::sound(name)), volume);
}

// The function is moved into the returned value, which therefore owns it and can outlive the
// caller. It declares no parameters and returns a null value.
rt::Value action(std::string name, std::function<void()> fn) {
    return rt::Value(rt::makeFunction(std::move(name), 0, [fn = std::move(fn)](std::span<const rt::Value>) {
        fn();
        return rt::Value();
    }));
}

rt::Value tweenOptions(double (*ease)(double), const rt::Value& onComplete) {
    auto options = rt::make<rt::Record>();
    // Without an ease the key is left out altogether. A call without a time eases 0.
    if (ease)
        options->set("ease", rt::Value(rt::makeFunction("ease", 1, [ease](std::span<const rt::Value> t) {
                         return rt::Value(ease(t.empty() ? 0 : t[0].toFloat()));
                     })));
    if (!onComplete.isNull()) options->set("onComplete", onComplete);
    return rt::Value(options);
}

rt::Value fields(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    auto record = rt::make<rt::Record>();
    for (const auto& [name, value] : entries) record->set(name, value);
    return rt::Value(record);
}

bool antialiasing() { return ClientPrefs::data->antialiasing; }

}  // namespace menufx
