#include "quorvex/rune/ErrorSeverityTools.h"

#include "quorvex/rune/ErrorSeverity.h"
#include "runtime/Maps.h"

namespace quorvex::rune {

std::string ErrorSeverityTools::getPrefix(const rt::Value& level) {
    const rt::EnumValue* e = level.asEnumValue();
    if (!e) return "UNKNOWN";
    return e->index == static_cast<int32_t>(ErrorSeverity::NONE) ? std::string() : e->constructorName();
}

int32_t ErrorSeverityTools::getColor(const rt::Value& level) {
    const rt::EnumValue* e = level.asEnumValue();
    if (!e) return 9;
    switch (static_cast<ErrorSeverity>(e->index)) {
        case ErrorSeverity::WARN: return 3;
        case ErrorSeverity::ERROR:
        case ErrorSeverity::FATAL: return 1;
        default: return 9;
    }
}

rt::Value& ErrorSeverityTools::usingTable() {
    static rt::Value table = [] {
        auto m = rt::make<rt::StringMap>();
        m->set("getPrefix", rt::Value());
        m->set("getColor", rt::Value());
        return rt::Value(m);
    }();
    return table;
}

RT_REFLECT(ErrorSeverityTools, "quorvex.rune.ErrorSeverityTools", rt::Object) {
    r.staticMethod("getPrefix", &ErrorSeverityTools::getPrefix);
    r.staticMethod("getColor", &ErrorSeverityTools::getColor);
    r.staticField("__runeUsing_quorvex_rune_ErrorSeverityTools", &ErrorSeverityTools::usingTable());
}

}  // namespace quorvex::rune
