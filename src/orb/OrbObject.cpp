#include "orb/OrbObject.h"

#include "orb/OrbG.h"
#include "orb/math/OrbVelocity.h"
#include "orb/util/OrbAxes.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbStringUtil.h"

bool OrbObject::defaultPixelPerfectPosition = false;
double OrbObject::SEPARATE_BIAS = 4.0;
bool OrbObject::defaultMoves = true;
rt::Ref<OrbRect> OrbObject::_firstSeparateOrbRect = OrbRect::get();
rt::Ref<OrbRect> OrbObject::_secondSeparateOrbRect = OrbRect::get();

OrbObject::OrbObject(double x, double y, double width, double height) { construct(x, y, width, height); }

OrbObject::OrbObject(rt::NoInit) {}

void OrbObject::construct(double x, double y, double width, double height) {
    _rect = OrbRect::get(0, 0, 0, 0);
    _point = OrbBasePoint::get(0, 0);
    set_x(x);
    set_y(y);
    set_width(width);
    set_height(height);
    initVars();
}

void OrbObject::initVars() {
    orbType = TYPE_OBJECT;
    last = OrbBasePoint::get(x, y);
    scrollFactor = OrbBasePoint::get(1, 1);
    pixelPerfectPosition = defaultPixelPerfectPosition;
    initMotionVars();
}

void OrbObject::initMotionVars() {
    velocity = OrbBasePoint::get(0, 0);
    acceleration = OrbBasePoint::get(0, 0);
    drag = OrbBasePoint::get(0, 0);
    maxVelocity = OrbBasePoint::get(10000, 10000);
}

void OrbObject::destroy() {
    OrbBasic::destroy();
    velocity = OrbDestroyUtil::put(velocity);
    acceleration = OrbDestroyUtil::put(acceleration);
    drag = OrbDestroyUtil::put(drag);
    maxVelocity = OrbDestroyUtil::put(maxVelocity);
    scrollFactor = OrbDestroyUtil::put(scrollFactor);
    last = OrbDestroyUtil::put(last);
    _point = OrbDestroyUtil::put(_point);
    _rect = OrbDestroyUtil::put(_rect);
}

void OrbObject::update(double elapsed) {
    rt::deref(last).set(x, y);
    if (moves) updateMotion(elapsed);
    wasTouching = touching;
    touching = NONE;
}

void OrbObject::updateMotion(double elapsed) {
    double delta = 0.5 * (OrbVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular,
                                                       elapsed) -
                          angularVelocity);
    angularVelocity += delta;
    set_angle(angle + angularVelocity * elapsed);
    angularVelocity += delta;

    OrbBasePoint& v = rt::deref(velocity);
    const OrbBasePoint& a = rt::deref(acceleration);
    const OrbBasePoint& d = rt::deref(drag);
    const OrbBasePoint& m = rt::deref(maxVelocity);

    delta = 0.5 * (OrbVelocity::computeVelocity(v.x, a.x, d.x, m.x, elapsed) - v.x);
    v.set_x(v.x + delta);
    double step = v.x * elapsed;
    v.set_x(v.x + delta);
    set_x(x + step);

    delta = 0.5 * (OrbVelocity::computeVelocity(v.y, a.y, d.y, m.y, elapsed) - v.y);
    v.set_y(v.y + delta);
    step = v.y * elapsed;
    v.set_y(v.y + delta);
    set_y(y + step);
}

void OrbObject::reset(double newX, double newY) {
    touching = NONE;
    wasTouching = NONE;
    setPosition(newX, newY);
    rt::deref(last).set(x, y);
    rt::deref(velocity).set(0, 0);
    revive();
}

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

OrbObject* OrbObject::screenCenter(int32_t axes) {
    if (OrbAxes::get_x(axes)) set_x((OrbG::width - get_width()) / 2);
    if (OrbAxes::get_y(axes)) set_y((OrbG::height - get_height()) / 2);
    return this;
}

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
    rect->set(x, y, get_width(), get_height());
    return rect->getRotatedBounds(angle, nullptr, rect);
}

bool OrbObject::inWorldBounds() {
    const OrbRect& w = rt::deref(OrbG::worldBounds);
    return x + get_width() > w.x && x < w.x + w.width && y + get_height() > w.y && y < w.y + w.height;
}

std::string OrbObject::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                          LabelValuePair::weak("w", width), LabelValuePair::weak("h", height),
                                          LabelValuePair::weak("visible", visible),
                                          LabelValuePair::weak("velocity", rt::Value(velocity))});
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
    r.field("allowCollisions", &OrbObject::allowCollisions);
    r.field("collisionXDrag", &OrbObject::collisionXDrag);
    r.field("collisionYDrag", &OrbObject::collisionYDrag);
    r.field("path", &OrbObject::path);
    r.field("_point", &OrbObject::_point);
    r.field("_rect", &OrbObject::_rect);

    r.method("initVars", &OrbObject::initVars);
    r.method("initMotionVars", &OrbObject::initMotionVars);
    r.method("destroy", &OrbObject::destroy);
    r.method("update", &OrbObject::update);
    r.method("updateMotion", &OrbObject::updateMotion);
    r.method("reset", &OrbObject::reset);
    r.method("hurt", &OrbObject::hurt);
    r.method("setPosition", &OrbObject::setPosition, {0.0, 0.0});
    r.method("setSize", &OrbObject::setSize);
    r.method("screenCenter", &OrbObject::screenCenter, {OrbAxes::XY});
    r.method("getPosition", &OrbObject::getPosition);
    r.method("getMidpoint", &OrbObject::getMidpoint);
    r.method("getHitbox", &OrbObject::getHitbox);
    r.method("getRotatedBounds", &OrbObject::getRotatedBounds);
    r.method("inWorldBounds", &OrbObject::inWorldBounds);
    r.method("toString", &OrbObject::toString);

    r.staticField("defaultPixelPerfectPosition", &OrbObject::defaultPixelPerfectPosition);
    r.staticField("SEPARATE_BIAS", &OrbObject::SEPARATE_BIAS);
    r.staticField("defaultMoves", &OrbObject::defaultMoves);
    r.staticField("_firstSeparateOrbRect", &OrbObject::_firstSeparateOrbRect);
    r.staticField("_secondSeparateOrbRect", &OrbObject::_secondSeparateOrbRect);
}
