/*
 * Compares a text with the last saved one; a text given to `saving` becomes the saved one only at
 * `saveDone`.
 */
#include "states/editors/content/UnsavedMark.h"

#include <utility>

void UnsavedMark::take(std::string text) {
    saved_ = std::move(text);
    holds_ = true;
}

// False until the first `take` or `forget`; after `forget`, true for every text until the next
// `take`.
bool UnsavedMark::differs(const std::string& now) const { return holds_ && (!saved_ || *saved_ != now); }

void UnsavedMark::forget() {
    saved_.reset();
    holds_ = true;
}

void UnsavedMark::saving(std::string text) { saving_ = std::move(text); }

void UnsavedMark::saveDone() {
    if (saving_) take(std::move(*saving_));
    saving_.reset();
}

void UnsavedMark::saveDropped() { saving_.reset(); }
