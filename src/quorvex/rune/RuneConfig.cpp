#include "quorvex/rune/RuneConfig.h"

#include "runtime/Error.h"

namespace quorvex::rune {

RuneConfig::RuneConfig(std::string name, const rt::Value& autoRun, const rt::Value& autoPreset,
                       const rt::Value& localBlocklist)
    : name(std::move(name)), autoRun(autoRun.isNull() || autoRun.toBool()), autoPreset(autoPreset.isNull() || autoPreset.toBool()) {
    if (rt::Array* list = localBlocklist.as<rt::Array>()) this->localBlocklist = rt::Ref<rt::Array>(list);
}

rt::Ref<RuneConfig> RuneConfig::from(const rt::Value& d) {
    if (d.isNull()) rt::throwNullReference();
    if (RuneConfig* c = d.as<RuneConfig>()) return rt::Ref<RuneConfig>(c);
    const rt::Value name = rt::getField(d, "name");
    return rt::make<RuneConfig>(name.isNull() ? std::string() : name.toString(), rt::getField(d, "autoRun"),
                                rt::getField(d, "autoPreset"), rt::getField(d, "localBlocklist"));
}

RT_REFLECT(RuneConfig, "quorvex.rune.RuneConfig", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<RuneConfig>(a.str(0), a.value(1), a.value(2), a.value(3));
    });
    r.field("name", &RuneConfig::name);
    r.field("autoRun", &RuneConfig::autoRun);
    r.field("autoPreset", &RuneConfig::autoPreset);
    r.field("packageName", &RuneConfig::packageName);
    r.field("localBlocklist", &RuneConfig::localBlocklist);
    r.staticMethod("from", &RuneConfig::from);
}

}  // namespace quorvex::rune
