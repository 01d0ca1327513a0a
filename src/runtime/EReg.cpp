#define PCRE2_CODE_UNIT_WIDTH 8
#include "runtime/EReg.h"

#include <pcre2.h>

#include "runtime/Error.h"
#include "runtime/Record.h"
#include "runtime/String.h"

namespace rt {

struct EReg::Code {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    ~Code() {
        pcre2_match_data_free(data);
        pcre2_code_free(code);
    }
};

namespace {

// UTF-16 code units in the UTF-8 bytes [0, bytes) of `text`.
int32_t codeUnits(const std::string& text, size_t bytes) {
    return String::make(std::string_view(text).substr(0, bytes))->length();
}

}  // namespace

EReg::EReg(const std::string& pattern, const std::string& options) : code_(std::make_shared<Code>()) {
    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    for (char o : options) {
        if (o == 'i') flags |= PCRE2_CASELESS;
        else if (o == 'm') flags |= PCRE2_MULTILINE;
        else if (o == 's') flags |= PCRE2_DOTALL;
        else if (o == 'g') global_ = true;
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &offset,
                                nullptr);
    if (!code_->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw Error(Value("Regular expression error: " + std::string(reinterpret_cast<const char*>(message))));
    }
    code_->data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
}

EReg::~EReg() = default;

bool EReg::find(const std::string& subject, size_t from, std::vector<size_t>& groups) const {
    groups.clear();
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0,
                               code_->data, nullptr);
    if (rc < 0) return false;
    const uint32_t count = pcre2_get_ovector_count(code_->data);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(code_->data);
    groups.assign(ovector, ovector + 2 * count);
    for (size_t& g : groups)
        if (g == PCRE2_UNSET) g = SIZE_MAX;
    return true;
}

bool EReg::match(const std::string& subject) {
    subject_ = subject;
    return find(subject_, 0, groups_);
}

Value EReg::matched(int32_t n) const {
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
    const int32_t pos = codeUnits(subject_, groups_[0]);
    return Value(make<Record>(std::initializer_list<std::pair<Name, Value>>{
        {"pos", Value(pos)}, {"len", Value(codeUnits(subject_, groups_[1]) - pos)}}));
}

std::vector<std::string> EReg::split(const std::string& subject) const {
    std::vector<std::string> pieces;
    size_t from = 0, pieceStart = 0;
    while (from <= subject.size()) {
        if (!find(subject, from, found_)) break;
        const std::vector<size_t>& g = found_;
        pieces.push_back(subject.substr(pieceStart, g[0] - pieceStart));
        pieceStart = g[1];
        from = g[1] > g[0] ? g[1] : g[1] + 1;
        if (!global_) break;
    }
    pieces.push_back(subject.substr(std::min(pieceStart, subject.size())));
    return pieces;
}

std::string EReg::replace(const std::string& subject, const std::string& by) const {
    std::string out;
    size_t from = 0, copied = 0;
    while (from <= subject.size()) {
        if (!find(subject, from, found_)) break;
        const std::vector<size_t>& g = found_;
        out.append(subject, copied, g[0] - copied);
        for (size_t i = 0; i < by.size(); ++i) {
            const char c = by[i];
            if (c == '$' && i + 1 < by.size() && by[i + 1] == '$') {
                out += '$';
                ++i;
            } else if (c == '$' && i + 1 < by.size() && by[i + 1] >= '0' && by[i + 1] <= '9' &&
                       size_t(2 * (by[i + 1] - '0') + 1) < g.size()) {
                const size_t n = size_t(by[i + 1] - '0');
                if (g[2 * n] != SIZE_MAX) out.append(subject, g[2 * n], g[2 * n + 1] - g[2 * n]);
                ++i;
            } else {
                out += c;
            }
        }
        copied = g[1];
        if (g[1] == g[0]) {
            if (g[0] < subject.size()) out += subject[g[0]];
            copied = g[0] + 1;
        }
        from = copied;
        if (!global_) break;
    }
    if (copied < subject.size()) out.append(subject, copied);
    return out;
}

RT_REFLECT(EReg, "EReg", Object) {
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
