/*
 * Records the state of a target sprite at intervals and replays it on a row of member sprites.
 * increaseLength makes the members, hidden at first; update pushes a new record to the front of
 * the lists and showRecord copies record i to member i. The lists are filled independently,
 * depending on the enabled flags, so they can differ in length and showRecord checks the index for
 * each optional one.
 */
#include "orb/addons/effects/OrbTrail.h"

#include "orb/animation/OrbAnimationController.h"

OrbTrail::OrbTrail(rt::Ref<OrbSprite> target, const rt::Value& graphic, int32_t length, int32_t delay, double alpha,
                   double diff)
    : target(std::move(target)), delay(delay), _graphic(graphic), _transp(alpha), _difference(diff) {
    // Read through `this->` because the parameter of the same name has been moved from. The origin
    // is copied once, so later changes to the target's origin do not reach the trail.
    _spriteOrigin = OrbBasePoint::get(this->target->origin->x, this->target->origin->y);
    increaseLength(length);
    set_solid(false);
}

void OrbTrail::update(double elapsed) {
    ++_counter;
    // With a delay of 3, records fall on updates 3, 6, 9 and so on. The length test protects
    // record(), which would otherwise take the last point of an empty list.
    if (_counter >= delay && _trailLength >= 1) {
        _counter = 0;
        // The drawing offset is subtracted to record where the target's image appears rather than
        // its hitbox.
        record(_recentPositions, target->x - target->offset->x, target->y - target->offset->y);
        if (rotationsEnabled) cacheValue(_recentAngles, target->angle);
        if (scalesEnabled) record(_recentScales, target->scale->x, target->scale->y);
        // Frame numbers and animations belong to the target's own graphic, so they are not
        // followed when the members show another one.
        if (framesEnabled && _graphic.isNull()) {
            cacheValue(_recentFrames, target->animation->frameIndex);
            cacheValue(_recentFlipX, target->flipX);
            cacheValue(_recentFlipY, target->flipY);
            cacheValue(_recentAnimations, target->animation->get_curAnim());
        }
        // Members are filled as records arrive: after six updates at a delay of 3, two afterimages
        // are showing.
        for (size_t i = 0; i < _recentPositions.size(); ++i)
            if (auto* member = group->member(int32_t(i))) showRecord(i, *member);
    }
    OrbTypedSpriteGroup::update(elapsed);
}

void OrbTrail::record(std::vector<rt::Ref<OrbBasePoint>>& list, double x, double y) {
    rt::Ref<OrbBasePoint> point;
    // Once the list is full the oldest point is reused: at length 10 the eleventh record
    // overwrites the tenth point and moves it to the front. Needs a `_trailLength` of at least 1.
    if (list.size() >= size_t(_trailLength)) {
        point = std::move(list.back());
        list.pop_back();
    } else {
        point = OrbBasePoint::get();
    }
    point->set(x, y);
    list.insert(list.begin(), std::move(point));
}

void OrbTrail::showRecord(size_t i, OrbSprite& member) {
    member.set_x(_recentPositions[i]->x);
    member.set_y(_recentPositions[i]->y);
    if (rotationsEnabled) {
        // Enabling rotation late leaves fewer angles than positions; members without one are shown
        // at angle 0.
        member.set_angle(i < _recentAngles.size() ? _recentAngles[i] : 0);
        member.origin->set(_spriteOrigin->x, _spriteOrigin->y);
    }
    // A scale missing for this record (recording was off for a while) leaves the member's own.
    if (scalesEnabled && i < _recentScales.size()) member.scale->set(_recentScales[i]->x, _recentScales[i]->y);
    if (framesEnabled && _graphic.isNull()) {
        // Missing entries fall back to frame 0, no flip and no animation.
        member.animation->set_frameIndex(i < _recentFrames.size() ? _recentFrames[i] : 0);
        member.set_flipX(i < _recentFlipX.size() && _recentFlipX[i]);
        member.set_flipY(i < _recentFlipY.size() && _recentFlipY[i]);
        member.animation->set_curAnim(i < _recentAnimations.size() ? _recentAnimations[i] : nullptr);
    }
    member.set_exists(true);
}

void OrbTrail::clearRecords() {
    _recentPositions.clear();
    _recentAngles.clear();
    _recentScales.clear();
    _recentFrames.clear();
    _recentFlipX.clear();
    _recentFlipY.clear();
    _recentAnimations.clear();
}

void OrbTrail::resetTrail() {
    clearRecords();
    // Loops over a copy, so the loop stays valid even if the group's list changes meanwhile.
    // `_counter` is kept, so the next record comes when it was due.
    for (const rt::Value& member : std::vector<rt::Value>(group->members->items))
        if (auto* sprite = member.as<OrbSprite>()) sprite->set_exists(false);
}

void OrbTrail::changeGraphic(const rt::Value& graphic) {
    // Also used for afterimages made later, and a non-null graphic stops the recording of frames,
    // flips and animations.
    _graphic = graphic;
    for (int32_t i = 0; i < _trailLength; ++i)
        if (auto* member = group->member(i)) member->loadGraphic(graphic);
}

// Omitted arguments count as true: changeValuesEnabled(false) stops rotation but switches scaling
// on.
void OrbTrail::changeValuesEnabled(bool angle, bool x, bool y, bool scale) {
    rotationsEnabled = angle;
    xEnabled = x;
    yEnabled = y;
    scalesEnabled = scale;
}

void OrbTrail::increaseLength(int32_t amount) {
    // Zero and negative amounts are ignored, so the trail cannot be shortened here.
    if (amount <= 0) return;
    _trailLength += amount;
    for (int32_t i = 0; i < amount; ++i) {
        auto image = rt::make<OrbSprite>(0, 0);
        if (_graphic.isNull()) image->loadGraphicFromSprite(target);
        else image->loadGraphic(_graphic);
        image->set_exists(false);
        // The afterimage does not update itself; the trail sets its state from the records.
        image->active = false;
        add(image.get());
        image->set_alpha(_transp);
        // Carries over between calls, so a later extension continues the fade: 0.4, 0.35, 0.3 and
        // so on with the default values.
        _transp -= _difference;
        image->set_solid(get_solid());
        if (image->alpha <= 0) image->kill();
    }
}

void OrbTrail::destroy() {
    // Points go back to the pool before clearRecords drops the references to them.
    for (auto& point : _recentPositions) point->put();
    for (auto& point : _recentScales) point->put();
    clearRecords();
    _spriteOrigin = nullptr;
    target = nullptr;
    _graphic = {};
    OrbTypedSpriteGroup::destroy();
}

RT_REFLECT(OrbTrail, "orb.addons.effects.OrbTrail", OrbTypedSpriteGroup) {
    r.construct([](rt::Args a) {
        // These defaults repeat those of the C++ constructor and have to be changed together with
        // them.
        return rt::make<OrbTrail>(rt::Ref(a.object<OrbSprite>(0)), a.value(1), a.integer(2, 10), a.integer(3, 3),
                                  a.num(4, 0.4), a.num(5, 0.05));
    });
    r.field("target", &OrbTrail::target);
    r.field("delay", &OrbTrail::delay);
    r.field("xEnabled", &OrbTrail::xEnabled);
    r.field("yEnabled", &OrbTrail::yEnabled);
    r.field("rotationsEnabled", &OrbTrail::rotationsEnabled);
    r.field("scalesEnabled", &OrbTrail::scalesEnabled);
    r.field("framesEnabled", &OrbTrail::framesEnabled);
    r.field("_counter", &OrbTrail::_counter);
    r.field("_trailLength", &OrbTrail::_trailLength);
    r.field("_graphic", &OrbTrail::_graphic);
    r.field("_transp", &OrbTrail::_transp);
    r.field("_difference", &OrbTrail::_difference);
    r.field("_recentPositions", &OrbTrail::_recentPositions);
    r.field("_recentAngles", &OrbTrail::_recentAngles);
    r.field("_recentScales", &OrbTrail::_recentScales);
    r.field("_recentFrames", &OrbTrail::_recentFrames);
    r.field("_recentFlipX", &OrbTrail::_recentFlipX);
    r.field("_recentFlipY", &OrbTrail::_recentFlipY);
    r.field("_recentAnimations", &OrbTrail::_recentAnimations);
    r.field("_spriteOrigin", &OrbTrail::_spriteOrigin);
    r.method("update", &OrbTrail::update);
    r.method("destroy", &OrbTrail::destroy);
    r.method("resetTrail", &OrbTrail::resetTrail);
    r.method("changeGraphic", &OrbTrail::changeGraphic);
    r.method("increaseLength", &OrbTrail::increaseLength);
    r.method("changeValuesEnabled", &OrbTrail::changeValuesEnabled, {true, true, true});
    // The C++ cacheValue is a template over typed vectors; this version applies the same rule to a
    // runtime array and ignores a null one.
    r.method("cacheValue", [](OrbTrail* trail, const rt::Ref<rt::Array>& list, const rt::Value& value) {
        if (!list) return;
        list->items.insert(list->items.begin(), value);
        if (trail->_trailLength >= 0 && list->items.size() > size_t(trail->_trailLength))
            list->items.resize(size_t(trail->_trailLength));
    });
}
