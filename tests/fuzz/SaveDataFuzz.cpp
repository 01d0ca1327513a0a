// The save-data reader: any text either fails with an error or gives a value that writes, reads
// back and writes again to the same text.

#include "FuzzTarget.h"
#include "runtime/Error.h"
#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"

FUZZ_TARGET(save_data) {
    rt::Value value;
    try {
        value = rt::Unserializer::run(input);
    } catch (const rt::Error& error) {
        fuzz::release(error.value());  // an "x" value may hold itself
        return;
    }
    // References on, so that shared and self-containing values are written as such.
    const bool cache = rt::Serializer::USE_CACHE;
    rt::Serializer::USE_CACHE = true;
    const std::string once = rt::Serializer::run(value);
    const rt::Value back = rt::Unserializer::run(once);
    const std::string twice = rt::Serializer::run(back);
    rt::Serializer::USE_CACHE = cache;
    fuzz::release(value);
    fuzz::release(back);
    fuzz::expect(once == twice, "wrote " + once + ", then " + twice);
}
