#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/Ref.h"
#include "runtime/String.h"

namespace rt {

// Where a map of texts last found a few of the text objects a script looked for in it, so that the
// next look with one of them takes its entry without comparing texts: a script reads a map with
// the same few texts again and again (the names of a list, a loop's variable), as a record's field
// is read by its name. Each text is held, which keeps it from being changed in place (a text is
// appended to in place only while nothing else holds it), so the same object means the same text.
// An entry stays where it is while keys are added at the end; a removal, which moves the entries
// after it, forgets them all.
class TextKeyMemo {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr uint32_t kSlots = 4;

    // The entry where `key` was last found, else kNone.
    [[gnu::always_inline]] size_t find(const String& key) const noexcept {
        for (uint32_t i = 0; i < kSlots; ++i)
            if (keys_[i].get() == &key) return at_[i];
        return kNone;
    }
    // Remembers `key` at `at` in place of the text remembered longest ago.
    void remember(const String& key, size_t at) noexcept {
        if (at > UINT32_MAX) return;
        keys_[next_] = Ref<String>(const_cast<String*>(&key));
        at_[next_] = static_cast<uint32_t>(at);
        next_ = (next_ + 1) % kSlots;
    }
    // The text remembered at entry `at`, else null.
    const String* textAt(size_t at) const noexcept {
        for (uint32_t i = 0; i < kSlots; ++i)
            if (keys_[i] && at_[i] == at) return keys_[i].get();
        return nullptr;
    }
    void forget() noexcept {
        for (Ref<String>& key : keys_)
            if (key) key = nullptr;
    }

private:
    Ref<String> keys_[kSlots];
    uint32_t at_[kSlots] = {};
    uint32_t next_ = 0;
};

}  // namespace rt
