/*
 * Builds the record text of tree values, with a per-thread counter bounding how deeply those calls
 * nest.
 */
#include "quorvex/hscript/SourceSpan.h"

namespace quorvex::hscript {
namespace {

thread_local int textDepth = 0;
constexpr int kMaxTextDepth = 64;

}  // namespace

std::string recordText(std::initializer_list<std::pair<rt::Name, rt::Value>> fields) {
    if (textDepth >= kMaxTextDepth) return "...";
    ++textDepth;
    // Its destructor runs after the text is built, and also when toString throws, so the count
    // cannot stay raised.
    struct Leave {
        ~Leave() { --textDepth; }
    } leave;
    return rt::Value(rt::make<rt::Record>(fields)).toString();
}

}  // namespace quorvex::hscript
