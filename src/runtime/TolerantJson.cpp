/*
 * Reads through JsonReader with its tolerant flag set, and writes through the same JsonWriter
 * strict output uses.
 */
#include "runtime/TolerantJson.h"

#include "runtime/JsonReader.h"
#include "runtime/JsonWriter.h"

namespace rt {

Value TolerantJson::parse(std::string_view text) { return JsonReader(text, true).read(); }

std::string TolerantJson::stringify(const Value& value, std::string_view indent) {
    return JsonWriter::write(value, indent);
}

}  // namespace rt
