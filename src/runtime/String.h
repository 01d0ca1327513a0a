#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Ref.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ValuePool.h"

namespace rt {

// Immutable, shared text of a Value.
//
// Storage is UTF-8, because every library the engine talks to (SDL, FreeType, Lua, files) speaks
// UTF-8. Positions and lengths, however, count UTF-16 code units, because that is how the game's
// scripts and data measure text. Pure-ASCII text (nearly all of it) takes the fast path where a
// code unit is a byte; other text maps unit positions to byte positions on demand.
//
// Text made during a script call is charged to the scripts' memory (ScriptMemory) as it is
// allocated; the places that build text to a script's size look for room before building it.
class String final : public Object, public PoolAllocated {
public:
    static Ref<String> make(std::string_view utf8);
    static Ref<String> make(std::string&& utf8);
    static Ref<String> make(const char* utf8) { return make(std::string_view(utf8)); }
    // Text its maker knows is all ASCII (joined from ASCII parts): its length is its size, with
    // nothing scanned.
    static Ref<String> makeAscii(std::string&& ascii);
    static Ref<String> fromUtf16(std::u16string_view units);
    // The shared empty string. Reference counts are not atomic, so share it on one thread only;
    // make("") gives a string of one's own.
    static const Ref<String>& empty();

    const std::string& utf8() const noexcept { return text_; }
    std::string_view view() const noexcept { return text_; }
    bool isAscii() const noexcept { return ascii_; }

    // Length in UTF-16 code units.
    int32_t length() const noexcept { return length_; }
    // Code unit at `index`, or -1 when out of range.
    int32_t charCodeAt(int32_t index) const;
    // Substring by code-unit start (clamped to the text) and length (negative: to the end).
    Ref<String> substr(int32_t start, int32_t length = -1) const;
    // First code-unit position of `needle` at or after `from`, or -1; last one at or before.
    int32_t indexOf(std::string_view needle, int32_t from = 0) const;
    int32_t lastIndexOf(std::string_view needle, int32_t from = INT32_MAX) const;
    std::u16string toUtf16() const;
    ValueKind valueKind() const noexcept override;

    // Byte offset of a code-unit position (clamped to the text).
    size_t byteOffset(int32_t unitIndex) const;

    // Appends `more` to a string that nothing but its caller holds (its one reference), which
    // no one else can see change: a text joined in turn grows in place. The room is checked as for
    // any text made of a script's values.
    void appendUnshared(std::string_view more);

private:
    template <class T, class... Args>
    friend Ref<T> rt::make(Args&&... args);
    explicit String(std::string&& utf8);
    // (Made in place from a view, without a text in between.)
    explicit String(std::string_view utf8);
    struct Ascii {};
    String(std::string&& ascii, Ascii);
    // Finds the text's length.
    void measure() noexcept;
    std::string text_;
    int32_t length_ = 0;
    bool ascii_ = true;
};

// Number of UTF-16 code units of UTF-8 text.
int32_t utf16Length(std::string_view utf8) noexcept;
// Byte offset in UTF-8 text of a code-unit position (a position inside a surrogate pair gives the
// pair's start; past the end gives the text's size).
size_t utf8Offset(std::string_view utf8, int32_t unitIndex) noexcept;
// Appends the UTF-8 form of a code point (surrogate halves are written as themselves).
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace rt
