/*
 * Gives a game object its box, its motion points, its overlap tests and its collision response,
 * and registers all of it for scripts. Collision works from movement: the distance between the
 * position and `last` decides which object ran into which and how deep an overlap may be. One
 * implementation serves both axes through a table of member pointers, and the x pass runs before
 * the y pass, which relies on the corrected x. Tilemaps take over a pair and call the same
 * operation back per tile. The overlap computation writes to two static scratch boxes shared by
 * all objects, and the screen tests write to the object's own `_point`.
 */
#include "orb/OrbObject.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbCollisionDragMode.h"
#include "orb/OrbG.h"
#include "orb/group/OrbGroup.h"
#include "orb/tile/OrbBaseTilemap.h"
#include "orb/util/OrbAxes.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

// Copied into each object by initVars, so a change reaches only objects set up after it.
bool OrbObject::defaultPixelPerfectPosition = false;
// How much deeper than the two objects' movement an overlap may be and still be separated.
double OrbObject::SEPARATE_BIAS = 4.0;
bool OrbObject::defaultMoves = true;
// Scratch boxes for computeOverlap, overwritten by each call that gets as far as boxing the
// objects; nothing may be kept in them between calls.
rt::Ref<OrbRect> OrbObject::_firstSeparateOrbRect = OrbRect::get();
rt::Ref<OrbRect> OrbObject::_secondSeparateOrbRect = OrbRect::get();

OrbObject::OrbObject(double x, double y, double width, double height) { construct(x, y, width, height); }

// Does none of the setup, which is left to a later call of construct.
OrbObject::OrbObject(rt::NoInit) {}

// initVars comes last because it reads `x` and `y` to place `last`; run earlier, it would record a
// position the object does not have.
void OrbObject::construct(double x, double y, double width, double height) {
    _rect.makeWhenUsed();
    _point.makeWhenUsed();
    set_x(x);
    set_y(y);
    set_width(width);
    set_height(height);
    initVars();
}

void OrbObject::initVars() {
    orbType = TYPE_OBJECT;
    // `last` has to start at the object's own position. An object made at (30, 40) with `last` at
    // the origin would look to the collision code as if it had just moved 30 across and 40 down.
    // At the origin the point can wait until it is first used.
    if (x == 0 && y == 0) last.makeWhenUsed();
    else last = OrbBasePoint::get(x, y);
    // A factor of 1 scrolls fully with the world: with the camera scrolled by 100, x 150 is shown
    // at 50. A factor of 0 pins the object to the screen.
    scrollFactor = OrbBasePoint::get(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    initMotionVars();
}

// These points are made on first use, so an object that never touches them takes none from the
// pool.
void OrbObject::initMotionVars() {
    velocity.makeWhenUsed();
    acceleration.makeWhenUsed();
    drag.makeWhenUsed();
    maxVelocity.makeWhenUsed();
}

void OrbObject::destroy() {
    OrbBasic::destroy();
    // Unused points and scratch were never taken from the pool.
    const auto putBack = [](auto& pooled) {
        // peek looks without making the point; an ordinary access would create an unused one just
        // to return it.
        if (auto* used = pooled.peek()) used->put();
        pooled = nullptr;
    };
    putBack(velocity);
    putBack(acceleration);
    putBack(drag);
    putBack(maxVelocity);
    // Taken from the pool at once in initVars, so it needs no check for use. From here on it is
    // empty, and asking for the object's screen position raises an error.
    scrollFactor = OrbDestroyUtil::put(scrollFactor);
    putBack(last);
    putBack(_point);
    putBack(_rect);
}

void OrbObject::update(double elapsed) { updateWith(elapsed, VirtualSetters{*this}); }

void OrbObject::updateMotion(double elapsed) { updateMotionWith(elapsed, VirtualSetters{*this}); }

// The position is set first and `last` is then copied from `x` and `y`, so the jump is not taken
// for movement and sweeps no box across the level. Velocity is cleared, while acceleration and
// health are not touched here.
void OrbObject::reset(double newX, double newY) {
    touching = NONE;
    wasTouching = NONE;
    setPosition(newX, newY);
    rt::deref(last).set(x, y);
    rt::deref(velocity).set(0, 0);
    revive();
}

// Reaching exactly zero kills: health 1 with damage 1 calls kill(). Each further hit that leaves
// health at or below zero calls it again, and negative damage heals.
void OrbObject::hurt(double damage) {
    health -= damage;
    if (health <= 0) kill();
}

void OrbObject::setPosition(double newX, double newY) {
    set_x(newX);
    set_y(newY);
}

void OrbObject::setSize(double newWidth, double newHeight) {
    set_width(newWidth);
    set_height(newHeight);
}

// Centers on the game's size, without regard to camera scroll: a 100 wide object in a 1280 wide
// game gets x 590. An axis not named in `axes` keeps its position.
OrbObject* OrbObject::screenCenter(int32_t axes) {
    if (OrbAxes::get_x(axes)) set_x((OrbG::width - get_width()) / 2);
    if (OrbAxes::get_y(axes)) set_y((OrbG::height - get_height()) / 2);
    return this;
}

// Fills the caller's point if there is one; otherwise it takes one from the pool, which the caller
// then holds. The getters below treat their result argument the same way.
rt::Ref<OrbBasePoint> OrbObject::getPosition(rt::Ref<OrbBasePoint> result) {
    if (!result) result = OrbBasePoint::get();
    result->set(x, y);
    return result;
}

rt::Ref<OrbBasePoint> OrbObject::getMidpoint(rt::Ref<OrbBasePoint> point) {
    if (!point) point = OrbBasePoint::get();
    point->set(x + get_width() * 0.5, y + get_height() * 0.5);
    return point;
}

rt::Ref<OrbRect> OrbObject::getHitbox(rt::Ref<OrbRect> rect) {
    if (!rect) rect = OrbRect::get();
    rect->set(x, y, get_width(), get_height());
    return rect;
}

rt::Ref<OrbRect> OrbObject::getRotatedBounds(rt::Ref<OrbRect> rect) {
    if (!rect) rect = OrbRect::get();
    // The unrotated box is written first and then serves as both the source and the result of the
    // rotation.
    rect->set(x, y, get_width(), get_height());
    return rect->getRotatedBounds(angle, nullptr, rect);
}

rt::Ref<OrbBasePoint> OrbObject::getScreenPosition(rt::Ref<OrbBasePoint> result, rt::Ref<OrbCamera> camera) {
    if (!result) result = OrbBasePoint::get();
    if (!camera) camera = OrbG::camera;
    screenPositionInto(*result, *camera);
    return result;
}

// The position is rounded down before the scroll is taken off, so the result can still be
// fractional: x 100.7 with scroll 21 and factor 0.5 gives 100 - 10.5 = 89.5. It writes to a point
// the caller supplies and takes nothing from the pool.
void OrbObject::screenPositionInto(OrbBasePoint& result, const OrbCamera& camera) const {
    result.assign(x, y);
    if (pixelPerfectPosition) result.assign(std::floor(result.x), std::floor(result.y));
    // A destroyed object has no scroll factor: asking for its place is a script error.
    const OrbBasePoint& scroll = rt::deref(camera.scroll);
    const OrbBasePoint& factor = rt::deref(scrollFactor);
    result.assign(result.x - scroll.x * factor.x, result.y - scroll.y * factor.y);
}

// Tests the unrotated box, and positive margins shrink the visible area. The comparisons are
// strict, so a 50 wide object at screen x -50 with no margin counts as off screen. `_point` is
// overwritten by the call.
bool OrbObject::isOnScreen(rt::Ref<OrbCamera> camera) {
    if (!camera) camera = OrbG::camera;
    getScreenPosition(_point, camera);
    return _point->x + get_width() > camera->viewMarginX && _point->x < camera->width - camera->viewMarginX &&
           _point->y + get_height() > camera->viewMarginY && _point->y < camera->height - camera->viewMarginY;
}

bool OrbObject::isPixelPerfectRender(rt::Ref<OrbCamera> camera) {
    if (!camera) camera = OrbG::camera;
    // The object's own setting wins, even when it is false; only an unset one falls back to the
    // camera's.
    return pixelPerfectRender.value_or(camera->pixelPerfectRender);
}

bool OrbObject::overlaps(OrbBasic* objectOrGroup, bool inScreenSpace, rt::Ref<OrbCamera> camera) {
    // A group is answered by its members, and since each goes through this method again, nested
    // groups are unpacked too.
    if (OrbGroup* group = OrbGroup::resolveGroup(objectOrGroup))
        return group->anyMember([&](OrbBasic* member) { return overlaps(member, inScreenSpace, camera); });
    if (rt::deref(objectOrGroup).orbType == TYPE_TILEMAP)
        return rt::deref(dynamic_cast<OrbBaseTilemap*>(objectOrGroup)).overlaps(this, inScreenSpace, camera);
    // Something that is neither a group, a tilemap nor an object fails the cast, and deref raises
    // an error for it.
    OrbObject& other = rt::deref(dynamic_cast<OrbObject*>(objectOrGroup));
    // Boxes that only share an edge do not overlap: a box from 0 to 10 and another starting at 10
    // give false.
    if (!inScreenSpace)
        return other.x + other.get_width() > x && other.x < x + get_width() && other.y + other.get_height() > y &&
               other.y < y + get_height();
    return overlapsOnScreen(other, camera);
}

bool OrbObject::overlapsAt(double atX, double atY, OrbBasic* objectOrGroup, bool inScreenSpace,
                           rt::Ref<OrbCamera> camera) {
    if (OrbGroup* group = OrbGroup::resolveGroup(objectOrGroup))
        return group->anyMember([&](OrbBasic* member) { return overlapsAt(atX, atY, member, inScreenSpace, camera); });
    if (rt::deref(objectOrGroup).orbType == TYPE_TILEMAP) {
        // The grid moves by the offset the other way, and the roles swap.
        OrbBaseTilemap& tilemap = rt::deref(dynamic_cast<OrbBaseTilemap*>(objectOrGroup));
        // An object at x 100 asked about x 130 shifts a grid at 0 to -30; the distance between
        // them is 130 either way.
        return tilemap.overlapsAt(tilemap.x - (atX - x), tilemap.y - (atY - y), this, inScreenSpace, camera);
    }
    OrbObject& other = rt::deref(dynamic_cast<OrbObject*>(objectOrGroup));
    if (!inScreenSpace)
        return other.x + other.get_width() > atX && other.x < atX + get_width() && other.y + other.get_height() > atY &&
               other.y < atY + get_height();
    return overlapsOnScreen(other, camera);
}

// Each position is shifted by its own object's scroll factor, so objects far apart in the world
// can meet here: with the camera scrolled by 100, one at x 100 with factor 1 and one at x 0 with
// factor 0 are both at 0. Sizes are used as they are. The other object's position gets a point of
// its own, because both are needed at once.
bool OrbObject::overlapsOnScreen(OrbObject& other, rt::Ref<OrbCamera> camera) {
    if (!camera) camera = OrbG::camera;
    const rt::Ref<OrbBasePoint> otherPosition = other.getScreenPosition(nullptr, camera);
    getScreenPosition(_point, camera);
    return otherPosition->x + other.get_width() > _point->x && otherPosition->x < _point->x + get_width() &&
           otherPosition->y + other.get_height() > _point->y && otherPosition->y < _point->y + get_height();
}

// Has the same parameters as overlapsAtCallback, so either can be handed to the same caller; the
// position is ignored here.
bool OrbObject::overlapsCallback(OrbBasic* objectOrGroup, double, double, bool inScreenSpace,
                                 rt::Ref<OrbCamera> camera) {
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool OrbObject::overlapsAtCallback(OrbBasic* objectOrGroup, double atX, double atY, bool inScreenSpace,
                                   rt::Ref<OrbCamera> camera) {
    return overlapsAt(atX, atY, objectOrGroup, inScreenSpace, camera);
}

bool OrbObject::overlapsPoint(rt::Ref<OrbBasePoint> point, bool inScreenSpace, rt::Ref<OrbCamera> camera) {
    const OrbBasePoint& p = rt::deref(point);
    // The low edges belong to the box and the high edges do not, so a point on the border between
    // two adjoining boxes hits just one of them.
    if (!inScreenSpace)
        return p.x >= x && p.x < x + get_width() && p.y >= y && p.y < y + get_height();
    if (!camera) camera = OrbG::camera;
    // The point loses the whole camera scroll, while the object loses only its scroll factor's
    // share. The coordinates are copied out here because the point may go back to its pool before
    // they are compared.
    const double px = p.x - camera->scroll->x;
    const double py = p.y - camera->scroll->y;
    getScreenPosition(_point, camera);
    point->putWeak();
    return px >= _point->x && px < _point->x + get_width() && py >= _point->y && py < _point->y + get_height();
}

// True while some part of the box lies strictly inside the bounds; resting against the outside of
// an edge does not count.
bool OrbObject::inWorldBounds() {
    const OrbRect& w = rt::deref(OrbG::worldBounds);
    return x + get_width() > w.x && x < w.x + w.width && y + get_height() > w.y && y < w.y + w.height;
}

std::string OrbObject::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                          LabelValuePair::weak("w", width), LabelValuePair::weak("h", height),
                                          LabelValuePair::weak("visible", visible),
                                          LabelValuePair::weak("velocity", rt::Value(velocity.ref()))});
}

// `direction` may combine several flags, and one of them touching is enough.
bool OrbObject::isTouching(int32_t direction) const { return (touching & direction) > NONE; }

// With combined flags, none of them may have been touched before: asked for LEFT | DOWN while
// already standing on the floor, a new touch on the left gives false.
bool OrbObject::justTouched(int32_t direction) const {
    return (touching & direction) > NONE && (wasTouching & direction) <= NONE;
}

// The members one separation axis works on, and those of the other axis that carrying moves.
struct OrbObject::Axis {
    // Chooses the layout of the swept boxes, the position used across the axis and the callback
    // given to tilemaps.
    bool horizontal;
    // Fields are reached through member pointers and written through the setters, so a separation
    // runs the same setter code as any other move.
    double OrbObject::*position;
    double (OrbObject::*setPosition)(double);
    double (OrbObject::*size)();
    double OrbBasePoint::*coordinate;
    double (OrbBasePoint::*setCoordinate)(double);
    // The flags for the side facing smaller coordinates and the side facing larger ones: LEFT and
    // RIGHT, or UP and DOWN.
    int32_t low, high;
    // The other axis: the carried object's drag mode and the position carrying moves.
    int32_t OrbObject::*crossDrag;
    double OrbObject::*crossPosition;
    double (OrbObject::*setCrossPosition)(double);
    double OrbBasePoint::*crossCoordinate;
    double (OrbObject::*crossSize)();
};

// The x pass boxes the objects at their previous y; the y pass, which runs after it, at their
// current x.
const OrbObject::Axis OrbObject::axisX{
    true, &OrbObject::x, &OrbObject::set_x, &OrbObject::get_width, &OrbBasePoint::x, &OrbBasePoint::set_x, LEFT, RIGHT,
    &OrbObject::collisionYDrag, &OrbObject::y, &OrbObject::set_y, &OrbBasePoint::y, &OrbObject::get_height};
// The values must follow the order of the fields in Axis. Several have the same pointer type, so
// swapping two of them would compile and silently mix the axes.
const OrbObject::Axis OrbObject::axisY{
    false, &OrbObject::y, &OrbObject::set_y, &OrbObject::get_height, &OrbBasePoint::y, &OrbBasePoint::set_y, UP, DOWN,
    &OrbObject::collisionXDrag, &OrbObject::x, &OrbObject::set_x, &OrbBasePoint::x, &OrbObject::get_width};

// Returns how deep the objects overlap along the axis, with a sign: positive when object 1 came
// from the low side, negative when it came from the high side. Taking the result off object 1's
// position therefore parts them in both cases. An accepted overlap also sets the `touching` flags
// of both objects.
double OrbObject::computeOverlap(OrbObject* object1, OrbObject* object2, bool checkMaxOverlap, const Axis& axis) {
    OrbObject& o1 = rt::deref(object1);
    OrbObject& o2 = rt::deref(object2);
    const double d1 = o1.*axis.position - rt::deref(o1.last).*axis.coordinate;
    const double d2 = o2.*axis.position - rt::deref(o2.last).*axis.coordinate;
    // Without relative movement there is no telling which side was hit, so objects that merely
    // rest inside each other, or move together, are left alone.
    if (d1 == d2) return 0;
    const double a1 = std::abs(d1), a2 = std::abs(d2);

    // Each box spans the whole stretch the object swept along the axis.
    const auto sweep = [&axis](OrbObject& o, double d, double a, OrbRect& box) {
        // The box starts at the lower of the old and new positions and is longer by the distance
        // moved. A 16 wide object going from 10 to 30 gives start 10 and length 36, and going from
        // 30 to 10 gives the same, so a fast object cannot skip past a thin one between steps.
        const double along = o.*axis.position - std::max(d, 0.0), alongSize = (o.*axis.size)() + a;
        // With the previous y, an object that sank into a floor during this step is not taken to
        // have hit the floor's side; the y pass deals with it.
        const double cross = axis.horizontal ? o.last.get()->*axis.crossCoordinate : o.*axis.crossPosition;
        const double crossSize = (o.*axis.crossSize)();
        if (axis.horizontal) box.set(along, cross, alongSize, crossSize);
        else box.set(cross, along, crossSize, alongSize);
    };
    OrbRect& r1 = rt::deref(_firstSeparateOrbRect);
    OrbRect& r2 = rt::deref(_secondSeparateOrbRect);
    sweep(o1, d1, a1, r1);
    sweep(o2, d2, a2, r2);
    if (!(r1.x + r1.width > r2.x && r1.x < r2.x + r2.width && r1.y + r1.height > r2.y && r1.y < r2.y + r2.height))
        return 0;

    // An overlap deeper than the movement explains is not a fresh hit. With movements 5 and 0 and
    // a bias of 4, a depth of 9 is still separated and a depth of 10 is ignored.
    const double maxOverlap = a1 + a2 + SEPARATE_BIAS;
    double overlap = 0;
    if (d1 > d2) {
        // Object 1's high side met object 2's low side.
        overlap = o1.*axis.position + (o1.*axis.size)() - o2.*axis.position;
        // Both facing sides must allow the hit. A platform that allows only UP stops an object
        // falling onto it, but one rising from below needs the platform's DOWN side and passes
        // through.
        if ((checkMaxOverlap && overlap > maxOverlap) || !(o1.allowCollisions & axis.high) ||
            !(o2.allowCollisions & axis.low)) {
            overlap = 0;
        } else {
            o1.touching |= axis.high;
            o2.touching |= axis.low;
        }
    } else if (d1 < d2) {
        // Object 1 at 34 against object 2 at 20 with size 16 gives 34 - 16 - 20 = -2, hence the
        // flipped sign in the limit check below.
        overlap = o1.*axis.position - (o2.*axis.size)() - o2.*axis.position;
        if ((checkMaxOverlap && -overlap > maxOverlap) || !(o1.allowCollisions & axis.low) ||
            !(o2.allowCollisions & axis.high)) {
            overlap = 0;
        } else {
            o1.touching |= axis.low;
            o2.touching |= axis.high;
        }
    }
    return overlap;
}

double OrbObject::computeOverlapX(OrbObject* object1, OrbObject* object2, bool checkMaxOverlap) {
    return computeOverlap(object1, object2, checkMaxOverlap, axisX);
}

double OrbObject::computeOverlapY(OrbObject* object1, OrbObject* object2, bool checkMaxOverlap) {
    return computeOverlap(object1, object2, checkMaxOverlap, axisY);
}

// The static operations as function values, for tile grids to call back per tile.
namespace {

// Each operation gets its own instance of this template, and with it one function value, made on
// the first call and reused after that. The operation is a template argument, so the lambda has
// nothing to capture.
template <bool (*operation)(OrbObject*, OrbObject*)>
const rt::Value& callbackOf(const char* name) {
    static const rt::Value function(rt::makeFunction(name, 2, [](std::span<const rt::Value> args) {
        const rt::Args a(args);
        return rt::Value(operation(a.object<OrbObject>(0), a.object<OrbObject>(1)));
    }));
    return function;
}

}  // namespace

// An empty result means neither object is a tilemap and the caller must do the work itself, while
// false means a grid looked and found nothing. The bool passed on records whether the grid was
// second in the pair. If both are tilemaps, the first one handles it.
std::optional<bool> OrbObject::handToTilemap(OrbObject* object1, OrbObject* object2, const rt::Value& callback) {
    if (rt::deref(object1).orbType == TYPE_TILEMAP)
        return rt::deref(dynamic_cast<OrbBaseTilemap*>(object1)).overlapsWithCallback(object2, callback, false, nullptr);
    if (rt::deref(object2).orbType == TYPE_TILEMAP)
        return rt::deref(dynamic_cast<OrbBaseTilemap*>(object2)).overlapsWithCallback(object1, callback, true, nullptr);
    return std::nullopt;
}

// Finds the overlap, pushes the objects apart, exchanges their velocities and finally lets one
// carry the other along the other axis. Returns whether anything was separated.
bool OrbObject::separateAlong(OrbObject* object1, OrbObject* object2, const Axis& axis) {
    OrbObject& o1 = rt::deref(object1);
    OrbObject& o2 = rt::deref(object2);
    // Leaves before the overlap is computed, so two immovable objects get no `touching` flags from
    // a separation.
    if (o1.immovable && o2.immovable) return false;
    const rt::Value& callback = axis.horizontal ? callbackOf<&OrbObject::separateX>("separateX")
                                                : callbackOf<&OrbObject::separateY>("separateY");
    // The grid calls back into separateX or separateY for its tiles, so each tile comes through
    // this function as an ordinary object.
    if (const std::optional<bool> byTilemap = handToTilemap(object1, object2, callback)) return *byTilemap;
    const double overlap = computeOverlap(object1, object2, true, axis);
    if (overlap == 0) return false;

    OrbBasePoint& vel1 = rt::deref(o1.velocity);
    OrbBasePoint& vel2 = rt::deref(o2.velocity);
    // Taken before the objects are pushed apart, since moving them changes these differences, and
    // the carrying at the end still needs to know who ran into whom.
    const double d1 = o1.*axis.position - o1.last.get()->*axis.coordinate;
    const double d2 = o2.*axis.position - o2.last.get()->*axis.coordinate;
    // Both new velocities are worked out from the old ones, so these are copied before either is
    // written.
    const double v1 = vel1.*axis.coordinate, v2 = vel2.*axis.coordinate;
    const double m1 = o1.mass, m2 = o2.mass, e1 = o1.elasticity, e2 = o2.elasticity;

    // Two movable objects each give way by half the overlap; next to an immovable one, the other
    // gives way by all of it and bounces off. Falling at 200 with elasticity 0.5 onto a still
    // floor leaves it with 0 - 200 * 0.5 = -100.
    if (!o1.immovable && !o2.immovable) {
        (o1.*axis.setPosition)(o1.*axis.position - overlap * 0.5);
        (o2.*axis.setPosition)(o2.*axis.position + overlap * 0.5);
        // With masses of 1 and velocities of 100 and 0, elasticity 0 gives both 50, while
        // elasticity 1 swaps them to 0 and 100. The masses divide the result, so their sum must
        // not be zero.
        const double momentum = m1 * v1 + m2 * v2;
        (vel1.*axis.setCoordinate)((momentum + e1 * m2 * (v2 - v1)) / (m1 + m2));
        (vel2.*axis.setCoordinate)((momentum + e2 * m1 * (v1 - v2)) / (m1 + m2));
    } else if (!o1.immovable) {
        (o1.*axis.setPosition)(o1.*axis.position - overlap);
        (vel1.*axis.setCoordinate)(v2 - v1 * e1);
    } else {
        (o2.*axis.setPosition)(o2.*axis.position + overlap);
        (vel2.*axis.setCoordinate)(v1 - v2 * e2);
    }

    // The object that ran into the other rides with it along the other axis.
    if (allowCollisionDrag(o1.*axis.crossDrag, object1, object2) && d1 > d2)
        (o1.*axis.setCrossPosition)(o1.*axis.crossPosition + o2.*axis.crossPosition - o2.last.get()->*axis.crossCoordinate);
    else if (allowCollisionDrag(o2.*axis.crossDrag, object2, object1) && d2 > d1)
        (o2.*axis.setCrossPosition)(o2.*axis.crossPosition + o1.*axis.crossPosition - o1.last.get()->*axis.crossCoordinate);
    return true;
}

bool OrbObject::separateX(OrbObject* object1, OrbObject* object2) { return separateAlong(object1, object2, axisX); }

bool OrbObject::separateY(OrbObject* object1, OrbObject* object2) { return separateAlong(object1, object2, axisY); }

// Both passes are run before the results are combined; joining the calls with || would skip the y
// pass whenever x separated. The order matters too, because the y pass boxes the objects at the x
// this one corrected.
bool OrbObject::separate(OrbObject* object1, OrbObject* object2) {
    const bool separatedX = separateX(object1, object2);
    const bool separatedY = separateY(object1, object2);
    return separatedX || separatedY;
}

// Sets the flags as a separation would but moves nothing. It drops the depth limit, so deep
// overlaps count, and it does not exempt pairs of immovable objects.
bool OrbObject::updateTouchingFlagsX(OrbObject* object1, OrbObject* object2) {
    const rt::Value& callback = callbackOf<&OrbObject::updateTouchingFlagsX>("updateTouchingFlagsX");
    if (const std::optional<bool> byTilemap = handToTilemap(object1, object2, callback)) return *byTilemap;
    return computeOverlapX(object1, object2, false) != 0;
}

bool OrbObject::updateTouchingFlagsY(OrbObject* object1, OrbObject* object2) {
    const rt::Value& callback = callbackOf<&OrbObject::updateTouchingFlagsY>("updateTouchingFlagsY");
    if (const std::optional<bool> byTilemap = handToTilemap(object1, object2, callback)) return *byTilemap;
    return computeOverlapY(object1, object2, false) != 0;
}

// Runs both axes for the same reason as separate: each sets its own flags.
bool OrbObject::updateTouchingFlags(OrbObject* object1, OrbObject* object2) {
    const bool touchedX = updateTouchingFlagsX(object1, object2);
    const bool touchedY = updateTouchingFlagsY(object1, object2);
    return touchedX || touchedY;
}

// Whether `object2` may carry `object1`. A platform that went from x 100 to 103 adds 3 to its
// rider's x, provided the platform is active and has `moves` set. By weight the carrier must be
// strictly heavier or immovable, so equal masses do not carry, and an unlisted mode carries
// nothing.
bool OrbObject::allowCollisionDrag(int32_t type, OrbObject* object1, OrbObject* object2) {
    const OrbObject& carrier = rt::deref(object2);
    if (!carrier.active || !carrier.moves) return false;
    switch (type) {
        case OrbCollisionDragMode::DRAG_ALWAYS: return true;
        case OrbCollisionDragMode::DRAG_IF_IMMOVABLE: return carrier.immovable;
        case OrbCollisionDragMode::DRAG_IF_HEAVIER: return carrier.immovable || carrier.mass > rt::deref(object1).mass;
        default: return false;
    }
}

// One open side is enough to be solid, so a one-way platform is.
bool OrbObject::get_solid() { return (allowCollisions & ANY) != NONE; }

// Overwrites all sides: turning a one-way platform off and on again leaves it solid all round.
bool OrbObject::set_solid(bool value) {
    set_allowCollisions(value ? ANY : NONE);
    return value;
}

int32_t OrbObject::set_allowCollisions(int32_t value) { return allowCollisions = value; }

// A yes-or-no view of `collisionXDrag`. Only DRAG_IF_IMMOVABLE reads as true, so DRAG_ALWAYS and
// DRAG_IF_HEAVIER read as false, and writing the value back would replace them with DRAG_NEVER.
bool OrbObject::get_collisonXDrag() const { return collisionXDrag == OrbCollisionDragMode::DRAG_IF_IMMOVABLE; }

bool OrbObject::set_collisonXDrag(bool value) {
    collisionXDrag = value ? OrbCollisionDragMode::DRAG_IF_IMMOVABLE : OrbCollisionDragMode::DRAG_NEVER;
    return value;
}

double OrbObject::set_x(double value) { return x = value; }
double OrbObject::set_y(double value) { return y = value; }
double OrbObject::set_width(double value) { return width = value; }
double OrbObject::set_height(double value) { return height = value; }
double OrbObject::get_width() { return width; }
double OrbObject::get_height() { return height; }
double OrbObject::set_angle(double value) { return angle = value; }
bool OrbObject::set_moves(bool value) { return moves = value; }
bool OrbObject::set_immovable(bool value) { return immovable = value; }
std::optional<bool> OrbObject::set_pixelPerfectRender(std::optional<bool> value) { return pixelPerfectRender = value; }

// Keeps both ends of the link in step: the old path forgets this object before the new one is tied
// to it. Null just detaches the current path.
rt::Ref<OrbPath> OrbObject::set_path(rt::Ref<OrbPath> value) {
    if (value == path) return path;
    if (path) path->object = nullptr;
    if (value) value->object = this;
    return path = std::move(value);
}

// What scripts can reach, by name. Members with a setter are registered as properties, so a
// script's write runs that setter, while plain fields are written directly.
RT_REFLECT(OrbObject, "orb.OrbObject", OrbBasic) {
    r.construct([](rt::Args a) { return rt::make<OrbObject>(a.num(0), a.num(1), a.num(2), a.num(3)); });
    r.property("x", &OrbObject::x, nullptr, &OrbObject::set_x);
    r.property("y", &OrbObject::y, nullptr, &OrbObject::set_y);
    r.property("width", &OrbObject::width, &OrbObject::get_width, &OrbObject::set_width);
    r.property("height", &OrbObject::height, &OrbObject::get_height, &OrbObject::set_height);
    r.property("pixelPerfectRender", &OrbObject::pixelPerfectRender, nullptr, &OrbObject::set_pixelPerfectRender);
    r.field("pixelPerfectPosition", &OrbObject::pixelPerfectPosition);
    r.property("angle", &OrbObject::angle, nullptr, &OrbObject::set_angle);
    r.property("moves", &OrbObject::moves, nullptr, &OrbObject::set_moves);
    r.property("immovable", &OrbObject::immovable, nullptr, &OrbObject::set_immovable);
    r.property("solid", &OrbObject::get_solid, &OrbObject::set_solid);
    r.field("scrollFactor", &OrbObject::scrollFactor);
    r.field("velocity", &OrbObject::velocity);
    r.field("acceleration", &OrbObject::acceleration);
    r.field("drag", &OrbObject::drag);
    r.field("maxVelocity", &OrbObject::maxVelocity);
    r.field("last", &OrbObject::last);
    r.field("mass", &OrbObject::mass);
    r.field("elasticity", &OrbObject::elasticity);
    r.field("angularVelocity", &OrbObject::angularVelocity);
    r.field("angularAcceleration", &OrbObject::angularAcceleration);
    r.field("angularDrag", &OrbObject::angularDrag);
    r.field("maxAngular", &OrbObject::maxAngular);
    r.field("health", &OrbObject::health);
    r.field("touching", &OrbObject::touching);
    r.field("wasTouching", &OrbObject::wasTouching);
    r.property("allowCollisions", &OrbObject::allowCollisions, nullptr, &OrbObject::set_allowCollisions);
    // This spelling is a name of its own beside `collisionXDrag` below: the first is the yes-or-no
    // view, the second the mode itself.
    r.property("collisonXDrag", &OrbObject::get_collisonXDrag, &OrbObject::set_collisonXDrag);
    r.field("collisionXDrag", &OrbObject::collisionXDrag);
    r.field("collisionYDrag", &OrbObject::collisionYDrag);
    r.property("path", &OrbObject::path, nullptr, &OrbObject::set_path);
    r.field("_point", &OrbObject::_point);
    r.field("_rect", &OrbObject::_rect);

    r.method("initVars", &OrbObject::initVars);
    r.method("initMotionVars", &OrbObject::initMotionVars);
    r.method("destroy", &OrbObject::destroy);
    r.method("update", &OrbObject::update);
    r.method("updateMotion", &OrbObject::updateMotion);
    r.method("reset", &OrbObject::reset);
    r.method("hurt", &OrbObject::hurt);
    // The values in braces stand in for trailing arguments a script leaves out, so setPosition()
    // moves to (0, 0).
    r.method("setPosition", &OrbObject::setPosition, {0.0, 0.0});
    r.method("setSize", &OrbObject::setSize);
    r.method("screenCenter", &OrbObject::screenCenter, {OrbAxes::XY});
    r.method("getPosition", &OrbObject::getPosition);
    r.method("getMidpoint", &OrbObject::getMidpoint);
    r.method("getHitbox", &OrbObject::getHitbox);
    r.method("getRotatedBounds", &OrbObject::getRotatedBounds);
    r.method("getScreenPosition", &OrbObject::getScreenPosition, {rt::Value(), rt::Value()});
    r.method("isOnScreen", &OrbObject::isOnScreen, {rt::Value()});
    r.method("isPixelPerfectRender", &OrbObject::isPixelPerfectRender, {rt::Value()});
    r.method("overlaps", &OrbObject::overlaps, {false, rt::Value()});
    r.method("overlapsAt", &OrbObject::overlapsAt, {false, rt::Value()});
    r.method("overlapsPoint", &OrbObject::overlapsPoint, {false, rt::Value()});
    r.method("overlapsCallback", &OrbObject::overlapsCallback);
    r.method("overlapsAtCallback", &OrbObject::overlapsAtCallback);
    r.method("inWorldBounds", &OrbObject::inWorldBounds);
    r.method("toString", &OrbObject::toString);
    r.method("isTouching", &OrbObject::isTouching);
    r.method("justTouched", &OrbObject::justTouched);

    // These are shared by all objects: a script that writes SEPARATE_BIAS changes the depth limit
    // of each separation that follows.
    r.staticField("defaultPixelPerfectPosition", &OrbObject::defaultPixelPerfectPosition);
    r.staticField("SEPARATE_BIAS", &OrbObject::SEPARATE_BIAS);
    r.staticField("defaultMoves", &OrbObject::defaultMoves);
    r.staticField("_firstSeparateOrbRect", &OrbObject::_firstSeparateOrbRect);
    r.staticField("_secondSeparateOrbRect", &OrbObject::_secondSeparateOrbRect);
    r.staticMethod("separate", &OrbObject::separate);
    r.staticMethod("separateX", &OrbObject::separateX);
    r.staticMethod("separateY", &OrbObject::separateY);
    r.staticMethod("updateTouchingFlags", &OrbObject::updateTouchingFlags);
    r.staticMethod("updateTouchingFlagsX", &OrbObject::updateTouchingFlagsX);
    r.staticMethod("updateTouchingFlagsY", &OrbObject::updateTouchingFlagsY);
    // Scripts get the depth limit unless they pass false, which is what the touching-flag
    // functions do.
    r.staticMethod("computeOverlapX", &OrbObject::computeOverlapX, {true});
    r.staticMethod("computeOverlapY", &OrbObject::computeOverlapY, {true});
    r.staticMethod("allowCollisionDrag", &OrbObject::allowCollisionDrag);
}
