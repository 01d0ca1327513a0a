/*
 * Turns a Value into JSON text by recursion, appending to the single buffer out_. value chooses
 * the form by kind and hands keyed kinds to object through two index callbacks, so records, string
 * maps and instances share one layout. Containers pass depth + 1 for their items and their own
 * depth to close, which lines the bracket up with the line that opened it.
 */
#include "runtime/JsonWriter.h"

#include <cmath>
#include <cstdio>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/JsonReader.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace rt {

std::string JsonWriter::write(const Value& value, std::string_view indent) {
    JsonWriter w(indent);
    w.value(value, 0);
    // out_ is a member of the local, not the local itself, so without std::move the whole text
    // would be copied.
    return std::move(w.out_);
}

template <class KeyAt, class ValueAt>
void JsonWriter::object(size_t count, int depth, KeyAt keyAt, ValueAt valueAt) {
    out_ += '{';
    for (size_t i = 0; i < count; ++i) {
        itemStart(i, depth + 1);
        // keyAt gives a view, so the text behind it must outlive this call. Keys are escaped and
        // counted in work_ just as string values are.
        string(keyAt(i));
        out_ += indent_.empty() ? ":" : ": ";
        value(valueAt(i), depth + 1);
    }
    close(count, depth, '}');
}

void JsonWriter::value(const Value& v, int depth) {
    // A structure that contains itself would otherwise recurse without end.
    if (depth > JsonReader::kMaxDepth) throw Error(Value("Nesting too deep"));
    // The step grows with the indentation, which can outweigh the value's own text: four spaces at
    // depth 100 make a step of 401 for a single number.
    work_.step(1 + indent_.size() * static_cast<size_t>(depth), out_.capacity());
    switch (v.kind()) {
        case ValueKind::Bool: out_ += v.rawBool() ? "true" : "false"; return;
        case ValueKind::Int: out_ += std::to_string(v.rawInt()); return;
        case ValueKind::Float:
            out_ += std::isfinite(v.rawFloat()) ? v.toString() : "null";
            return;
        case ValueKind::String: string(v.asString()->view()); return;
        case ValueKind::Array: {
            const auto& items = v.asArray()->items;
            out_ += '[';
            for (size_t i = 0; i < items.size(); ++i) {
                itemStart(i, depth + 1);
                value(items[i], depth + 1);
            }
            close(items.size(), depth, ']');
            return;
        }
        case ValueKind::Record: {
            const auto& fields = v.asRecord()->fields();
            object(fields.size(), depth, [&](size_t i) { return std::string_view(fields[i].first.str()); },
                   [&](size_t i) { return fields[i].second; });
            return;
        }
        case ValueKind::StringMap: {
            const auto& entries = v.asStringMap()->entries();
            object(entries.size(), depth, [&](size_t i) { return std::string_view(entries[i].first); },
                   [&](size_t i) { return entries[i].second; });
            return;
        }
        case ValueKind::Instance: {
            // Held here for the whole of object, since the key callback returns views into these
            // strings.
            const auto names = fieldNames(v);
            object(names.size(), depth, [&](size_t i) { return std::string_view(names[i]); },
                   [&](size_t i) { return getField(v, Name(names[i])); });
            return;
        }
        default: out_ += "null"; return;
    }
}

void JsonWriter::string(std::string_view s) {
    work_.step(s.size(), out_.capacity());
    appendQuoted(out_, s);
}

void JsonWriter::appendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                // The cast matters where char is signed: the bytes of é would be negative, pass as
                // below 0x20 and be escaped, instead of being copied unchanged.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void JsonWriter::itemStart(size_t index, int depth) {
    if (index > 0) out_ += ',';
    if (indent_.empty()) return;
    out_ += '\n';
    for (int i = 0; i < depth; ++i) out_ += indent_;
}

void JsonWriter::close(size_t count, int depth, char bracket) {
    // Index 0 gives the line break and indentation without a comma. An empty container skips this
    // and stays {} or [] even when indenting.
    if (count > 0 && !indent_.empty()) itemStart(0, depth);
    out_ += bracket;
}

}  // namespace rt
