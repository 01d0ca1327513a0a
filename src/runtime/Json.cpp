/*
 * Hands parsing to a strict JsonReader, made anew for each text, and writing to JsonWriter.
 */
#include "runtime/Json.h"

#include "runtime/JsonReader.h"
#include "runtime/JsonWriter.h"

namespace rt {

Value Json::parse(std::string_view text) { return JsonReader(text, false).read(); }

std::string Json::stringify(const Value& value, std::string_view indent) {
    return JsonWriter::write(value, indent);
}

}  // namespace rt
