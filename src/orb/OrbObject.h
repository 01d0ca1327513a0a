#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

#include "orb/OrbBasic.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/math/OrbVelocity.h"
#include "orb/path/OrbPath.h"
#include "orb/util/OrbDirectionFlags.h"
#include "runtime/Error.h"
#include "runtime/MadeOnUse.h"

// The positioned, sized, moving and colliding game object: a box in world coordinates, an
// angle, linear and angular motion with acceleration, drag and speed limits, collision
// settings, a scroll factor for cameras and health. Sprites and tilemaps derive from it.
//
// The object owns eight pooled values (scrollFactor, velocity, acceleration, drag, maxVelocity,
// last, _point, _rect) from construction until `destroy`, which gives them back.
//
// Construction runs the virtual setters and `initVars`. A C++ base constructor reaches only the
// base's own overrides, so a subclass constructs through `OrbObject(rt::NoInit)` and then calls
// `construct` at the end of its own constructor, where its overrides are in place.
class OrbObject : public OrbBasic {
    RT_CLASS(OrbObject);

public:
    // Direction bits.
    static constexpr int32_t LEFT = OrbDirectionFlags::LEFT;
    static constexpr int32_t RIGHT = OrbDirectionFlags::RIGHT;
    static constexpr int32_t UP = OrbDirectionFlags::UP;
    static constexpr int32_t DOWN = OrbDirectionFlags::DOWN;
    static constexpr int32_t NONE = OrbDirectionFlags::NONE;
    static constexpr int32_t CEILING = OrbDirectionFlags::CEILING;
    static constexpr int32_t FLOOR = OrbDirectionFlags::FLOOR;
    static constexpr int32_t WALL = OrbDirectionFlags::WALL;
    static constexpr int32_t ANY = OrbDirectionFlags::ANY;

    // The initial `pixelPerfectPosition` of new objects; the engine's start-up sets it.
    static bool defaultPixelPerfectPosition;
    // Extra overlap, in pixels, that separation still resolves.
    static double SEPARATE_BIAS;
    // The initial `moves` of new objects.
    static bool defaultMoves;
    // The swept boxes of the last overlap computation.
    static rt::Ref<OrbRect> _firstSeparateOrbRect;
    static rt::Ref<OrbRect> _secondSeparateOrbRect;

    explicit OrbObject(double x = 0, double y = 0, double width = 0, double height = 0);
    // The motion points as first made: at rest, and the largest velocity.
    static rt::Ref<OrbBasePoint> stillPoint() { return OrbBasePoint::get(0, 0); }
    static rt::Ref<OrbBasePoint> maxVelocityPoint() { return OrbBasePoint::get(10000, 10000); }
    // The hitbox scratch as first made: empty.
    static rt::Ref<OrbRect> emptyRect() { return OrbRect::get(0, 0, 0, 0); }
    // The fields' initial values only: no pooled values, no box written.
    explicit OrbObject(rt::NoInit);
    // A path still held clears its link back to this object, which is going.

    // What every frame's draw reads comes first, then what the update adds, then the rest, so
    // that each pass touches as few cache lines as it can.
    double x = 0;
    double y = 0;
    double angle = 0;
    // Unset: the camera's setting applies.
    std::optional<bool> pixelPerfectRender;
    bool pixelPerfectPosition = true;
    bool moves = defaultMoves;
    bool immovable = false;
    rt::Ref<OrbBasePoint> scrollFactor;
    // Scratch of screen positions and hitboxes, made when first used (an object never drawn
    // nor tested for overlap makes neither).
    rt::MadeOnUse<OrbBasePoint, &OrbObject::stillPoint> _point = nullptr;
    rt::MadeOnUse<OrbRect, &OrbObject::emptyRect> _rect = nullptr;
    // The motion points are made when first used: an object that never moves (most sprites of
    // an editor or a menu) never makes them. `initMotionVars` leaves them to that.
    rt::MadeOnUse<OrbBasePoint, &OrbObject::stillPoint> velocity = nullptr;
    rt::MadeOnUse<OrbBasePoint, &OrbObject::stillPoint> acceleration = nullptr;
    rt::MadeOnUse<OrbBasePoint, &OrbObject::stillPoint> drag = nullptr;
    rt::MadeOnUse<OrbBasePoint, &OrbObject::maxVelocityPoint> maxVelocity = nullptr;
    // The position before the last motion; made when first used by an object made at (0, 0).
    rt::MadeOnUse<OrbBasePoint, &OrbObject::stillPoint> last = nullptr;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    int32_t touching = NONE;
    int32_t wasTouching = NONE;
    // The path steering the object; `destroy` leaves it alone. Written through `set_path`.
    rt::Ref<OrbPath> path;
    double width = 0;
    double height = 0;
    double mass = 1;
    double elasticity = 0;
    double health = 1;
    int32_t allowCollisions = ANY;
    // Drag modes of OrbCollisionDragMode.
    int32_t collisionXDrag = 2;
    int32_t collisionYDrag = 0;

    // Creates the pooled points; subclasses extend it.
    virtual void initVars();
    void initMotionVars();

    // Gives the pooled values back after OrbBasic's destruction; `path` is left alone.
    void destroy() override;
    // One step: remembers the position, moves when `moves`, and turns `touching` into
    // `wasTouching`.
    void update(double elapsed) override;
    // Integrates angle, then x, then y, with the mean of the old and new velocity.
    void updateMotion(double elapsed);

    // Back to life at a new position with zero velocity and no touching flags.
    virtual void reset(double x, double y);
    void hurt(double damage);
    virtual void setPosition(double x = 0, double y = 0);
    void setSize(double width, double height);
    // Centres the object in the game's size along the axes (an OrbAxes value).
    OrbObject* screenCenter(int32_t axes = 0x11);

    // Queries fill `result` when given, else a pooled value the caller then owns.
    rt::Ref<OrbBasePoint> getPosition(rt::Ref<OrbBasePoint> result = nullptr);
    rt::Ref<OrbBasePoint> getMidpoint(rt::Ref<OrbBasePoint> point = nullptr);
    rt::Ref<OrbRect> getHitbox(rt::Ref<OrbRect> rect = nullptr);
    // The hitbox turned by `angle` degrees about its top-left corner.
    virtual rt::Ref<OrbRect> getRotatedBounds(rt::Ref<OrbRect> rect = nullptr);
    // The position on the camera (default OrbG.camera): floored first when
    // `pixelPerfectPosition`, then moved by the camera's scroll times `scrollFactor`.
    rt::Ref<OrbBasePoint> getScreenPosition(rt::Ref<OrbBasePoint> result = nullptr, rt::Ref<OrbCamera> camera = nullptr);
    // The same into `result`, on a given camera.
    void screenPositionInto(OrbBasePoint& result, const OrbCamera& camera) const;
    // Whether the box at its screen position shows in the camera's view (edges excluded).
    virtual bool isOnScreen(rt::Ref<OrbCamera> camera = nullptr);
    // The object's own `pixelPerfectRender`, else the camera's.
    bool isPixelPerfectRender(rt::Ref<OrbCamera> camera = nullptr);
    // Whether the other's box overlaps this one (edges excluded): in world space, or in screen
    // space at both objects' screen positions. A group answers for any member; a tile grid
    // answers itself, with the roles swapped.
    virtual bool overlaps(OrbBasic* objectOrGroup, bool inScreenSpace = false, rt::Ref<OrbCamera> camera = nullptr);
    // As `overlaps` with this object standing at (x, y); in screen space x and y are not used.
    virtual bool overlapsAt(double x, double y, OrbBasic* objectOrGroup, bool inScreenSpace = false,
                            rt::Ref<OrbCamera> camera = nullptr);
    // `overlaps` in the shape of a callback that receives a position, which it ignores.
    bool overlapsCallback(OrbBasic* objectOrGroup, double x, double y, bool inScreenSpace, rt::Ref<OrbCamera> camera);
    bool overlapsAtCallback(OrbBasic* objectOrGroup, double x, double y, bool inScreenSpace,
                            rt::Ref<OrbCamera> camera);
    // Whether the point lies in the box, left and top edges inside. In screen space the point
    // is a world position seen through the camera's scroll, and a weak point goes back to its
    // pool.
    virtual bool overlapsPoint(rt::Ref<OrbBasePoint> point, bool inScreenSpace = false,
                               rt::Ref<OrbCamera> camera = nullptr);
    bool inWorldBounds();

    // "(x: 10 | y: 20 | w: 32 | h: 32 | visible: true | velocity: (x: 0 | y: 0))"
    std::string toString() const;

    // True when `touching` has any of the direction bits.
    bool isTouching(int32_t direction) const;
    // True when `touching` has any of the bits and `wasTouching` has none.
    bool justTouched(int32_t direction) const;

    // Separates two overlapping objects along x, then along y; true when either axis did.
    static bool separate(OrbObject* object1, OrbObject* object2);
    // Pushes the pair apart along the axis by how far they overlap (within what they moved this
    // step plus SEPARATE_BIAS), exchanges their velocities by mass and elasticity and lets one
    // carry the other along the other axis; false when both are immovable or nothing overlaps.
    static bool separateX(OrbObject* object1, OrbObject* object2);
    static bool separateY(OrbObject* object1, OrbObject* object2);
    // Only the touching flags of a separation; positions and velocities stay.
    static bool updateTouchingFlags(OrbObject* object1, OrbObject* object2);
    static bool updateTouchingFlagsX(OrbObject* object1, OrbObject* object2);
    static bool updateTouchingFlagsY(OrbObject* object1, OrbObject* object2);
    // The signed overlap of the boxes each object swept along the axis this step (0 for none),
    // adding the touching bits of the sides that met.
    static double computeOverlapX(OrbObject* object1, OrbObject* object2, bool checkMaxOverlap = true);
    static double computeOverlapY(OrbObject* object1, OrbObject* object2, bool checkMaxOverlap = true);
    // Whether `object1` is carried along by `object2` under the drag mode.
    static bool allowCollisionDrag(int32_t type, OrbObject* object1, OrbObject* object2);

    virtual bool get_solid();
    virtual bool set_solid(bool value);
    int32_t set_allowCollisions(int32_t value);
    bool get_collisonXDrag() const;
    bool set_collisonXDrag(bool value);

    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double set_width(double value);
    virtual double set_height(double value);
    virtual double get_width();
    virtual double get_height();
    virtual double set_angle(double value);
    virtual bool set_moves(bool value);
    virtual bool set_immovable(bool value);
    virtual std::optional<bool> set_pixelPerfectRender(std::optional<bool> value);
    // Detaches the path held so far and attaches the new one (unless it is the same).
    rt::Ref<OrbPath> set_path(rt::Ref<OrbPath> value);

protected:
    // The constructor's work after the fields' initial values: the scratch rectangle and point,
    // the box through the virtual setters, then `initVars`.
    void construct(double x, double y, double width, double height);

    // The setters that `update` and `updateMotion` go through: the virtual ones.
    struct VirtualSetters {
        OrbObject& object;
        void angle(double value) const { object.set_angle(value); }
        void x(double value) const { object.set_x(value); }
        void y(double value) const { object.set_y(value); }
    };
    // `update` and `updateMotion` through the given setters (angle, x and y), so that a class
    // known to override none of the steps can pass its own without the virtual calls.
    template <class Setters>
    void updateWith(double elapsed, const Setters& set);
    template <class Setters>
    void updateMotionWith(double elapsed, const Setters& set);

private:
    struct Axis;
    static const Axis axisX;
    static const Axis axisY;
    static double computeOverlap(OrbObject* object1, OrbObject* object2, bool checkMaxOverlap, const Axis& axis);
    static bool separateAlong(OrbObject* object1, OrbObject* object2, const Axis& axis);
    // The four edge tests at both objects' screen positions (the other's in a new pooled point).
    bool overlapsOnScreen(OrbObject& other, rt::Ref<OrbCamera> camera);
    // A pair with a tile grid on either side is the grid's to test, tile by tile, with `callback`
    // (the caller itself); empty when neither object is a grid.
    static std::optional<bool> handToTilemap(OrbObject* object1, OrbObject* object2, const rt::Value& callback);
};

template <class Setters>
void OrbObject::updateWith(double elapsed, const Setters& set) {
    rt::deref(last).assign(x, y);
    // The path sets the velocity that this step's motion then applies.
    if (path && path->active) path->update(elapsed);
    if (moves) updateMotionWith(elapsed, set);
    wasTouching = touching;
    touching = NONE;
}

template <class Setters>
void OrbObject::updateMotionWith(double elapsed, const Setters& set) {
    double delta = 0.5 * (OrbVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular,
                                                       elapsed) -
                          angularVelocity);
    angularVelocity += delta;
    set.angle(angle + angularVelocity * elapsed);
    angularVelocity += delta;

    OrbBasePoint& v = rt::deref(velocity);
    const OrbBasePoint& a = rt::deref(acceleration);
    const OrbBasePoint& d = rt::deref(drag);
    const OrbBasePoint& m = rt::deref(maxVelocity);
    // A plain point's setters only store: written out, without the virtual calls.
    const bool plain = typeid(v) == typeid(OrbBasePoint);
    const auto setVX = [&](double value) { plain ? void(v.x = value) : void(v.set_x(value)); };
    const auto setVY = [&](double value) { plain ? void(v.y = value) : void(v.set_y(value)); };

    // computeVelocity, with the limit read only for a velocity it can change: a still object's
    // motion touches one point fewer.
    const auto next = [&](double velocity, double acceleration, double drag, const double& max) {
        const double accelerated = OrbVelocity::accelerateVelocity(velocity, acceleration, drag, elapsed);
        return accelerated != 0 ? OrbVelocity::limitVelocity(accelerated, max) : accelerated;
    };

    delta = 0.5 * (next(v.x, a.x, d.x, m.x) - v.x);
    setVX(v.x + delta);
    double step = v.x * elapsed;
    setVX(v.x + delta);
    set.x(x + step);

    delta = 0.5 * (next(v.y, a.y, d.y, m.y) - v.y);
    setVY(v.y + delta);
    step = v.y * elapsed;
    setVY(v.y + delta);
    set.y(y + step);
}
