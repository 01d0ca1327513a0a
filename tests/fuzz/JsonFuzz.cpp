// Strict and tolerant JSON: reading any text either fails with an error or gives a value whose
// printed text reads back to the same printed text.

#include "FuzzTarget.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/TolerantJson.h"

namespace {

void printParsePrint(std::string_view input, rt::Value (*parse)(std::string_view)) {
    rt::Value value;
    try {
        value = parse(input);
    } catch (const rt::Error&) {
        return;
    }
    const std::string once = rt::Json::stringify(value);
    const std::string twice = rt::Json::stringify(parse(once));
    fuzz::expect(once == twice, "printed " + once + ", then " + twice);
}

}  // namespace

FUZZ_TARGET(json_strict) { printParsePrint(input, rt::Json::parse); }

FUZZ_TARGET(json_tolerant) { printParsePrint(input, rt::TolerantJson::parse); }
