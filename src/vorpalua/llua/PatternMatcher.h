#pragma once

#include <cstddef>

namespace llua {

// Lua 5.1 patterns (the string library's find, match, gmatch and gsub), matched by backtracking
// as LuaJIT matches them, with the bounds its own matcher lacks for untrusted scripts: the
// matcher counts its steps and gives up once the scripts' time budget is spent
// (rt::ScriptBudget), and it nests at most kMaxDepth levels, past which the pattern is "too
// complex" (LuaJIT's own limit and words). As in LuaJIT, a pattern ends at its first zero byte,
// and a malformed part of it is reported only when a match reaches it.
//
// A match that fails for either reason returns null and leaves failed() set; the caller raises
// the error. The matcher is trivially destroyed, so a Lua error may leave a frame that holds one.
class PatternMatcher {
public:
    static constexpr int kMaxCaptures = 32;
    static constexpr int kMaxDepth = 200;
    // The length of a capture still open, and of a position capture.
    static constexpr ptrdiff_t kUnfinished = -1;
    static constexpr ptrdiff_t kPosition = -2;

    struct Capture {
        const char* start;
        ptrdiff_t length;
    };

    PatternMatcher(const char* subject, size_t subjectLength, const char* pattern, size_t patternLength);

    // The pattern as matched (to its first zero byte), and whether it is anchored by a leading '^'.
    const char* pattern() const { return pattern_; }
    bool anchored() const { return pattern_ < patternEnd_ && *pattern_ == '^'; }
    const char* subject() const { return subject_; }
    const char* subjectEnd() const { return subjectEnd_; }

    // The end of a match at `at` of the pattern from `from` on (a point in pattern()); null for
    // none, and when the match was abandoned.
    const char* matchAt(const char* at, const char* from);

    int captureCount() const { return level_; }
    const Capture& capture(int index) const { return captures_[index]; }

    // Counts work done for the match outside the matcher (a search, a replacement); false once
    // the budget is spent, which also sets failed().
    bool count(size_t steps);

    bool failed() const { return error_ != nullptr || outOfTime_; }
    bool outOfTime() const { return outOfTime_; }
    // The error of a malformed pattern or an invalid capture, in LuaJIT's words; null for none.
    const char* error() const { return error_; }

private:
    const char* match(const char* s, const char* p);
    const char* matchHere(const char* s, const char* p);
    const char* greedy(const char* s, const char* p, const char* itemEnd);
    const char* lazy(const char* s, const char* p, const char* itemEnd);
    const char* openCapture(const char* s, const char* p, ptrdiff_t kind);
    const char* closeCapture(const char* s, const char* p);
    const char* balanced(const char* s, const char* p);
    const char* backReference(const char* s, char digit);
    // The end of the single-character item (a character, a class, a set) at `p`; null when it is
    // malformed.
    const char* itemEnd(const char* p);
    bool matchesItem(unsigned char c, const char* p, const char* itemEnd) const;
    // Counts steps of work; false once the budget is spent.
    bool spend(ptrdiff_t steps) { return (stepsLeft_ -= steps) >= 0 || inTime(); }
    bool inTime();
    const char* fail(const char* message);

    const char* subject_;
    const char* subjectEnd_;
    const char* pattern_;
    const char* patternEnd_;
    int level_ = 0;
    int depth_ = 0;
    // Steps left before the next look at the budget.
    ptrdiff_t stepsLeft_;
    const char* error_ = nullptr;
    bool outOfTime_ = false;
    Capture captures_[kMaxCaptures];
};

}  // namespace llua
