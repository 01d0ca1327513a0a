#include "states/editors/chart/ChartSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "platform/geom/ColorTransformObject.h"
#include "states/editors/chart/MetaNote.h"

namespace chartsprites {

namespace {

// Whether putting the animation back to its first position would change nothing: it is there,
// the sprite shows the frame it selects, and no callback would be told. Editor sprites never
// advance (they are not active), so this is what a taken-out sprite nearly always is, and
// resetting it anyway would rewrite its drawn frame, which reaches a dozen objects per sprite.
bool showsFirstFrame(const MetaNote& note, const OrbAnimationController& controller, const OrbAnimation& anim) {
    if (anim.curFrame != 0 || anim.curIndex != controller.frameIndex || !controller.callback.isNull() ||
        !controller.finishCallback.isNull() || note._frameGraphic || !note.frames || !anim.frames ||
        anim.frames->length() == 0 || anim.frames->get(0).toInt() != anim.curIndex)
        return false;
    const auto& frames = note.frames->frames;
    const int32_t index = controller.frameIndex;
    return index >= 0 && size_t(index) < frames.size() && frames[size_t(index)] == note.frame && note.hasDrawnFrame();
}

}  // namespace

MetaNote* sprite(const rt::Value& v) { return v.as<MetaNote>(); }

int32_t indexOf(const rt::Array& list, const rt::Value& v) {
    if (!v.isHeap()) return -1;
    for (int32_t i = 0; i < list.length(); ++i)
        if (list.items[static_cast<size_t>(i)].rawObject() == v.rawObject()) return i;
    return -1;
}

bool removeFirst(rt::Array& list, const rt::Value& v) {
    const int32_t at = indexOf(list, v);
    if (at < 0) return false;
    list.items.erase(list.items.begin() + at);
    return true;
}

int32_t removeEach(rt::Array& list, const std::vector<rt::Value>& values) {
    // How many more of each object to remove, ordered by object for lookups: one block, where a
    // hash table would take a node per value.
    using Pending = std::pair<const rt::Object*, int32_t>;
    const auto byObject = [](const Pending& a, const Pending& b) { return std::less<>()(a.first, b.first); };
    std::vector<Pending> pending;
    pending.reserve(values.size());
    for (const rt::Value& v : values)
        if (v.isHeap()) pending.emplace_back(v.rawObject(), 1);
    if (pending.empty()) return 0;
    std::sort(pending.begin(), pending.end(), byObject);
    size_t kept = 0;
    for (const Pending& p : pending) {
        if (kept > 0 && pending[kept - 1].first == p.first) ++pending[kept - 1].second;
        else pending[kept++] = p;
    }
    pending.resize(kept);
    int32_t removed = 0;
    list.items.eraseIf([&](const rt::Value& v) {
        if (!v.isHeap()) return false;
        const auto found = std::lower_bound(pending.begin(), pending.end(), Pending{v.rawObject(), 0}, byObject);
        if (found == pending.end() || found->first != v.rawObject() || found->second == 0) return false;
        --found->second;
        ++removed;
        return true;
    });
    return removed;
}

void sortByTime(rt::Array& list) {
    // Elements without a time (no sprite, or a time that is not a number) go last, as the play
    // state's time order puts them. Each time is read once and the positions are sorted, which
    // spares the sort a class check per comparison; a list already in order is left as it is.
    const size_t count = list.items.size();
    std::vector<std::pair<double, size_t>> keys(count);
    for (size_t i = 0; i < count; ++i) {
        const MetaNote* note = sprite(list.items[i]);
        keys[i] = {note ? note->strumTime : NAN, i};
    }
    const auto before = [](const std::pair<double, size_t>& a, const std::pair<double, size_t>& b) {
        if (std::isnan(a.first) || std::isnan(b.first)) return !std::isnan(a.first) && std::isnan(b.first);
        return a.first < b.first;
    };
    if (std::is_sorted(keys.begin(), keys.end(), before)) return;
    std::stable_sort(keys.begin(), keys.end(), before);
    std::vector<rt::Value> sorted;
    sorted.reserve(count);
    for (const auto& key : keys) sorted.push_back(std::move(list.items[key.second]));
    list.items = std::move(sorted);
}

void clearSelectionLook(MetaNote* note) {
    if (!note || !note->exists) return;
    // A colour transform never used is neutral already: it is not made for this.
    if (note->colorTransform.unused()) {
        note->useColorTransform = note->alpha != 1 || note->color != 0xFFFFFF;
        note->dirty = true;
    } else if (note->colorTransform) {
        note->colorTransform->redMultiplier = 1;
        note->colorTransform->greenMultiplier = 1;
        note->colorTransform->blueMultiplier = 1;
        note->useColorTransform = note->alpha != 1 || note->color != 0xFFFFFF;
        note->dirty = true;
    }
    OrbAnimationController* controller = note->animation.get();
    OrbAnimation* anim = controller ? controller->_curAnim.get() : nullptr;
    if (anim && !showsFirstFrame(*note, *controller, *anim)) anim->set_curFrame(0);
}

double tableAt(const rt::Ref<rt::Array>& table, int32_t i) {
    if (!table) return 0;
    const rt::Value v = table->get(i);
    return v.isNumber() ? v.toFloat() : 0;
}

int32_t sectionOfTime(const rt::Ref<rt::Array>& times, double time) {
    int32_t k = 0;
    if (!times) return k;
    for (int32_t i = 1; i < times->length() && tableAt(times, i) <= time; ++i) ++k;
    return k;
}

SectionLookup::SectionLookup(const rt::Ref<rt::Array>& times) {
    for (int32_t i = 1; times && i < times->length(); ++i) {
        const double start = tableAt(times, i);
        if (std::isnan(start) || (!starts_.empty() && start < starts_.back())) rising_ = false;
        starts_.push_back(start);
    }
}

int32_t SectionLookup::of(double time) const {
    if (std::isnan(time)) return 0;
    if (rising_) return int32_t(std::upper_bound(starts_.begin(), starts_.end(), time) - starts_.begin());
    int32_t k = 0;
    while (size_t(k) < starts_.size() && starts_[size_t(k)] <= time) ++k;
    return k;
}

void destroyAll(const rt::Ref<rt::Array>& list) {
    if (!list) return;
    // Scripts may record sprites of their own in these lists; they go the same way.
    const std::vector<rt::Value> sprites = list->items;
    for (const rt::Value& v : sprites)
        if (OrbSprite* held = v.as<OrbSprite>()) held->destroy();
}

}  // namespace chartsprites
