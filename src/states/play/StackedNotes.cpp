#include "states/play/StackedNotes.h"

#include <algorithm>
#include <cmath>

#include "objects/Note.h"
#include "orb/math/OrbMath.h"

StackedNotes::~StackedNotes() {
    auto& items = waiting_->items;
    size_t kept = 0;
    for (size_t at = 0; at < items.size(); ++at)
        if (at >= dropped_.size() || !dropped_[at]) items[kept++] = std::move(items[at]);
    items.resize(kept);
}

void StackedNotes::catchUp() {
    const auto& items = waiting_->items;
    dropped_.resize(items.size(), false);
    for (; indexed_ < items.size(); ++indexed_) {
        Note* note = items[indexed_].as<Note>();
        if (!note) continue;
        places_.try_emplace(note, indexed_);
        // A time that is not finite is within no tolerance of a note's time, and has no order.
        if (!note->isSustainNote && std::isfinite(note->strumTime))
            heads_.emplace(Key{note->noteData, note->mustPress, note->noteType, note->strumTime}, indexed_);
    }
}

std::vector<Note*> StackedNotes::dropUnder(int32_t data, bool playerSide, const std::optional<std::string>& type,
                                           double time) {
    catchUp();
    // Wider than the tolerance, so rounding of the bounds loses no head; each one is then measured.
    const double margin = 2 * OrbMath::EPSILON;
    std::vector<std::multimap<Key, size_t>::iterator> found;
    for (auto it = heads_.lower_bound(Key{data, playerSide, type, time - margin});
         it != heads_.end() && it->first < Key{data, playerSide, type, time + margin}; ++it)
        found.push_back(it);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->second > b->second; });

    std::vector<Note*> twins;
    for (const auto& it : found) {
        const size_t at = it->second;
        Note* twin = waiting_->items[at].as<Note>();
        if (dropped_[at]) {  // with an earlier head's pieces
            heads_.erase(it);
            continue;
        }
        // Measured as it is now, in case it changed since it was listed.
        if (!twin || twin->isSustainNote || twin->noteData != data || twin->mustPress != playerSide ||
            twin->noteType != type || std::abs(twin->strumTime - time) >= OrbMath::EPSILON)
            continue;
        heads_.erase(it);
        for (const rt::Value& piece : std::vector<rt::Value>(twin->tail->items))
            if (Note* tailNote = piece.as<Note>()) drop(tailNote);
        drop(twin);
        twins.push_back(twin);
    }
    return twins;
}

void StackedNotes::drop(Note* note) {
    const auto place = places_.find(note);
    if (place != places_.end()) {
        dropped_[place->second] = true;
        places_.erase(place);
    }
    note->destroy();
}
