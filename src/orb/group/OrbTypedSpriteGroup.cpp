/*
 * Lets a set of sprites be handled as one sprite. An inner group holds the members and does the
 * listing, updating and drawing, while this class keeps the shared position, alpha, scroll factor
 * and cameras and applies them to sprites that enter through `add` or `insert`. Members store
 * world coordinates, so moving the group means shifting each of them by the same amount.
 * `_skipTransformChildren` is raised while the group changes its own fields and the members are
 * dealt with separately. After `destroy` the inner group is gone until `renew` makes an empty one.
 */
#include "orb/group/OrbTypedSpriteGroup.h"

#include <limits>

#include "orb/OrbCamera.h"
#include "orb/group/OrbTypedGroupIterator.h"
#include "orb/math/OrbCallbackPoint.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

OrbTypedSpriteGroup::OrbTypedSpriteGroup(double x, double y, int32_t maxSize) : OrbSprite(rt::NoInit{}) {
    // Without the inner group the setters store the position and pass nothing on.
    constructSprite(x, y);
    group = rt::make<OrbTypedGroup<OrbSprite>>(maxSize);
    // The same array object as `group->members`, not a copy, so a member added through the group
    // shows up under both names.
    _sprites = group->members;
}

// A script may keep one of the points longer than the group. Its callback holds the link, so
// clearing the link's pointer turns a late call into a no-op instead of a call on a freed object.
OrbTypedSpriteGroup::~OrbTypedSpriteGroup() {
    if (_pointLink) _pointLink->group = nullptr;
}

// Makes a point whose callback runs `callback` on this group. The points share one link, made on
// the first call. The function captures the link and not the group: a counted reference would
// close a ring from group to point to function and back, and the group would never be freed.
rt::Ref<OrbCallbackPoint> OrbTypedSpriteGroup::linkedPoint(const char* name,
                                                           void (OrbTypedSpriteGroup::*callback)(OrbBasePoint*)) {
    if (!_pointLink) {
        _pointLink = rt::make<PointLink>();
        _pointLink->group = this;
    }
    rt::Ref<PointLink> link = _pointLink;
    return rt::make<OrbCallbackPoint>(rt::makeFunction(name, 1, [link, callback](std::span<const rt::Value> args) {
        if (OrbTypedSpriteGroup* group = link->group) {
            // Holds the group for the length of the callback, which may drop the last other
            // reference to it.
            const rt::Ref<OrbTypedSpriteGroup> keep(group);
            (group->*callback)(args.empty() ? nullptr : args[0].as<OrbBasePoint>());
        }
        return rt::Value();
    }));
}

// Each of the four points carries its own callback into this group, so they have to be made here
// with `linkedPoint` and not as plain points. `orbType` is the tag `findBoundHelper` looks at to
// recognise a nested sprite group.
void OrbTypedSpriteGroup::initVars() {
    orbType = TYPE_SPRITEGROUP;
    offset = linkedPoint("offsetCallback", &OrbTypedSpriteGroup::offsetCallback);
    origin = linkedPoint("originCallback", &OrbTypedSpriteGroup::originCallback);
    scale = linkedPoint("scaleCallback", &OrbTypedSpriteGroup::scaleCallback);
    scrollFactor = linkedPoint("scrollFactorCallback", &OrbTypedSpriteGroup::scrollFactorCallback);
    scale->set(1, 1);
    scrollFactor->set(1, 1);
    initMotionVars();
}

// These read through to the inner group on each call, so there is no second length or maximum size
// to keep in step.
rt::Ref<rt::Array> OrbTypedSpriteGroup::get_members() { return rt::deref(group).members; }
int32_t OrbTypedSpriteGroup::get_length() { return rt::deref(group).length; }
int32_t OrbTypedSpriteGroup::get_maxSize() { return rt::deref(group).maxSize; }
int32_t OrbTypedSpriteGroup::set_maxSize(int32_t size) { return rt::deref(group).set_maxSize(size); }

// Turns values relative to the group into the ones a member stores. With the group at (100, 50)
// and alpha 0.5, a sprite at (10, 5) with alpha 0.8 ends at (110, 55) with alpha 0.4. The scroll
// factor is overwritten, not multiplied, and the sprite's own clip rectangle is left alone when
// the group has none.
void OrbTypedSpriteGroup::preAdd(OrbSprite* sprite) {
    OrbSprite& s = rt::deref(sprite);
    s.set_x(s.x + x);
    s.set_y(s.y + y);
    s.set_alpha(s.alpha * alpha);
    const OrbBasePoint& factor = rt::deref(scrollFactor);
    rt::deref(s.scrollFactor).set_x(factor.x);
    s.scrollFactor->set_y(factor.y);
    s.set_cameras(_cameras);
    if (clipRect) clipRectTransform(&s, clipRect.get());
}

OrbSprite* OrbTypedSpriteGroup::add(OrbSprite* sprite) {
    // Checked before `preAdd`, since it raises a script error for the group's own cycle: a sprite
    // refused here still has its own position, alpha and cameras.
    rt::deref(group).refuseCycle(sprite);
    preAdd(sprite);
    return rt::deref(group).add(sprite);
}

OrbSprite* OrbTypedSpriteGroup::insert(int32_t position, OrbSprite* sprite) {
    rt::deref(group).refuseCycle(sprite);
    preAdd(sprite);
    return rt::deref(group).insert(position, sprite);
}

// Takes back the position shift of `preAdd`: with the group at (100, 50), a member at (110, 55)
// returns to (10, 5). The cameras are cleared, while alpha, scroll factor and clip rectangle stay
// as they were in the group.
OrbSprite* OrbTypedSpriteGroup::remove(OrbSprite* sprite, bool splice) {
    OrbSprite& s = rt::deref(sprite);
    s.set_x(s.x - x);
    s.set_y(s.y - y);
    s.set_cameras(nullptr);
    return rt::deref(group).remove(sprite, splice);
}

// Does not go through `preAdd`, so the new sprite's position counts as world coordinates and its
// alpha and cameras stay its own.
OrbSprite* OrbTypedSpriteGroup::replace(OrbSprite* oldSprite, OrbSprite* newSprite) {
    return rt::deref(group).replace(oldSprite, newSprite);
}

rt::Value OrbTypedSpriteGroup::recycle(const rt::ClassInfo* objectClass, const rt::Value& factory, bool force,
                                       bool revive) {
    // The class name is needed: the `recycle` template of OrbTypedGroup hides the base version
    // with these four parameters.
    return rt::deref(group).OrbGroup::recycle(objectClass, factory, force, revive);
}

void OrbTypedSpriteGroup::clear() { rt::deref(group).clear(); }

int32_t OrbTypedSpriteGroup::countDead() { return rt::deref(group).countDead(); }
int32_t OrbTypedSpriteGroup::countLiving() { return rt::deref(group).countLiving(); }
void OrbTypedSpriteGroup::forEach(const rt::Value& function, bool recurse) {
    rt::deref(group).forEach(function, recurse);
}
void OrbTypedSpriteGroup::forEachAlive(const rt::Value& function, bool recurse) {
    rt::deref(group).forEachAlive(function, recurse);
}
void OrbTypedSpriteGroup::forEachDead(const rt::Value& function, bool recurse) {
    rt::deref(group).forEachDead(function, recurse);
}
void OrbTypedSpriteGroup::forEachExists(const rt::Value& function, bool recurse) {
    rt::deref(group).forEachExists(function, recurse);
}
void OrbTypedSpriteGroup::forEachOfType(const rt::ClassInfo* objectClass, const rt::Value& function, bool recurse) {
    rt::deref(group).forEachOfType(objectClass, function, recurse);
}
OrbBasic* OrbTypedSpriteGroup::getFirstAlive() { return rt::deref(group).getFirstAlive(); }
OrbBasic* OrbTypedSpriteGroup::getFirstDead() { return rt::deref(group).getFirstDead(); }
OrbBasic* OrbTypedSpriteGroup::getFirstExisting() { return rt::deref(group).getFirstExisting(); }
int32_t OrbTypedSpriteGroup::getFirstNull() { return rt::deref(group).getFirstNull(); }
OrbBasic* OrbTypedSpriteGroup::getFirstAvailable(const rt::ClassInfo* objectClass, bool force) {
    return rt::deref(group).getFirstAvailable(objectClass, force);
}
rt::Value OrbTypedSpriteGroup::getRandom(int32_t startIndex, int32_t endIndex) {
    return rt::deref(group).getRandom(startIndex, endIndex);
}
rt::Ref<OrbTypedGroupIterator> OrbTypedSpriteGroup::iterator(const rt::Value& filter) {
    return rt::deref(group).iterator(filter);
}
void OrbTypedSpriteGroup::sort(const rt::Value& comparator, int32_t order) { rt::deref(group).sort(comparator, order); }

// Needed beside `length`, which also counts null slots: after three removals without splicing the
// length can be 3 with no sprite left. The walk has no early exit, so its cost grows with the
// group.
bool OrbTypedSpriteGroup::hasSprites() {
    bool any = false;
    eachSprite([&](OrbSprite*) { any = true; });
    return any;
}

template <bool max, bool vertical>
double OrbTypedSpriteGroup::findBoundHelper() {
    // Starts at the infinity that loses to any finite candidate, so the first sprite sets the
    // bound. Without a sprite the infinity itself is returned, which is why `findBound`,
    // `get_width` and `get_height` test for sprites first.
    double bound = max ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    eachSprite([&](OrbSprite* sprite) {
        double candidate;
        // A nested group's x and y are its own position, not the edge of its members, so it is
        // asked for its bound in turn. For plain sprites the far edge is position plus size: x 10
        // with width 20 and x 50 with width 5 give 30 and 55, so the maximum is 55.
        if (auto* nested = sprite->orbType == TYPE_SPRITEGROUP ? dynamic_cast<OrbTypedSpriteGroup*>(sprite) : nullptr)
            candidate = nested->findBound<max, vertical>();
        else if (!max)
            candidate = vertical ? sprite->y : sprite->x;
        else
            candidate = vertical ? sprite->y + sprite->get_height() : sprite->x + sprite->get_width();
        if (max ? candidate > bound : candidate < bound) bound = candidate;
    });
    return bound;
}

// A group whose slots are all empty (members removed without splicing) counts as empty.
template <bool max, bool vertical>
double OrbTypedSpriteGroup::findBound() {
    // An empty group shrinks to its own position: at x 100 both the minimum and the maximum are
    // 100. The length test comes first and saves the walk.
    if (rt::deref(group).length == 0 || !hasSprites()) return vertical ? y : x;
    return findBoundHelper<max, vertical>();
}

double OrbTypedSpriteGroup::findMinX() { return findBound<false, false>(); }
double OrbTypedSpriteGroup::findMaxX() { return findBound<true, false>(); }
double OrbTypedSpriteGroup::findMinY() { return findBound<false, true>(); }
double OrbTypedSpriteGroup::findMaxY() { return findBound<true, true>(); }
// The helpers leave out the test for an empty group, so a caller must have made it or be ready for
// an infinity.
double OrbTypedSpriteGroup::findMinXHelper() { return findBoundHelper<false, false>(); }
double OrbTypedSpriteGroup::findMaxXHelper() { return findBoundHelper<true, false>(); }
double OrbTypedSpriteGroup::findMinYHelper() { return findBoundHelper<false, true>(); }
double OrbTypedSpriteGroup::findMaxYHelper() { return findBoundHelper<true, true>(); }

double OrbTypedSpriteGroup::get_width() {
    // Without this test an empty group would have a width of minus infinity (minus infinity less
    // infinity). With bounds 10 and 55 the width is 45.
    if (rt::deref(group).length == 0 || !hasSprites()) return 0;
    return findMaxXHelper() - findMinXHelper();
}

double OrbTypedSpriteGroup::get_height() {
    if (rt::deref(group).length == 0 || !hasSprites()) return 0;
    return findMaxYHelper() - findMinYHelper();
}

void OrbTypedSpriteGroup::update(double elapsed) {
    // A member may destroy this group while it updates: the inner group lives to the end of its
    // loop, and a destroyed group stops there.
    const rt::Ref<OrbTypedGroup<OrbSprite>> members = group;
    rt::deref(members).update(elapsed);
    if (!group) return;
    // The group's own path and motion run after the members' updates, so the members update before
    // this frame's motion of the group.
    if (path && path->active) path->update(elapsed);
    if (moves) updateMotion(elapsed);
}

// Only the members are drawn; OrbSprite's own drawing is not called, and the graphic loaders below
// give the group no picture.
void OrbTypedSpriteGroup::draw() { rt::deref(group).draw(); }

template <class F>
void OrbTypedSpriteGroup::withoutTransforms(F&& fn) {
    // Lowers the flag in a destructor, so it also comes down when `fn` throws. It goes to false
    // and not to its earlier value: a call nested inside `fn` would end the suppression for the
    // rest of the outer one.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{_skipTransformChildren};
    _skipTransformChildren = true;
    fn();
}

void OrbTypedSpriteGroup::kill() {
    // The group's own state changes with the flag up, so that it is not passed on to the members
    // from here; the inner group's `kill` on the next line takes care of them. `revive` follows
    // the same pattern.
    withoutTransforms([&] { OrbBasic::kill(); });
    rt::deref(group).kill();
}

void OrbTypedSpriteGroup::revive() {
    withoutTransforms([&] { OrbBasic::revive(); });
    rt::deref(group).revive();
}

void OrbTypedSpriteGroup::reset(double newX, double newY) {
    // Has to run before `set_x` and `set_y`, because it needs the old position to keep each
    // member's place in the group. Moving from x 100 to 300, a member at 110 is reset at 110 - 100
    // + 300 = 310.
    eachSprite([&](OrbSprite* sprite) { sprite->reset(sprite->x - x + newX, sprite->y - y + newY); });
    // The members are already in place, so the setters below must change the group alone.
    withoutTransforms([&] {
        touching = NONE;
        wasTouching = NONE;
        set_x(newX);
        set_y(newY);
        rt::deref(velocity).set(0, 0);
        // The base version by name, because this class's `revive` would open `withoutTransforms`
        // again inside this block.
        OrbBasic::revive();
    });
}

void OrbTypedSpriteGroup::setPosition(double newX, double newY) {
    // Paired by index with `deltas`, so both lists must keep the same order. The local name hides
    // the sprite's `moves` field, which `update` reads.
    static constexpr Transform<double> moves[] = {&OrbTypedSpriteGroup::xTransform, &OrbTypedSpriteGroup::yTransform};
    // The members get the difference, not the new position: going from (100, 50) to (130, 40)
    // shifts each by 30 and -10. It must be taken before the setters below overwrite x and y.
    const double deltas[] = {newX - x, newY - y};
    multiTransformChildren(moves, deltas);
    // With the flag up the setters do not hand the shift on a second time, which would take a
    // member from 110 to 170 instead of 140.
    withoutTransforms([&] {
        set_x(newX);
        set_y(newY);
    });
}

void OrbTypedSpriteGroup::destroy() {
    offset = OrbDestroyUtil::destroy(offset);
    origin = OrbDestroyUtil::destroy(origin);
    scale = OrbDestroyUtil::destroy(scale);
    scrollFactor = OrbDestroyUtil::destroy(scrollFactor);
    // The null left in `group` is what `update` tests after its members have run, to stop when one
    // of them destroyed this group.
    group = OrbDestroyUtil::destroy(group);
    // Drops the second reference to the member array, which would otherwise keep it alive after
    // the group is gone.
    _sprites = nullptr;
    OrbSprite::destroy();
}

void OrbTypedSpriteGroup::renew() {
    // As the constructor does: the sprite's parts first, so the setters pass nothing on.
    group = nullptr;
    _sprites = nullptr;
    constructSprite(x, y);
    // Made with the default maximum size, so a limit set on the earlier inner group does not carry
    // over. The position does, through `constructSprite`.
    group = rt::make<OrbTypedGroup<OrbSprite>>();
    _sprites = group->members;
    set_exists(true);
}

// Carries over the position, the maximum size and a clone of each member, but not the group's
// other settings such as alpha. Null slots are skipped, so [A, null, B] becomes a copy with two
// members.
rt::Ref<OrbSprite> OrbTypedSpriteGroup::clone() {
    auto copy = rt::make<OrbTypedSpriteGroup>(x, y, rt::deref(group).maxSize);
    // Held through the loop, since cloning a member may run code that gives the group another
    // array.
    rt::Ref<rt::Array> members(&rt::deref(group->members));
    for (int32_t i = 0; i < members->length(); ++i)
        if (auto* member = members->items[static_cast<size_t>(i)].as<OrbSprite>()) copy->add(member->clone().get());
    return copy;
}

// True as soon as one existing, visible member is on screen; the group's own `visible` is not
// asked, and an empty group gives false. The walk cannot be stopped, so `!result` spares the
// remaining members the test. The two overlap tests below work the same way.
bool OrbTypedSpriteGroup::isOnScreen(rt::Ref<OrbCamera> camera) {
    bool result = false;
    eachSprite([&](OrbSprite* sprite) {
        if (!result && sprite->exists && sprite->visible) result = sprite->isOnScreen(camera);
    });
    return result;
}

bool OrbTypedSpriteGroup::overlapsPoint(rt::Ref<OrbBasePoint> point, bool inScreenSpace, rt::Ref<OrbCamera> camera) {
    bool result = false;
    eachSprite([&](OrbSprite* sprite) {
        if (!result && sprite->exists && sprite->visible) result = sprite->overlapsPoint(point, inScreenSpace, camera);
    });
    return result;
}

bool OrbTypedSpriteGroup::pixelsOverlapPoint(rt::Ref<OrbBasePoint> point, int32_t mask, rt::Ref<OrbCamera> camera) {
    bool result = false;
    eachSprite([&](OrbSprite* sprite) {
        if (!result && sprite->exists && sprite->visible) result = sprite->pixelsOverlapPoint(point, mask, camera);
    });
    return result;
}

// Recolours every sprite the walk reaches, hidden ones included, unlike the tests above. The
// positions are joined in member order without telling whose they are: two from the first sprite
// and three from the second give one list of five. Null is returned when positions were not asked
// for.
rt::Ref<rt::Array> OrbTypedSpriteGroup::replaceColor(uint32_t color, uint32_t newColor, bool fetchPositions) {
    rt::Ref<rt::Array> positions = fetchPositions ? rt::make<rt::Array>() : nullptr;
    eachSprite([&](OrbSprite* sprite) {
        rt::Ref<rt::Array> changed = sprite->replaceColor(color, newColor, fetchPositions);
        if (!positions || !changed) return;
        positions->items.insert(positions->items.end(), changed->items.begin(), changed->items.end());
    });
    return positions;
}

// A group has no picture of its own, so this loader and the three after it ignore their arguments,
// leave the members' graphics alone and return the group, which keeps chained calls working.
OrbSprite* OrbTypedSpriteGroup::loadGraphic(const rt::Value&, bool, int32_t, int32_t, bool,
                                            std::optional<std::string>) {
    return this;
}
OrbSprite* OrbTypedSpriteGroup::loadGraphicFromSprite(rt::Ref<OrbSprite>) { return this; }
OrbSprite* OrbTypedSpriteGroup::loadRotatedGraphic(const rt::Value&, int32_t, int32_t, bool, bool,
                                                   std::optional<std::string>) {
    return this;
}
OrbSprite* OrbTypedSpriteGroup::makeGraphic(int32_t, int32_t, uint32_t, bool, std::optional<std::string>) {
    return this;
}

namespace {

using Group = OrbTypedSpriteGroup;

// The by-name variants of transformChildren: the value converted to the variant's type.
void transformFloat(Group* g, const rt::Value& t, double v) { g->transformChildren(t, rt::Value(v)); }
void transformInt(Group* g, const rt::Value& t, int32_t v) { g->transformChildren(t, rt::Value(v)); }
void transformBool(Group* g, const rt::Value& t, bool v) { g->transformChildren(t, rt::Value(v)); }
void transformCamera(Group* g, const rt::Value& t, OrbCamera* v) { g->transformChildren(t, rt::Value(v)); }
void transformCameras(Group* g, const rt::Value& t, rt::Array* v) { g->transformChildren(t, rt::Value(v)); }
void transformPoint(Group* g, const rt::Value& t, OrbBasePoint* v) { g->transformChildren(t, rt::Value(v)); }
void transformRect(Group* g, const rt::Value& t, OrbRect* v) { g->transformChildren(t, rt::Value(v)); }
void transformBlend(Group* g, const rt::Value& t, std::optional<platform::BlendMode> v) {
    g->transformChildren(t, rt::Convert<std::optional<platform::BlendMode>>::toValue(v));
}

}  // namespace

// The names scripts use for the class; renaming one breaks scripts that use it, even though the
// C++ still builds. `members` and `length` have a getter only, `maxSize` can also be set.
RT_REFLECT(OrbTypedSpriteGroup, "orb.group.OrbTypedSpriteGroup", OrbSprite) {
    r.construct([](rt::Args a) { return rt::make<OrbTypedSpriteGroup>(a.num(0), a.num(1), rt::toInt32(a.num(2))); });
    r.field("group", &Group::group);
    r.property("members", &Group::get_members);
    r.property("length", &Group::get_length);
    r.field("directAlpha", &Group::directAlpha);
    r.property("maxSize", &Group::get_maxSize, &Group::set_maxSize);
    r.field("_skipTransformChildren", &Group::_skipTransformChildren);
    r.field("_sprites", &Group::_sprites);

    r.method("initVars", &Group::initVars);
    r.method("add", &Group::add);
    r.method("insert", &Group::insert);
    // The values in braces are defaults for the last parameters, so here `splice` may be left out
    // but the sprite may not. They are written apart from the C++ declarations and have to be kept
    // in step with them by hand.
    r.method("remove", &Group::remove, {false});
    r.method("replace", &Group::replace);
    r.method("recycle", &Group::recycle, {rt::Value(), rt::Value(), false, true});
    r.method("clear", &Group::clear);
    r.method("preAdd", &Group::preAdd);
    r.method("countDead", &Group::countDead);
    r.method("countLiving", &Group::countLiving);
    r.method("forEach", &Group::forEach, {false});
    r.method("forEachAlive", &Group::forEachAlive, {false});
    r.method("forEachDead", &Group::forEachDead, {false});
    r.method("forEachExists", &Group::forEachExists, {false});
    r.method("forEachOfType", &Group::forEachOfType, {false});
    r.method("getFirstAlive", &Group::getFirstAlive);
    r.method("getFirstDead", &Group::getFirstDead);
    r.method("getFirstExisting", &Group::getFirstExisting);
    r.method("getFirstNull", &Group::getFirstNull);
    r.method("getFirstAvailable", &Group::getFirstAvailable, {rt::Value(), false});
    r.method("getRandom", &Group::getRandom, {0, 0});
    r.method("iterator", &Group::iterator, {rt::Value()});
    r.method("sort", &Group::sort, {-1});
    r.method("findMinX", &Group::findMinX);
    r.method("findMaxX", &Group::findMaxX);
    r.method("findMinY", &Group::findMinY);
    r.method("findMaxY", &Group::findMaxY);
    r.method("findMinXHelper", &Group::findMinXHelper);
    r.method("findMaxXHelper", &Group::findMaxXHelper);
    r.method("findMinYHelper", &Group::findMinYHelper);
    r.method("findMaxYHelper", &Group::findMaxYHelper);
    r.method("update", &Group::update);
    r.method("draw", &Group::draw);
    r.method("kill", &Group::kill);
    r.method("revive", &Group::revive);
    r.method("reset", &Group::reset);
    r.method("setPosition", &Group::setPosition, {0.0, 0.0});
    r.method("destroy", &Group::destroy);
    r.method("renew", &Group::renew);
    r.method("clone", &Group::clone);
    r.method("isOnScreen", &Group::isOnScreen, {rt::Value()});
    r.method("overlapsPoint", &Group::overlapsPoint, {false, rt::Value()});
    r.method("pixelsOverlapPoint", &Group::pixelsOverlapPoint, {0xFF, rt::Value()});
    r.method("replaceColor", &Group::replaceColor, {false});

    r.method("xTransform", &Group::xTransform);
    r.method("yTransform", &Group::yTransform);
    r.method("angleTransform", &Group::angleTransform);
    r.method("alphaTransform", &Group::alphaTransform);
    r.method("directAlphaTransform", &Group::directAlphaTransform);
    r.method("facingTransform", &Group::facingTransform);
    r.method("flipXTransform", &Group::flipXTransform);
    r.method("flipYTransform", &Group::flipYTransform);
    r.method("movesTransform", &Group::movesTransform);
    r.method("pixelPerfectTransform", &Group::pixelPerfectTransform);
    r.method("gColorTransform", &Group::gColorTransform);
    r.method("blendTransform", &Group::blendTransform);
    r.method("immovableTransform", &Group::immovableTransform);
    r.method("visibleTransform", &Group::visibleTransform);
    r.method("activeTransform", &Group::activeTransform);
    r.method("solidTransform", &Group::solidTransform);
    r.method("aliveTransform", &Group::aliveTransform);
    r.method("existsTransform", &Group::existsTransform);
    r.method("cameraTransform", &Group::cameraTransform);
    r.method("camerasTransform", &Group::camerasTransform);
    r.method("offsetTransform", &Group::offsetTransform);
    r.method("originTransform", &Group::originTransform);
    r.method("scaleTransform", &Group::scaleTransform);
    r.method("scrollFactorTransform", &Group::scrollFactorTransform);
    r.method("clipRectTransform", &Group::clipRectTransform);
    r.method("offsetCallback", &Group::offsetCallback);
    r.method("originCallback", &Group::originCallback);
    r.method("scaleCallback", &Group::scaleCallback);
    r.method("scrollFactorCallback", &Group::scrollFactorCallback);
    // One name per value type, since a script's call carries the type in the name. These are the
    // free functions above, bound with the group as their first argument, and they all end in the
    // same `transformChildren`; only the multi version has a method of its own.
    r.method("transformChildren_Float", &transformFloat);
    r.method("transformChildren_Int", &transformInt);
    r.method("transformChildren_Bool", &transformBool);
    r.method("transformChildren_orb_OrbCamera", &transformCamera);
    r.method("transformChildren_Array_orb_OrbCamera", &transformCameras);
    r.method("transformChildren_orb_math_OrbPoint", &transformPoint);
    r.method("transformChildren_orb_math_OrbRect", &transformRect);
    r.method("transformChildren_openfl_display_BlendMode", &transformBlend);
    r.method("multiTransformChildren_Float", &Group::multiTransformChildren_Float);
}
