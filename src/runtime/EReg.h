#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Reflect.h"

namespace rt {

// A regular expression on PCRE2 in UTF mode, with the options "i" (ignore case), "m" (multi-line),
// "s" (dot matches line breaks) and "g" (replace and split act on every match, not the first).
// A successful `match` keeps the subject and the groups for `matched`, `matchedLeft`,
// `matchedRight` and `matchedPos`; positions there count UTF-16 code units, as strings do.
// A pattern that does not compile raises an error with PCRE2's message.
class EReg final : public Object {
    RT_CLASS(EReg);

public:
    EReg(const std::string& pattern, const std::string& options);
    ~EReg() override;

    bool match(const std::string& subject);
    // Group n of the last match; null for a group that took no part. Raises for a group the
    // pattern does not have or when nothing matched.
    Value matched(int32_t n) const;
    std::string matchedLeft() const;
    std::string matchedRight() const;
    // {pos, len} of the whole last match.
    Value matchedPos() const;
    // The pieces between the matches (the first match only without "g").
    std::vector<std::string> split(const std::string& subject) const;
    // `by` in place of the matches (the first only without "g"); "$1".."$9" insert a group and
    // "$$" a dollar sign.
    std::string replace(const std::string& subject, const std::string& by) const;

private:
    struct Code;
    // Byte offsets of the groups of the match at or after `from` into `groups`; false, leaving
    // it empty, when there is none. `checked`: the subject's text was checked by a search before
    // and `from` starts a character.
    bool find(const std::string& subject, size_t from, std::vector<size_t>& groups, bool checked) const;
    // Raises the script error for PCRE2's `error`.
    [[noreturn]] static void failed(int error);

    std::shared_ptr<Code> code_;
    bool global_ = false;
    std::string subject_;
    std::vector<size_t> groups_;  // start, end byte offsets per group; SIZE_MAX when unset
    // The groups of split's and replace's matches, kept so that repeated calls do not allocate.
    mutable std::vector<size_t> found_;
};

}  // namespace rt
