// Runs PCRE2 searches over UTF-8 bytes while charging their memory and steps to the running
// script. The constructor compiles the pattern once into a Code block, and match, split and
// replace then search through find, which copies the group offsets out of the match data because
// the next search overwrites it. match stores its offsets for the matched getters, while split and
// replace use a separate list and so leave the last match intact. Errors turn into script errors
// in failed.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "runtime/EReg.h"

#include <malloc.h>
#include <pcre2.h>

#include <cstdlib>

#include "runtime/Error.h"
#include "runtime/Record.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptWork.h"
#include "runtime/String.h"

namespace rt {

namespace {

// PCRE2's memory (the compiled pattern, its match data, the frames of a match) counts against
// the scripts' memory at the size taken, refused past the bound while a script call runs.
void* chargedMalloc(PCRE2_SIZE size, void*) {
    // The usable size of the block, which may exceed the size asked for, is what is charged;
    // chargedFree asks for the same figure, so charge and release balance.
    void* block = std::malloc(size);
    if (block && !ScriptMemory::take(malloc_usable_size(block), ScriptMemory::charging())) {
        std::free(block);
        return nullptr;
    }
    return block;
}

void chargedFree(void* block, void*) {
    if (!block) return;
    ScriptMemory::release(malloc_usable_size(block));
    std::free(block);
}

// A match looks at the script's budget and bound every few thousand steps of the pattern
// (PCRE2_AUTO_CALLOUT puts a callout before each item) and ends when either is spent.
int lookAtBudget(pcre2_callout_block*, void* work) { return static_cast<ScriptWork*>(work)->due() ? PCRE2_ERROR_CALLOUT : 0; }

}  // namespace

// Owns the PCRE2 objects of one pattern. `memory` is declared first because the initialisers of
// the two contexts use it. When the constructor of EReg throws halfway, this is still destroyed,
// and PCRE2's free functions accept the members that are null.
struct EReg::Code {
    pcre2_general_context* memory = pcre2_general_context_create(chargedMalloc, chargedFree, nullptr);
    pcre2_compile_context* compiling = pcre2_compile_context_create(memory);
    pcre2_match_context* matching = pcre2_match_context_create(memory);
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    ScriptWork work;
    ~Code() {
        pcre2_match_data_free(data);
        pcre2_code_free(code);
        pcre2_match_context_free(matching);
        pcre2_compile_context_free(compiling);
        pcre2_general_context_free(memory);
    }
};

namespace {

// The byte after the character at `at`.
size_t nextCharacter(const std::string& text, size_t at) {
    // Skips the continuation bytes (10xxxxxx): from 0 in a text starting with the two-byte "é" it
    // gives 2. At the end of the text it gives size + 1, which ends the loops of split and replace
    // after an empty match there.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

// UTF-16 code units in the UTF-8 bytes [0, bytes) of `text`.
int32_t codeUnits(const std::string& text, size_t bytes) {
    // Makes a temporary string of the prefix, so the cost grows with `bytes`, which has to end on
    // a character: a four-byte emoji counts as 2.
    return String::make(std::string_view(text).substr(0, bytes))->length();
}

}  // namespace

EReg::EReg(const std::string& pattern, const std::string& options) : code_(std::make_shared<Code>()) {
    if (!code_->memory || !code_->compiling || !code_->matching) failed(PCRE2_ERROR_NOMEMORY);
    // The callout keeps a pointer to `work`, which stays valid because Code lives on the heap for
    // as long as code_ holds it.
    pcre2_set_callout(code_->matching, lookAtBudget, &code_->work);
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_AUTO_CALLOUT;
    // Letters other than these four are ignored. "g" is no PCRE2 flag; it only steers the loops of
    // split and replace.
    for (char o : options) {
        if (o == 'i') flags |= PCRE2_CASELESS;
        else if (o == 'm') flags |= PCRE2_MULTILINE;
        else if (o == 's') flags |= PCRE2_DOTALL;
        else if (o == 'g') global_ = true;
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &offset,
                                code_->compiling);
    if (!code_->code) failed(error);
    code_->data = pcre2_match_data_create_from_pattern(code_->code, code_->memory);
    if (!code_->data) failed(PCRE2_ERROR_NOMEMORY);
}

void EReg::failed(int error) {
    // Memory refused is the bound's error; a match stopped by its callout, the budget's or the
    // bound's, whichever ended it.
    if (error == PCRE2_ERROR_NOMEMORY || error == PCRE2_ERROR_HEAP_FAILED) throw Error(Value(ScriptMemory::message()));
    // If look returns without raising, PCRE2's own message for the callout error is raised below,
    // so this never returns.
    if (error == PCRE2_ERROR_CALLOUT) {
        ScriptWork::look();
    }
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    throw Error(Value("Regular expression error: " + std::string(reinterpret_cast<const char*>(message))));
}

EReg::~EReg() = default;

// Clearing first means a failed match also drops the groups of the one before, and the getters
// then raise.
bool EReg::find(const std::string& subject, size_t from, std::vector<size_t>& groups, bool checked) const {
    groups.clear();
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from,
                               checked ? PCRE2_NO_UTF_CHECK : 0, code_->data, code_->matching);
    if (rc == PCRE2_ERROR_NOMEMORY || rc == PCRE2_ERROR_CALLOUT) failed(rc);
    if (rc < 0) return false;
    // The count covers every group of the pattern, not just those that took part, so `groups` has
    // the same size after each success: 4 entries for a pattern with one group.
    const uint32_t count = pcre2_get_ovector_count(code_->data);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(code_->data);
    groups.assign(ovector, ovector + 2 * count);
    for (size_t& g : groups)
        if (g == PCRE2_UNSET) g = SIZE_MAX;
    return true;
}

bool EReg::match(const std::string& subject) {
    // Copied because the offsets in groups_ index this text after the caller's string may be gone.
    subject_ = subject;
    return find(subject_, 0, groups_, false);
}

Value EReg::matched(int32_t n) const {
    // With one group in the pattern there are 4 entries: n = 1 needs index 3 and passes, n = 2
    // needs index 5 and raises.
    if (groups_.empty() || n < 0 || size_t(2 * n + 1) >= groups_.size()) throw Error(Value("EReg::matched"));
    const size_t start = groups_[2 * size_t(n)], end = groups_[2 * size_t(n) + 1];
    return start == SIZE_MAX ? Value() : Value(subject_.substr(start, end - start));
}

std::string EReg::matchedLeft() const {
    if (groups_.empty()) throw Error(Value("No string matched"));
    return subject_.substr(0, groups_[0]);
}

std::string EReg::matchedRight() const {
    if (groups_.empty()) throw Error(Value("No string matched"));
    return subject_.substr(groups_[1]);
}

Value EReg::matchedPos() const {
    if (groups_.empty()) throw Error(Value("No string matched"));
    // The length is the difference of two prefix counts: "b" found after a four-byte emoji has
    // bytes 4 to 5, hence pos 2 and len 3 - 2 = 1.
    const int32_t pos = codeUnits(subject_, groups_[0]);
    return Value(make<Record>(std::initializer_list<std::pair<Name, Value>>{
        {"pos", Value(pos)}, {"len", Value(codeUnits(subject_, groups_[1]) - pos)}}));
}

std::vector<std::string> EReg::split(const std::string& subject) const {
    std::vector<std::string> pieces;
    size_t from = 0, pieceStart = 0, built = 0;
    // The subject's text is checked once, by the first search; the next ones start at characters.
    for (bool checked = false; from <= subject.size(); checked = true) {
        if (!find(subject, from, found_, checked)) break;
        const std::vector<size_t>& g = found_;
        // Running total of the bytes the pieces take, string headers included, handed to step with
        // the work done.
        built += sizeof(std::string) + g[0] - pieceStart;
        // The 1 makes an empty match count as work too.
        code_->work.step(1 + g[1] - pieceStart, built);
        pieces.push_back(subject.substr(pieceStart, g[0] - pieceStart));
        pieceStart = g[1];
        // An empty match would be found again at the same place, so the search moves on one
        // character while pieceStart stays: "ab" split by an empty pattern with "g" gives "", "a",
        // "b", "".
        from = g[1] > g[0] ? g[1] : nextCharacter(subject, g[1]);
        if (!global_) break;
    }
    // The text after the last match, or the whole subject when nothing matched, so the result has
    // at least one piece.
    pieces.push_back(subject.substr(std::min(pieceStart, subject.size())));
    return pieces;
}

std::string EReg::replace(const std::string& subject, const std::string& by) const {
    std::string out;
    size_t from = 0, copied = 0;
    for (bool checked = false; from <= subject.size(); checked = true) {
        if (!find(subject, from, found_, checked)) break;
        const std::vector<size_t>& g = found_;
        code_->work.step(1 + g[1] - copied + by.size());
        // Covers the text before the match and `by` as written; the text of inserted groups is
        // checked separately as each is met.
        ScriptMemory::checkAppend(out, g[0] - copied + by.size());
        out.append(subject, copied, g[0] - copied);
        for (size_t i = 0; i < by.size(); ++i) {
            const char c = by[i];
            // Both characters are consumed, so "$$1" yields a literal "$1" and not group 1.
            if (c == '$' && i + 1 < by.size() && by[i + 1] == '$') {
                out += '$';
                ++i;
            } else if (c == '$' && i + 1 < by.size() && by[i + 1] >= '0' && by[i + 1] <= '9' &&
                       size_t(2 * (by[i + 1] - '0') + 1) < g.size()) {
                // One digit is read: "$12" is group 1 followed by "2", and "$0" is the whole
                // match. A number the pattern lacks fails the test above, so its "$" and digit are
                // copied as they stand.
                const size_t n = size_t(by[i + 1] - '0');
                // A group that took no part inserts nothing, yet its digit is still skipped.
                if (g[2 * n] != SIZE_MAX) {
                    ScriptMemory::checkAppend(out, g[2 * n + 1] - g[2 * n]);
                    code_->work.step(g[2 * n + 1] - g[2 * n]);
                    out.append(subject, g[2 * n], g[2 * n + 1] - g[2 * n]);
                }
                ++i;
            } else {
                out += c;
            }
        }
        copied = g[1];
        // After an empty match the next character is copied here, since the search resumes behind
        // it: "ab" with an empty pattern, "g" and "-" becomes "-a-b-".
        if (g[1] == g[0]) {
            copied = nextCharacter(subject, g[0]);
            if (g[0] < subject.size()) out.append(subject, g[0], copied - g[0]);
        }
        from = copied;
        if (!global_) break;
    }
    // `copied` is size + 1 after an empty match at the end, where the subtraction below would
    // wrap.
    if (copied < subject.size()) {
        ScriptMemory::checkAppend(out, subject.size() - copied);
        out.append(subject, copied);
    }
    return out;
}

RT_REFLECT(EReg, "EReg", Object) {
    // Null options count as none.
    r.construct([](Args a) { return make<EReg>(a.value(0).toString(), a.value(1).isNull() ? "" : a.value(1).toString()); });
    r.method("match", &EReg::match);
    r.method("matched", &EReg::matched);
    r.method("matchedLeft", &EReg::matchedLeft);
    r.method("matchedRight", &EReg::matchedRight);
    r.method("matchedPos", &EReg::matchedPos);
    r.method("split", &EReg::split);
    r.method("replace", &EReg::replace);
}

}  // namespace rt
