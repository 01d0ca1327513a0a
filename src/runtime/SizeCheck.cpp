#include "runtime/SizeCheck.h"

#include <string>

#include "runtime/Error.h"

namespace rt {

int32_t checkSize(int32_t n, int32_t limit, std::string_view what, std::source_location where) {
    if (n < limit) return n;
    throw Error(Value(std::string(what) + " " + std::to_string(n) + " is over the limit of " + std::to_string(limit - 1)),
                where);
}

}  // namespace rt
