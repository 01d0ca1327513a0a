/*
 * Turns a script value into JSON text by walking it from the root and appending to `buf`. `write`
 * picks the form by the value's kind, and arrays and field lists call it again for what they hold.
 * `nind` is the indent the next line break gets, `depth_` the number of containers open, and
 * `_singleLineCheckNext` the compact layout, which the value of a listed key turns on for what
 * lies below it. A printer keeps appending to the same `buf`, so `print` makes a new one for its
 * text.
 */
#include "states/editors/content/VorpaJsonPrinter.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/Enum.h"
#include "runtime/Function.h"
#include "runtime/JsonReader.h"
#include "runtime/JsonWriter.h"
#include "runtime/Maps.h"
#include "runtime/NestingGuard.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/ScriptMemory.h"

namespace {

// Maps are left out here, so a map among the items does not by itself make a compact container
// `complex`; `fieldsStringEx` looks for maps separately.
bool isContainer(const rt::Value& v) {
    return v.kind() == rt::ValueKind::Array || v.kind() == rt::ValueKind::Record;
}

bool isMap(const rt::Value& v) {
    const auto k = v.kind();
    return k == rt::ValueKind::StringMap || k == rt::ValueKind::IntMap || k == rt::ValueKind::ObjectMap;
}

// A date's text form: local "YYYY-MM-DD HH:MM:SS".
std::string dateText(const rt::Date& date) {
    const double ms = date.getTime();
    // This has to come before the cast, as converting NaN or an infinity to an integer is
    // undefined.
    if (!std::isfinite(ms)) return "Invalid Date";
    // Rounding down keeps times before 1970 in the right second: -1500 ms becomes -2, where a
    // plain cast would give -1.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(ms / 1000));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "Invalid Date";
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

std::string VorpaJsonPrinter::print(const rt::Value& value, const std::optional<std::vector<std::string>>& ignoreTab) {
    VorpaJsonPrinter printer(rt::Value(), std::string("\t"));
    if (ignoreTab) printer._ignoreTab = *ignoreTab;
    printer.write(rt::Value(""), value);
    // A member is not moved out by a plain return, so without the move the whole text would be
    // copied.
    return std::move(printer.buf);
}

// An empty indent is not the same as none: "" still breaks lines, without indenting them, while
// nullopt gives compact text.
VorpaJsonPrinter::VorpaJsonPrinter(rt::Value replacer, std::optional<std::string> indent)
    : replacer(std::move(replacer)), indent(indent.value_or("")), pretty(indent.has_value()) {}

void VorpaJsonPrinter::newl() {
    if (!pretty) return;
    buf += '\n';
    // A script may set the depth and the indent: the depth is never more than the containers
    // open, and the indent's text past the scripts' bound is refused before it is built.
    const size_t depth = size_t(std::clamp(nind, 0, depth_));
    if (depth == 0 || indent.empty()) return;
    rt::ScriptMemory::checkAppend(buf, depth * indent.size());
    for (size_t i = 0; i < depth; ++i) buf += indent;
}

void VorpaJsonPrinter::write(const rt::Value& key, const rt::Value& original) {
    // What the replacer returns is written in place of the original, and its items or fields are
    // the ones walked next.
    const rt::Value value = replacer.isNull() ? original : rt::callValue(replacer, key, original);
    switch (value.kind()) {
        case rt::ValueKind::Null: buf += "null"; return;
        case rt::ValueKind::Bool: buf += value.rawBool() ? "true" : "false"; return;
        case rt::ValueKind::Int: buf += std::to_string(value.rawInt()); return;
        case rt::ValueKind::Float:
            // JSON has no NaN or infinity, so these become null.
            buf += std::isfinite(value.rawFloat()) ? rt::formatFloat(value.rawFloat()) : "null";
            return;
        case rt::ValueKind::String: rt::JsonWriter::appendQuoted(buf, value.asString()->view()); return;
        case rt::ValueKind::Array: writeArray(value); return;
        case rt::ValueKind::Record: {
            std::vector<std::string> names;
            for (const auto& field : value.asRecord()->fields()) names.push_back(field.first.str());
            fieldsString(value, names);
            return;
        }
        // The map is copied into a record so that it takes the same path as other fields, and
        // `names` keeps the order of its entries. Maps with other key kinds end at the default
        // case below.
        case rt::ValueKind::StringMap: {
            auto record = rt::make<rt::Record>();
            std::vector<std::string> names;
            for (const auto& [k, v] : value.asStringMap()->entries()) {
                record->set(rt::Name(k), v);
                names.push_back(k);
            }
            fieldsStringEx(rt::Value(record), names, true);
            return;
        }
        case rt::ValueKind::Instance:
            if (const auto* date = dynamic_cast<const rt::Date*>(value.rawObject())) {
                rt::JsonWriter::appendQuoted(buf, dateText(*date));
            } else {
                fieldsString(value, rt::fieldNames(value));
            }
            return;
        case rt::ValueKind::EnumValue: buf += std::to_string(value.as<rt::EnumValue>()->index); return;
        // Reached for a function at the root, in an array or returned by the replacer; one held in
        // a field is dropped by `fieldsStringEx`.
        case rt::ValueKind::Function: buf += "\"<fun>\""; return;
        default: buf += "\"???\""; return;
    }
}

void VorpaJsonPrinter::writeArray(const rt::Value& value) {
    rt::NestingGuard guard(depth_, rt::JsonReader::kMaxDepth);
    // A copy of the list: a replacer may change the array while it is written.
    const std::vector<rt::Value> items = value.asArray()->items;
    buf += '[';
    // In the compact layout a list of lists still gets a line per item, with the inner lists on
    // one line: [[1,2],[3,4]] puts [1, 2] and [3, 4] on lines of their own.
    const bool complex = _singleLineCheckNext && std::any_of(items.begin(), items.end(), isContainer);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            buf += ',';
            if (_singleLineCheckNext && !complex) buf += ' ';
        } else {
            // Indenting with the first item, and back with the last, leaves an empty array as []
            // with `nind` untouched.
            ++nind;
        }
        if (!_singleLineCheckNext || complex) newl();
        write(rt::Value(static_cast<int32_t>(i)), items[i]);
        if (i + 1 == items.size()) {
            --nind;
            if (!_singleLineCheckNext) newl();
        }
    }
    // The loop leaves out the closing break in the compact layout, so a `complex` list gets it
    // here, after `nind` has gone back.
    if (_singleLineCheckNext && complex) newl();
    buf += ']';
}

// `write` sends records and instances through here but maps straight to `fieldsStringEx`, so an
// override does not see maps.
void VorpaJsonPrinter::fieldsString(const rt::Value& value, const std::vector<std::string>& names) {
    fieldsStringEx(value, names);
}

void VorpaJsonPrinter::fieldsStringEx(const rt::Value& value, const std::vector<std::string>& names,
                                      std::optional<bool> fromMap) {
    rt::NestingGuard guard(depth_, rt::JsonReader::kMaxDepth);
    const rt::Record* record = rt::recordOf(value);
    // The values are read before anything is written, so a replacer that changes the object does
    // not change this list. The name pointers point into `names`, which must outlive the call.
    std::vector<std::pair<const std::string*, rt::Value>> fields;
    fields.reserve(names.size());
    for (const auto& name : names) {
        rt::Value v = record ? record->get(rt::Name(name)) : rt::getField(value, rt::Name(name));
        // Functions are dropped before the commas are counted: with a number and a function, the
        // number is both first and last.
        if (v.kind() != rt::ValueKind::Function) fields.emplace_back(&name, std::move(v));
    }
    buf += '{';
    const bool complex = _singleLineCheckNext &&
                         std::any_of(fields.begin(), fields.end(), [](const auto& f) { return isContainer(f.second); });
    bool nested = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& [name, v] = fields[i];
        if (i > 0) {
            buf += ',';
            if (_singleLineCheckNext && !complex) buf += ' ';
        } else {
            ++nind;
        }
        // This matters in the compact layout, where it breaks lines from the first map value on;
        // arrays and records have already set `complex`.
        if (fromMap.value_or(false) && (isContainer(v) || isMap(v))) nested = true;
        if (!_singleLineCheckNext || complex || nested) newl();
        rt::JsonWriter::appendQuoted(buf, *name);
        buf += pretty ? ": " : ":";
        // The key is matched by name alone, at whatever depth it stands.
        if (std::find(_ignoreTab.begin(), _ignoreTab.end(), *name) != _ignoreTab.end()) {
            _singleLineCheckNext = true;
            write(rt::Value(*name), v);
            _singleLineCheckNext = false;
        } else {
            write(rt::Value(*name), v);
        }
        if (i + 1 == fields.size()) {
            --nind;
            if (!_singleLineCheckNext) newl();
        }
    }
    if (_singleLineCheckNext && (complex || nested)) newl();
    buf += '}';
}

RT_REFLECT(VorpaJsonPrinter, "states.editors.content.VorpaJsonPrinter", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<VorpaJsonPrinter>(a.value(0), a.has(1) ? std::optional<std::string>(a.str(1)) : std::nullopt);
    });
    // `depth_` is not reflected, so scripts can set `nind` but not the bound that `newl` holds it
    // to.
    r.field("buf", &VorpaJsonPrinter::buf);
    r.functionField("replacer", &VorpaJsonPrinter::replacer);
    r.field("indent", &VorpaJsonPrinter::indent);
    r.field("pretty", &VorpaJsonPrinter::pretty);
    r.field("nind", &VorpaJsonPrinter::nind);
    r.field("_ignoreTab", &VorpaJsonPrinter::_ignoreTab);
    r.field("_singleLineCheckNext", &VorpaJsonPrinter::_singleLineCheckNext);
    r.staticMethod("print", &VorpaJsonPrinter::print, {rt::Value()});
    r.method("write", &VorpaJsonPrinter::write);
    r.method("fieldsString", &VorpaJsonPrinter::fieldsString);
    r.method("fieldsStringEx", &VorpaJsonPrinter::fieldsStringEx, {rt::Value()});
}
