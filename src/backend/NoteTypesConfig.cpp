/*
 * Turns a note type's text file into cached entries of path and value, and writes them into notes.
 * `applyNoteTypeData` gets the entries from `loadNoteTypeData`, follows each dotted path with
 * `_propCheckArray` and sets the value at the last segment. A setter may lead back here for
 * another type, so nested calls share a stack of type names that stops loops. The cache hands out
 * its own lists, so a change to a returned list shows in later uses of that type.
 */
#include "backend/NoteTypesConfig.h"

#include <algorithm>
#include <vector>

#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "objects/Note.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace {

// Empty parts are kept and there is at least one part: "a..b" split at dots gives "a", "" and "b",
// and text without the separator comes back whole.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// One line as an entry, or null when it has no separator.
rt::Value parseLine(const std::string& line) {
    // A colon anywhere wins, and "=" is tried only in a line without one, so "a: b=c" has the path
    // "a" and the value "b=c".
    size_t separator = line.find(':');
    if (separator == std::string::npos) separator = line.find('=');
    if (separator == std::string::npos) return rt::Value();
    auto property = rt::make<rt::Array>();
    for (const std::string& segment : split(TextUtil::trim(line.substr(0, separator)), '.'))
        property->push(TextUtil::trim(segment));
    const rt::Value value = NoteTypesConfig::_interpretValue(TextUtil::trim(line.substr(separator + 1)));
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"property", rt::Value(property)}, {"value", value}}));
}

// The types being applied right now, innermost last: a file that leads back to one of them stops.
std::vector<std::string>& typesBeingApplied() {
    static std::vector<std::string> names;
    return names;
}

// Keeps a name on the stack for one scope, so it is taken off even when a setter throws. A copy
// would pop twice, hence the deleted copying.
class ApplyingType {
public:
    explicit ApplyingType(const std::string& name) { typesBeingApplied().push_back(name); }
    ~ApplyingType() { typesBeingApplied().pop_back(); }
    ApplyingType(const ApplyingType&) = delete;
    ApplyingType& operator=(const ApplyingType&) = delete;
};

}  // namespace

rt::Ref<rt::StringMap> NoteTypesConfig::noteTypesData = rt::make<rt::StringMap>();

rt::Ref<rt::Array> NoteTypesConfig::loadNoteTypeData(const std::string& name) {
    // Empty lists count as cached too, so a type without a file is looked for once, not for each
    // note.
    if (noteTypesData->exists(name)) return rt::Ref<rt::Array>(noteTypesData->get(name).asArray());
    auto entries = rt::make<rt::Array>();
    const std::string path = Paths::getPath("custom_notetypes/" + name + ".txt", "TEXT", std::nullopt, true);
    if (const std::optional<std::string> text = GameFiles::readText(path))
        for (const std::string& line : CoolUtil::listFromString(*text))
            if (rt::Value entry = parseLine(line); !entry.isNull()) entries->push(std::move(entry));
    noteTypesData->set(name, rt::Value(entries));
    return entries;
}

void NoteTypesConfig::applyNoteTypeData(Note* note, const std::string& name) {
    // Holding the list here keeps it alive if the cache is cleared while the entries are being
    // applied.
    const rt::Ref<rt::Array> entries = loadNoteTypeData(name);
    if (!entries || entries->length() == 0) return;
    std::vector<std::string>& applying = typesBeingApplied();
    // While type A leads to type B the stack holds A and B; if B leads back to A, the name is
    // found and the call ends without writing.
    if (std::find(applying.begin(), applying.end(), name) != applying.end()) return;
    const ApplyingType guard(name);
    const rt::Value target(note);
    for (const rt::Value& entry : entries->items) {
        const rt::Array& property = rt::deref(rt::getField(entry, "property").asArray());
        const rt::Value value = rt::getField(entry, "value");
        const std::string first = property.get(0).toString();
        // A path without dots, "list[0]" included, is written straight to the note. The special
        // cases below therefore concern longer paths only.
        if (property.length() == 1) {
            _propCheckArray(target, first, true, value);
        } else if (first == "extraData") {
            // The second segment is the key: "extraData.speed: 3" stores 3 under "speed", and
            // further segments are not used.
            rt::deref(note).extraData->set(property.get(1).toString(), value);
        } else if (first != "noteType") {
            rt::Value object = target;
            // Reads down to the owner of the last segment: for "a.b[1].c: 5" it reads `a`, then
            // `b[1]` of that, and the line after the loop writes 5 to `c`.
            for (int32_t i = 0; i < property.length() - 1; ++i) object = _propCheckArray(object, property.get(i).toString());
            _propCheckArray(object, property.get(property.length() - 1).toString(), true, value);
        }
    }
}

void NoteTypesConfig::clearNoteTypesData() { noteTypesData->clear(); }

rt::Value NoteTypesConfig::_interpretValue(const std::string& text) {
    // Quotes are tested first, so "'true'" and "'1.5'" stay text. The first and last characters
    // are dropped, and a lone quote gives an empty string.
    if (!text.empty() && (text[0] == '\'' || text[0] == '"'))
        return rt::Value(text.size() < 2 ? std::string() : text.substr(1, text.size() - 2));
    if (text == "true") return rt::Value(true);
    if (text == "false") return rt::Value(false);
    if (text == "null") return rt::Value();
    if (text.find('.') != std::string::npos) return rt::Value(rt::parseFloatPrefix(text));
    const std::optional<int32_t> number = rt::parseInt(text);
    return number ? rt::Value(*number) : rt::Value();
}

rt::Value NoteTypesConfig::_propCheckArray(const rt::Value& object, const std::string& segment, bool setProp,
                                           const rt::Value& valueToSet) {
    // "list[2][0]" splits into "list", "2]" and "0]": the property is read first, index 2 is read
    // from it, and the last index, 0, is the one read or written.
    const std::vector<std::string> parts = split(segment, '[');
    if (parts.size() == 1) {
        if (!setProp) return rt::getProperty(object, segment);
        rt::setProperty(object, segment, valueToSet);
        return valueToSet;
    }
    rt::Value current = rt::getProperty(object, parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // Drops the closing bracket before parsing; an index that is empty or has no number counts
        // as 0.
        const int32_t index = rt::parseInt(TextUtil::trim(part.substr(0, part.empty() ? 0 : part.size() - 1))).value_or(0);
        rt::Array& list = rt::deref(current.asArray());
        if (i + 1 < parts.size()) {
            current = list.get(index);
        } else if (setProp) {
            list.set(index, valueToSet);
            return valueToSet;
        } else {
            return list.get(index);
        }
    }
    return current;
}

RT_REFLECT(NoteTypesConfig, "backend.NoteTypesConfig", rt::Object) {
    using C = NoteTypesConfig;
    r.staticField("noteTypesData", &C::noteTypesData);
    r.staticMethod("loadNoteTypeData", &C::loadNoteTypeData);
    r.staticMethod("applyNoteTypeData", &C::applyNoteTypeData);
    r.staticMethod("clearNoteTypesData", &C::clearNoteTypesData);
    r.staticMethod("_interpretValue", &C::_interpretValue);
    // With these defaults a call that gives only the object and the segment reads.
    r.staticMethod("_propCheckArray", &C::_propCheckArray, {false, rt::Value()});
}
