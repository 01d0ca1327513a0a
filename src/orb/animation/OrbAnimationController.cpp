/*
 * Keeps the named animations of one sprite and decides which frame the sprite shows. The add
 * methods look frames up in the sprite's collection, by index, name or prefix, and store an
 * animation made of the resulting indices; the append methods push more indices onto a list
 * already stored. play makes one animation current and update feeds it scaled time, while
 * set_frameIndex puts a frame on the sprite and runs `callback`. With no current animation, a
 * prerotated one follows the sprite's angle instead. Callbacks can change the controller while it
 * works, so local references guard what is in use.
 */
#include "orb/animation/OrbAnimationController.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/ScriptMemory.h"

namespace {

// A script's array of frames as a list for the lookups; written back when done.
struct FrameList {
    rt::Array* array;
    std::vector<rt::Ref<OrbFrame>> frames;
    // An element that is not a frame becomes a null entry. A null array gives an empty list, and
    // nothing is written back.
    explicit FrameList(rt::Array* array) : array(array) {
        if (array)
            for (const rt::Value& v : array->items) frames.emplace_back(v.as<OrbFrame>());
    }
    ~FrameList() {
        // Written back whatever the script's memory holds: a destructor cannot be refused.
        const rt::ScriptMemory::Unrefused unrefused;
        if (array) array->items.assign(frames.begin(), frames.end());
    }
};

// A missing name reads "null" inside the quotes.
std::string quoted(const std::optional<std::string>& text) { return "\"" + text.value_or("null") + "\""; }

void warn(const std::string& message) { OrbG::log->warn(rt::Value(message)); }

// A list for the frames a builder finds, whose buffer the next builder reuses: taken while in
// use, so that a builder reached meanwhile makes one of its own.
struct FoundFrames {
    static inline thread_local std::vector<rt::Ref<OrbFrame>> spare;
    std::vector<rt::Ref<OrbFrame>> frames = std::move(spare);
    ~FoundFrames() {
        // Only the capacity is handed back; clearing first keeps the spare from holding frames
        // alive.
        frames.clear();
        spare = std::move(frames);
    }
};

rt::Value nameValue(const std::optional<std::string>& name) {
    return rt::Convert<std::optional<std::string>>::toValue(name);
}

}  // namespace

OrbAnimationController::OrbAnimationController(OrbSprite* sprite) : _sprite(sprite) {}

void OrbAnimationController::update(double elapsed) {
    // The local reference matters because a callback run by the animation may replace `_curAnim`
    // during its update.
    if (const rt::Ref<OrbAnimation> anim = _curAnim) {
        const rt::Ref<OrbAnimationController> keep(this);
        // The animation multiplies in its own `timeScale` as well, so three scales act on the
        // elapsed time.
        anim->update(OrbG::animationTimeScale * timeScale * elapsed);
    } else if (_prerotated && _sprite) {
        _prerotated->set_angle(_sprite->angle);
    }
}

void OrbAnimationController::play(const std::optional<std::string>& name, bool force, bool reversed, int32_t frame) {
    const rt::Ref<OrbAnimationController> keep(this);
    // A null name stops and drops the current animation, while an unknown name leaves it as it
    // was.
    if (!name) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
    }
    const rt::Ref<OrbAnimation> anim = name ? lookup(*name) : nullptr;
    if (!anim) {
        warn("No animation called " + quoted(name));
        return;
    }
    // The old flips are read only when a different animation was current. Otherwise they count as
    // unflipped, so replaying a flipped animation marks the sprite dirty too.
    bool oldFlipX = false, oldFlipY = false;
    if (_curAnim && _curAnim->name != name) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        _curAnim->stop();
    }
    // Set before playing, so that callbacks run by play already see the new animation's name.
    _curAnim = anim;
    anim->play(force, reversed, frame);
    // Marked explicitly because two animations may show the same frame and differ only in their
    // flips.
    if ((oldFlipX != anim->flipX || oldFlipY != anim->flipY) && _sprite) _sprite->dirty = true;
}

void OrbAnimationController::pause() {
    if (_curAnim) _curAnim->pause();
}

void OrbAnimationController::resume() {
    if (_curAnim) _curAnim->resume();
}

void OrbAnimationController::stop() {
    if (_curAnim) _curAnim->stop();
}

// Unlike stop and pause, this can run the finish callback, so a local reference keeps the
// animation alive if the script removes it. The same holds for finish and reverse.
void OrbAnimationController::reset() {
    if (const rt::Ref<OrbAnimation> anim = _curAnim) anim->reset();
}

void OrbAnimationController::finish() {
    if (const rt::Ref<OrbAnimation> anim = _curAnim) anim->finish();
}

void OrbAnimationController::reverse() {
    if (const rt::Ref<OrbAnimation> anim = _curAnim) anim->reverse();
}

void OrbAnimationController::randomFrame() {
    // The current animation is dropped, otherwise its next step would replace the random frame.
    if (_curAnim) {
        _curAnim->stop();
        _curAnim = nullptr;
    }
    set_frameIndex(OrbG::random->int_(0, get_numFrames() - 1));
}

// Assigning the animation that is already current changes nothing. A different one is played
// forwards without force, and null stops the old one and leaves none current.
rt::Ref<OrbAnimation> OrbAnimationController::set_curAnim(rt::Ref<OrbAnimation> anim) {
    if (anim != _curAnim) {
        if (_curAnim) _curAnim->stop();
        if (anim) anim->play();
    }
    _curAnim = anim;
    return anim;
}

std::optional<std::string> OrbAnimationController::get_name() const {
    return _curAnim ? _curAnim->name : std::nullopt;
}

std::optional<std::string> OrbAnimationController::set_name(std::optional<std::string> name) {
    // Played without force, so naming the animation already running forwards only unpauses it.
    play(name);
    return name;
}

bool OrbAnimationController::set_paused(bool value) {
    if (_curAnim) value ? _curAnim->pause() : _curAnim->resume();
    return value;
}

bool OrbAnimationController::set_finished(bool value) {
    // Only true acts; assigning false does not start anything again.
    if (value) finish();
    return value;
}

int32_t OrbAnimationController::set_frameIndex(int32_t index) {
    const int32_t count = get_numFrames();
    // A count of at least 1 also proves that there is a sprite, and keeps the remainder below from
    // dividing by zero.
    if (count >= 1) {
        // Indices past the end wrap: with 8 frames, 10 becomes 2. A remainder that stays negative
        // shows no frame.
        index = rt::intMod(index, count);
        OrbSprite& sprite = *_sprite;
        sprite.set_frame(index >= 0 ? sprite.frames->frames[static_cast<size_t>(index)] : nullptr);
        // Stored before the callback, which is given this value. The callback runs even when the
        // index has not changed.
        frameIndex = index;
        fireCallback();
    }
    return frameIndex;
}

std::optional<std::string> OrbAnimationController::get_frameName() const {
    return _sprite && _sprite->frame ? _sprite->frame->name : std::nullopt;
}

// A null or unknown name changes nothing, and the current animation plays on. A known one ends it,
// so that its steps do not replace the chosen frame.
std::optional<std::string> OrbAnimationController::set_frameName(std::optional<std::string> name) {
    const OrbFramesCollection* frames = spriteFrames();
    if (!frames || !name) return name;
    const auto found = frames->framesByName.find(*name);
    if (found == frames->framesByName.end()) return name;
    if (_curAnim) {
        _curAnim->stop();
        _curAnim = nullptr;
    }
    if (const rt::Ref<OrbFrame> frame = found->second) set_frameIndex(getFrameIndex(frame.get()));
    return name;
}

int32_t OrbAnimationController::get_numFrames() const {
    const OrbSprite* sprite = _sprite;
    return sprite ? sprite->get_numFrames() : 0;
}

bool OrbAnimationController::exists(const std::string& name) const { return _animations && _animations->exists(name); }

rt::Ref<OrbAnimation> OrbAnimationController::getByName(const std::string& name) const { return lookup(name); }

std::vector<rt::Ref<OrbAnimation>> OrbAnimationController::getAnimationList() const {
    std::vector<rt::Ref<OrbAnimation>> list;
    if (_animations)
        for (const auto& [name, value] : _animations->entries()) list.emplace_back(value.as<OrbAnimation>());
    return list;
}

std::vector<std::string> OrbAnimationController::getNameList() const {
    std::vector<std::string> list;
    if (_animations)
        for (const auto& [name, value] : _animations->entries()) list.push_back(name);
    return list;
}

void OrbAnimationController::remove(const std::string& name) {
    // Holds the animation past its removal from the map, as it is still destroyed and compared
    // below.
    const rt::Ref<OrbAnimation> anim = lookup(name);
    if (!anim) return;
    _animations->remove(name);
    anim->destroy();
    if (_curAnim == anim) _curAnim = nullptr;
}

void OrbAnimationController::rename(const std::string& oldName, const std::string& newName) {
    const rt::Ref<OrbAnimation> anim = lookupOrWarn(oldName);
    if (!anim) return;
    // An animation already stored under the new name is replaced in the map.
    _animations->set(newName, rt::Value(anim));
    anim->name = newName;
    // With equal names the removal would delete the entry just written.
    if (oldName != newName) _animations->remove(oldName);
}

// Finds the frame by identity, not by name, with a scan from the front. The result is -1 when it
// is not in the collection or there is none.
int32_t OrbAnimationController::getFrameIndex(const OrbFrame* frame) const {
    const OrbFramesCollection* frames = spriteFrames();
    if (!frames) return -1;
    const auto found = std::find_if(frames->frames.begin(), frames->frames.end(),
                                    [frame](const rt::Ref<OrbFrame>& f) { return f.get() == frame; });
    return found == frames->frames.end() ? -1 : static_cast<int32_t>(found - frames->frames.begin());
}

double OrbAnimationController::getFrameDuration(int32_t index) const {
    const OrbFramesCollection* frames = spriteFrames();
    // 0 means no duration of its own, and OrbAnimation then falls back on its frame rate.
    if (!frames || index < 0 || index >= frames->get_numFrames()) return 0;
    const OrbFrame* frame = frames->frames[static_cast<size_t>(index)].get();
    return frame ? frame->duration : 0;
}

void OrbAnimationController::fireCallback() {
    if (callback.isNull()) return;
    // Copied first, because the script may assign another callback while this one runs.
    const rt::Value fn = callback;
    // An animation "walk" at position 2 showing frame 14 reports ("walk", 2, 14). Without an
    // animation the frame index stands in for the position: (null, 14, 14).
    rt::callValue(fn, nameValue(get_name()), _curAnim ? _curAnim->curFrame : frameIndex, frameIndex);
}

void OrbAnimationController::fireFinishCallback(const std::optional<std::string>& name) {
    if (finishCallback.isNull()) return;
    const rt::Value fn = finishCallback;
    rt::callValue(fn, nameValue(name));
}

void OrbAnimationController::createPrerotated(OrbAnimationController* controller) {
    if (!controller) controller = this;
    // The named animations go first, since update turns to the prerotated one only while no
    // animation is current.
    destroyAnimations();
    const double baked = controller->_sprite ? controller->_sprite->bakedRotationAngle : 0;
    _prerotated = rt::make<OrbPrerotatedAnimation>(controller, baked);
    // Brought to the sprite's present angle at once instead of waiting for the next update.
    if (_sprite) _prerotated->set_angle(_sprite->angle);
}

void OrbAnimationController::clearPrerotated() {
    if (_prerotated) _prerotated->destroy();
    _prerotated = nullptr;
}

void OrbAnimationController::clearAnimations() {
    // Animations are destroyed one by one, not just dropped, because scripts may hold references
    // to them.
    destroyEachAnimation();
    // A map that nothing else holds is emptied in place, which no one can tell from a new one.
    if (_animations && _animations->refCount() == 1) _animations->clear();
    else _animations = rt::make<rt::StringMap>();
}

void OrbAnimationController::destroyEachAnimation() {
    // The local reference keeps the map alive during the loop. Destroyed animations are still in
    // it afterwards, so the callers empty, replace or drop the map.
    if (const rt::Ref<rt::StringMap> map = _animations)
        for (const auto& [name, value] : map->entries())
            if (auto* anim = value.as<OrbAnimation>()) anim->destroy();
    _curAnim = nullptr;
}

void OrbAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

void OrbAnimationController::destroy() {
    // No fresh map as clearAnimations makes: the controller is done with maps.
    destroyEachAnimation();
    clearPrerotated();
    _animations = nullptr;
    callback = rt::Value();
    // From here on the frame count is 0 and there is no collection, so lookups find nothing and
    // the add methods store nothing.
    _sprite = nullptr;
}

void OrbAnimationController::add(const std::string& name, rt::Ref<rt::Array> frames, double frameRate, bool looped,
                                 bool flipX, bool flipY) {
    const int32_t count = get_numFrames();
    if (count == 0) {
        warn("Could not create animation: " + quoted(name) + ", this sprite has no frames");
        return;
    }
    // If all indices fit, the caller's own array is stored, and later appends go into it. A copy
    // is made at the first index to be dropped, so the caller's array is not shortened.
    rt::Ref<rt::Array> list = frames;
    bool dropped = false;
    // Runs backwards so that an erase does not shift the positions still to come. With 4 frames
    // and [0, 5, 3, 9], it erases position 3 and then position 1, leaving [0, 3]. Only the upper
    // bound is tested here.
    for (int32_t i = frames ? frames->length() - 1 : -1; i >= 0; --i) {
        if (frames->get(i).toInt() < count) continue;
        if (!dropped) list = rt::make<rt::Array>(frames->items);
        dropped = true;
        list->items.erase(list->items.begin() + i);
    }
    // When nothing is left this is the only warning, and an animation already stored under the
    // name stays.
    if (!list || list->length() == 0) {
        warn("Could not create animation: " + quoted(name) + ", no valid frames were given");
        return;
    }
    store(name, rt::make<OrbAnimation>(this, name, list, frameRate, looped, flipX, flipY));
    if (dropped)
        warn("Could not add frames above " + std::to_string(count - 1) + " to animation: " + quoted(name));
}

void OrbAnimationController::addByNames(const std::string& name, const rt::Ref<rt::Array>& frameNames, double frameRate,
                                        bool looped, bool flipX, bool flipY) {
    const auto list = rt::make<rt::Array>();
    byNamesHelper(list.get(), frameNames);
    // Names that match nothing are skipped without a warning, and if none match, no animation is
    // made.
    if (list->length() > 0) store(name, rt::make<OrbAnimation>(this, name, list, frameRate, looped, flipX, flipY));
}

void OrbAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                                const rt::Ref<rt::Array>& indices, const std::string& postfix,
                                                double frameRate, bool looped, bool flipX, bool flipY) {
    // Indices are used as text here: prefix "walk", index "01" and postfix ".png" look for exactly
    // "walk01.png".
    const auto list = rt::make<rt::Array>();
    byStringIndicesHelper(list.get(), prefix, indices, postfix);
    if (list->length() > 0) store(name, rt::make<OrbAnimation>(this, name, list, frameRate, looped, flipX, flipY));
}

void OrbAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const rt::Ref<rt::Array>& indices, const std::string& postfix, double frameRate,
                                          bool looped, bool flipX, bool flipY) {
    // Indices are used as numbers here and compared with the number read from each frame's name.
    const auto list = rt::make<rt::Array>();
    byIndicesHelper(list.get(), prefix, indices, postfix);
    if (list->length() > 0) store(name, rt::make<OrbAnimation>(this, name, list, frameRate, looped, flipX, flipY));
}

void OrbAnimationController::addByPrefix(const std::string& name, const std::string& prefix, double frameRate,
                                         bool looped, bool flipX, bool flipY) {
    if (!spriteFrames()) return;
    // Borrows the thread's spare buffer until the end of the method.
    FoundFrames scratch;
    std::vector<rt::Ref<OrbFrame>>& found = scratch.frames;
    findByPrefix(found, prefix);
    // Also the case when the matching frames all belonged to destroyed graphics, as findByPrefix
    // has already taken those out.
    if (found.empty()) {
        warn("Could not create animation: " + quoted(name) + ", no frames were found with the prefix " +
             quoted(prefix) + " ");
        return;
    }
    const auto list = rt::make<rt::Array>();
    byPrefixHelper(list.get(), found, prefix);
    store(name, rt::make<OrbAnimation>(this, name, list, frameRate, looped, flipX, flipY));
}

void OrbAnimationController::append(const std::string& name, const rt::Ref<rt::Array>& frames) {
    // This is the animation's own list, so a running animation sees the new indices at once, and
    // so does any clone that shares it.
    rt::Array* target = appendTarget(name);
    if (!target || !frames) return;
    const int32_t count = get_numFrames();
    bool skipped = false;
    for (const rt::Value& index : frames->items) {
        // With 4 frames, index 3 is appended and 4 is skipped; the indices that fit are kept even
        // when others do not.
        if (index.toInt() < count) target->push(index);
        else skipped = true;
    }
    if (skipped)
        warn("Could not append frames above " + std::to_string(count - 1) + " to animation: " + quoted(name));
}

void OrbAnimationController::appendByNames(const std::string& name, const rt::Ref<rt::Array>& frameNames) {
    if (rt::Array* target = appendTarget(name)) byNamesHelper(target, frameNames);
}

void OrbAnimationController::appendByStringIndices(const std::string& name, const std::string& prefix,
                                                   const rt::Ref<rt::Array>& indices, const std::string& postfix) {
    if (rt::Array* target = appendTarget(name)) byStringIndicesHelper(target, prefix, indices, postfix);
}

void OrbAnimationController::appendByIndices(const std::string& name, const std::string& prefix,
                                             const rt::Ref<rt::Array>& indices, const std::string& postfix) {
    if (rt::Array* target = appendTarget(name)) byIndicesHelper(target, prefix, indices, postfix);
}

void OrbAnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
    // Looked up first, so an unknown animation is warned about even when the sprite has no frames.
    rt::Array* target = appendTarget(name);
    if (!target || !spriteFrames()) return;
    FoundFrames scratch;
    std::vector<rt::Ref<OrbFrame>>& found = scratch.frames;
    findByPrefix(found, prefix);
    if (found.empty()) {
        warn("Could not append to animation: " + quoted(name) + ", no frames were found with the prefix: " +
             quoted(prefix));
        return;
    }
    byPrefixHelper(target, found, prefix);
}

void OrbAnimationController::byNamesHelper(rt::Array* addTo, const rt::Ref<rt::Array>& frameNames) const {
    const OrbFramesCollection* frames = spriteFrames();
    if (!frames || !frameNames) return;
    // Keeps the order given, and a name listed twice is added twice. Null and unknown names are
    // passed over.
    for (const rt::Value& name : frameNames->items) {
        if (name.isNull()) continue;
        const auto found = frames->framesByName.find(name.toString());
        if (found != frames->framesByName.end()) addTo->push(getFrameIndex(found->second.get()));
    }
}

void OrbAnimationController::byStringIndicesHelper(rt::Array* addTo, const std::string& prefix,
                                                   const rt::Ref<rt::Array>& indices, const std::string& postfix) const {
    const OrbFramesCollection* frames = spriteFrames();
    if (!frames || !indices) return;
    for (const rt::Value& index : indices->items) {
        // The name must match in full, so zero padding has to be part of the index text.
        const auto found = frames->framesByName.find(prefix + index.toString() + postfix);
        if (found != frames->framesByName.end()) addTo->push(getFrameIndex(found->second.get()));
    }
}

void OrbAnimationController::byIndicesHelper(rt::Array* addTo, const std::string& prefix, const rt::Ref<rt::Array>& indices,
                                             const std::string& postfix) const {
    if (!indices) return;
    for (const rt::Value& number : indices->items) {
        // Scans the collection once per index, so a long list of indices on a large sheet is
        // costly.
        const int32_t index = findSpriteFrame(prefix, number.toInt(), postfix);
        if (index != -1) addTo->push(index);
    }
}

void OrbAnimationController::byPrefixHelper(rt::Array* addTo, std::vector<rt::Ref<OrbFrame>>& frames,
                                            const std::string& prefix) const {
    // A script may hand over a list without a named first frame.
    if (frames.empty() || !frames.front() || !frames.front()->name) return;
    // Only the first name decides the postfix, from the first dot after the prefix.
    const std::string& first = *frames.front()->name;
    // For prefix "walk" and first name "walk0001.png" the dot is at 8, so the postfix is 12 - 8 =
    // 4 characters long. Searching after the prefix keeps a dot inside the prefix from being taken
    // for it.
    const size_t dot = first.find('.', prefix.size());
    const size_t postfix = dot == std::string::npos ? 0 : first.size() - dot;
    // A single frame is in order already (and a sort would make a buffer for it).
    if (frames.size() > 1)
        OrbFrame::sort(frames, static_cast<int32_t>(prefix.size()), static_cast<int32_t>(postfix));
    // Reserves room once for a fresh list; one being appended to grows on its own.
    if (addTo->items.empty()) addTo->items.reserve(frames.size());
    // getFrameIndex scans the collection for each frame, so the cost grows with matches times
    // frames.
    for (const rt::Ref<OrbFrame>& frame : frames) addTo->push(getFrameIndex(frame.get()));
}

// The unnamed flag has no effect, and the callers give their own warnings. An empty prefix matches
// every frame that has a name.
void OrbAnimationController::findByPrefix(std::vector<rt::Ref<OrbFrame>>& frames, const std::string& prefix,
                                          bool) const {
    const OrbFramesCollection* collection = spriteFrames();
    if (!collection) return;
    // Most names differ from the prefix in their first byte: that is looked at before the rest.
    const auto startsWithPrefix = [&](const std::string& name) {
        return prefix.empty() || (!name.empty() && name[0] == prefix[0] && name.starts_with(prefix));
    };
    for (const rt::Ref<OrbFrame>& frame : collection->frames)
        if (frame && frame->name && startsWithPrefix(*frame->name)) frames.push_back(frame);
    // Checks the whole list, so entries that were in it before the call are filtered as well.
    removeInvalidFrames(frames);
}

// Returns the first match in the collection's order, or -1. What stands between prefix and postfix
// is read as a number and compared with `number`.
int32_t OrbAnimationController::findSpriteFrame(const std::string& prefix, int32_t number,
                                                const std::string& postfix) const {
    const OrbFramesCollection* frames = spriteFrames();
    if (!frames) return -1;
    for (size_t i = 0; i < frames->frames.size(); ++i) {
        const OrbFrame* frame = frames->frames[i].get();
        if (!frame || !frame->name || !frame->name->starts_with(prefix) || !frame->name->ends_with(postfix)) continue;
        const auto read = OrbFrame::numberInName(frame->name, static_cast<int32_t>(prefix.size()),
                                                 static_cast<int32_t>(postfix.size()));
        if (read == number) return static_cast<int32_t>(i);
    }
    return -1;
}

std::vector<rt::Ref<OrbFrame>> OrbAnimationController::removeInvalidFrames(
    std::vector<rt::Ref<OrbFrame>>& frames) const {
    // In one pass, in their order: a list a script hands over may be long.
    std::vector<rt::Ref<OrbFrame>> kept, removed;
    // Null entries land among the removed ones, and both lists keep the original order.
    for (rt::Ref<OrbFrame>& frame : frames) {
        // A frame with no graphic left to show counts as one of a destroyed graphic.
        const bool valid = frame && frame->parent && !frame->parent->get_isDestroyed();
        (valid ? kept : removed).push_back(std::move(frame));
    }
    frames = std::move(kept);
    return removed;
}

OrbAnimationController* OrbAnimationController::copyFrom(OrbAnimationController* other) {
    const rt::Ref<OrbAnimationController> keep(this);
    // The controller's own animations go even when `other` is null, so copying from nothing clears
    // it.
    destroyAnimations();
    if (!other) return this;
    if (other->_animations) {
        // A copy of the entries, so the loop does not depend on the other controller's map staying
        // unchanged.
        const auto entries = other->_animations->entries();
        // add checks the indices against this sprite's frame count and drops those that do not
        // fit. If all fit, both controllers' animations share one frame list.
        for (const auto& [key, value] : entries)
            if (auto* anim = value.as<OrbAnimation>())
                add(anim->name.value_or("null"), anim->frames, anim->frameRate, anim->looped, anim->flipX, anim->flipY);
    }
    if (other->_prerotated) createPrerotated();
    if (const auto name = other->get_name()) set_name(name);
    // Must follow set_name, which shows the animation's first position. This puts the other's
    // frame on the sprite without moving the new animation, which goes on from its own position.
    set_frameIndex(other->frameIndex);
    return this;
}

rt::Ref<OrbAnimation> OrbAnimationController::lookup(const std::string& name) const {
    // Null when there is no map, no such name, or an entry that is not an animation.
    return _animations ? rt::Ref<OrbAnimation>(_animations->get(name).as<OrbAnimation>()) : nullptr;
}

rt::Ref<OrbAnimation> OrbAnimationController::lookupOrWarn(const std::string& name) const {
    rt::Ref<OrbAnimation> anim = lookup(name);
    if (!anim) warn("No animation called " + quoted(name));
    return anim;
}

// The pointer does not own the list: it stays valid only while the stored animation keeps it, so
// it must be used before anything can remove that animation.
rt::Array* OrbAnimationController::appendTarget(const std::string& name) const {
    const rt::Ref<OrbAnimation> anim = lookupOrWarn(name);
    return anim ? anim->frames.get() : nullptr;
}

void OrbAnimationController::store(const std::string& name, rt::Ref<OrbAnimation> anim) {
    // The map may be missing, as it is made on first use and destroy drops it.
    if (!_animations) _animations = rt::make<rt::StringMap>();
    // An animation replaced here is neither stopped nor destroyed; if it is the current one it
    // goes on playing.
    _animations->set(name, rt::Value(anim));
}

const OrbFramesCollection* OrbAnimationController::spriteFrames() const {
    const OrbSprite* sprite = _sprite;
    return sprite ? sprite->frames.get() : nullptr;
}

// Gives scripts access by name. Writes to `frameIndex` go through set_frameIndex, so they wrap the
// index, change the sprite's frame and run the callback. Where a method lists defaults, they stand
// for its trailing arguments.
RT_REFLECT(OrbAnimationController, "orb.animation.OrbAnimationController", rt::Object) {
    using C = OrbAnimationController;
    r.construct([](rt::Args a) { return rt::make<C>(a.object<OrbSprite>(0)); });
    r.property("curAnim", &C::get_curAnim, &C::set_curAnim);
    r.property("frameIndex", &C::frameIndex, nullptr, &C::set_frameIndex);
    r.property("frameName", &C::get_frameName, &C::set_frameName);
    r.property("name", &C::get_name, &C::set_name);
    r.property("paused", &C::get_paused, &C::set_paused);
    r.property("finished", &C::get_finished, &C::set_finished);
    r.property("numFrames", &C::get_numFrames);
    r.property("frames", &C::get_frames);
    r.field("timeScale", &C::timeScale);
    r.field("_sprite", &C::_sprite);
    r.field("_curAnim", &C::_curAnim);
    r.field("_animations", &C::_animations);
    r.field("_prerotated", &C::_prerotated);
    r.functionField("callback", &C::callback);
    r.functionField("finishCallback", &C::finishCallback);
    r.method("update", &C::update);
    r.method("play", &C::play, {false, false, 0});
    r.method("pause", &C::pause);
    r.method("resume", &C::resume);
    r.method("stop", &C::stop);
    r.method("reset", &C::reset);
    r.method("finish", &C::finish);
    r.method("reverse", &C::reverse);
    r.method("randomFrame", &C::randomFrame);
    r.method("exists", &C::exists);
    r.method("getByName", &C::getByName);
    r.method("getAnimationList", &C::getAnimationList);
    r.method("getNameList", &C::getNameList);
    r.method("remove", &C::remove);
    r.method("rename", &C::rename);
    r.method("getFrameIndex", &C::getFrameIndex);
    r.method("getFrameDuration", &C::getFrameDuration);
    r.method("fireCallback", &C::fireCallback);
    r.method("fireFinishCallback", &C::fireFinishCallback);
    // The null default makes the controller use itself.
    r.method("createPrerotated", &C::createPrerotated, {rt::Value()});
    r.method("clearPrerotated", &C::clearPrerotated);
    r.method("clearAnimations", &C::clearAnimations);
    r.method("destroyAnimations", &C::destroyAnimations);
    r.method("destroy", &C::destroy);
    // Left out, the last four arguments mean 30 frames per second, looped and unflipped.
    r.method("add", &C::add, {30.0, true, false, false});
    r.method("addByNames", &C::addByNames, {30.0, true, false, false});
    r.method("addByStringIndices", &C::addByStringIndices, {30.0, true, false, false});
    r.method("addByIndices", &C::addByIndices, {30.0, true, false, false});
    r.method("addByPrefix", &C::addByPrefix, {30.0, true, false, false});
    r.method("append", &C::append);
    r.method("appendByNames", &C::appendByNames);
    r.method("appendByStringIndices", &C::appendByStringIndices);
    r.method("appendByIndices", &C::appendByIndices);
    r.method("appendByPrefix", &C::appendByPrefix);
    r.method("byNamesHelper", &C::byNamesHelper);
    r.method("byStringIndicesHelper", &C::byStringIndicesHelper);
    r.method("byIndicesHelper", &C::byIndicesHelper);
    // The frame lists of these three are script arrays, worked on in place.
    r.method("byPrefixHelper", [](C* c, rt::Array* addTo, rt::Array* frames, const std::string& prefix) {
        // Sorted in the temporary list; the script's array gets the new order when the list goes
        // out of scope.
        FrameList list(frames);
        c->byPrefixHelper(addTo, list.frames, prefix);
    });
    r.method(
        "findByPrefix",
        [](C* c, rt::Array* frames, const std::string& prefix, bool logError) {
            FrameList list(frames);
            c->findByPrefix(list.frames, prefix, logError);
        },
        {true});
    r.method("findSpriteFrame", &C::findSpriteFrame);
    r.method("removeInvalidFrames", [](C* c, rt::Array* frames) {
        FrameList list(frames);
        // The script receives the removed frames, and its own array is left with the valid ones
        // once the list is written back.
        return c->removeInvalidFrames(list.frames);
    });
    r.method("copyFrom", &C::copyFrom);
}
