#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "runtime/EntriesOf.h"

class OrbCallbackPoint;
class OrbCamera;
class OrbTypedGroupIterator;

// A sprite that carries a group of sprites and moves them as one. It has no picture of its own:
// drawing it draws its members. Its position is the origin of its members: a sprite added to
// it is shifted by the group's position and keeps that offset, and every later change of the
// group's position, angle, alpha, colour, flags, points, clip rectangle or cameras is passed on
// to the members at once, through the members' own setters (a nested sprite group passes it on
// again). Position and angle travel as differences, alpha as a ratio (unless `directAlpha`),
// everything else as the group's new value.
//
// Membership belongs to the inner group `group`, which the sprite group owns; `_sprites` is
// that group's very `members` array. Member positions are absolute world coordinates.
class OrbTypedSpriteGroup : public OrbSprite {
    RT_CLASS(OrbTypedSpriteGroup);

public:
    // A per-member transform: writes one property of the member through its setter.
    template <class V>
    using Transform = void (OrbTypedSpriteGroup::*)(OrbSprite*, V);

    explicit OrbTypedSpriteGroup(double x = 0, double y = 0, int32_t maxSize = 0);
    // The fields' initial values only (by-name creation of an empty instance).
    explicit OrbTypedSpriteGroup(rt::NoInit) : OrbSprite(rt::NoInit{}) {}
    ~OrbTypedSpriteGroup() override;

    rt::Ref<OrbTypedGroup<OrbSprite>> group;
    // A change of the group's alpha is given to every member as is instead of scaling theirs.
    bool directAlpha = false;
    // While set, no change of the group reaches the members.
    bool _skipTransformChildren = false;
    rt::Ref<rt::Array> _sprites;

    rt::Ref<rt::Array> get_members();
    int32_t get_length();
    int32_t get_maxSize();
    int32_t set_maxSize(int32_t size);

    // Replaces the sprite's own initialisation: kind tag 4, the four callback points, the
    // motion points; no animation, frame helpers or `last` point.
    void initVars() override;
    // A new empty sprite group in place, at the same position, after a `destroy` or with a part
    // taken away: for a game that mends a group a script broke while the game still uses it.
    void renew();

    // Membership. `add` and `insert` shift, fade and set up the sprite first (`preAdd`), even
    // when the inner group then refuses it; `remove` shifts it back and clears its cameras.
    // Null or a non-sprite raises the null-reference error before anything changes.
    OrbSprite* add(OrbSprite* sprite);
    OrbSprite* insert(int32_t position, OrbSprite* sprite);
    OrbSprite* remove(OrbSprite* sprite, bool splice = false);
    // The inner group's own operations: no member is moved.
    OrbSprite* replace(OrbSprite* oldSprite, OrbSprite* newSprite);
    rt::Value recycle(const rt::ClassInfo* objectClass = nullptr, const rt::Value& factory = {}, bool force = false,
                      bool revive = true);
    void clear();
    // A new member takes the group's position as its origin, its alpha as a factor, its scroll
    // factor, its own camera list (shared) and its clip rectangle.
    void preAdd(OrbSprite* sprite);

    // Forwarded unchanged to the inner group.
    int32_t countDead();
    int32_t countLiving();
    void forEach(const rt::Value& function, bool recurse = false);
    void forEachAlive(const rt::Value& function, bool recurse = false);
    void forEachDead(const rt::Value& function, bool recurse = false);
    void forEachExists(const rt::Value& function, bool recurse = false);
    void forEachOfType(const rt::ClassInfo* objectClass, const rt::Value& function, bool recurse = false);
    OrbBasic* getFirstAlive();
    OrbBasic* getFirstDead();
    OrbBasic* getFirstExisting();
    int32_t getFirstNull();
    OrbBasic* getFirstAvailable(const rt::ClassInfo* objectClass = nullptr, bool force = false);
    rt::Value getRandom(int32_t startIndex = 0, int32_t endIndex = 0);
    rt::Ref<OrbTypedGroupIterator> iterator(const rt::Value& filter = {});
    void sort(const rt::Value& comparator, int32_t order = -1);

    // Bounds of the members, walked on every call (a nested sprite group by its own bounds;
    // every non-null member counts, whatever its flags). A group without members reports its
    // own position and a size of 0.
    double findMinX();
    double findMaxX();
    double findMinY();
    double findMaxY();
    double findMinXHelper();
    double findMaxXHelper();
    double findMinYHelper();
    double findMaxYHelper();
    double get_width() override;
    double get_height() override;
    double set_width(double value) override { return value; }
    double set_height(double value) override { return value; }

    // The inner group's update, the path, then motion through the group's setters.
    void update(double elapsed) override;
    void draw() override;
    void kill() override;
    void revive() override;
    // Every member is reset at its offset from the new position; the group revives itself only.
    void reset(double x, double y) override;
    // Moves the existing members by the difference, then stores the position.
    void setPosition(double x = 0, double y = 0) override;
    void destroy() override;
    // A plain sprite group at the same place and maximum size, holding the members' clones.
    rt::Ref<OrbSprite> clone() override;

    // Over visible, existing members; true as soon as one answers true.
    bool isOnScreen(rt::Ref<OrbCamera> camera = nullptr) override;
    bool overlapsPoint(rt::Ref<OrbBasePoint> point, bool inScreenSpace = false,
                       rt::Ref<OrbCamera> camera = nullptr) override;
    bool pixelsOverlapPoint(rt::Ref<OrbBasePoint> point, int32_t mask = 0xFF,
                            rt::Ref<OrbCamera> camera = nullptr) override;
    // The members' replaceColor; with `fetchPositions`, their position lists joined.
    rt::Ref<rt::Array> replaceColor(uint32_t color, uint32_t newColor, bool fetchPositions = false) override;

    // No graphic of its own: these change nothing.
    OrbSprite* loadGraphic(const rt::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                           int32_t frameHeight = 0, bool unique = false,
                           std::optional<std::string> key = std::nullopt) override;
    OrbSprite* loadGraphicFromSprite(rt::Ref<OrbSprite> sprite) override;
    OrbSprite* loadRotatedGraphic(const rt::Value& graphic, int32_t rotations = 16, int32_t frame = -1,
                                  bool antialiasing = false, bool autoBuffer = false,
                                  std::optional<std::string> key = std::nullopt) override;
    OrbSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                           std::optional<std::string> key = std::nullopt) override;
    void resetHelpers() override {}
    void stamp(rt::Ref<OrbSprite>, int32_t = 0, int32_t = 0) override {}
    void calcFrame(bool = false) override {}
    void updateColorTransform() override {}
    rt::Ref<platform::BitmapData> get_pixels() override { return nullptr; }
    rt::Ref<platform::BitmapData> set_pixels(rt::Ref<platform::BitmapData> pixels) override { return pixels; }
    rt::Ref<OrbFrame> set_frame(rt::Ref<OrbFrame> value) override { return value; }
    rt::Ref<OrbFramesCollection> set_frames(rt::Ref<OrbFramesCollection> value) override { return value; }

    // Setters that pass the change on to the members (OrbTypedSpriteGroupTransforms.cpp).
    double set_x(double value) override;
    double set_y(double value) override;
    double set_angle(double value) override;
    double set_alpha(double value) override;
    int32_t set_facing(int32_t value) override;
    bool set_flipX(bool value) override;
    bool set_flipY(bool value) override;
    bool set_moves(bool value) override;
    bool set_immovable(bool value) override;
    bool set_solid(bool value) override;
    std::optional<bool> set_pixelPerfectRender(std::optional<bool> value) override;
    uint32_t set_color(uint32_t value) override;
    std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value) override;
    rt::Ref<OrbRect> set_clipRect(rt::Ref<OrbRect> rect) override;
    bool set_visible(bool value) override;
    bool set_active(bool value) override;
    bool set_alive(bool value) override;
    bool set_exists(bool value) override;
    rt::Ref<OrbCamera> set_camera(rt::Ref<OrbCamera> camera) override;
    rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> cameras) override;

    // Per-member transforms, each through the member's own setter.
    void xTransform(OrbSprite* sprite, double x);
    void yTransform(OrbSprite* sprite, double y);
    void angleTransform(OrbSprite* sprite, double angle);
    // Scales the member's alpha; a member at 0 gets 1 / factor.
    void alphaTransform(OrbSprite* sprite, double factor);
    void directAlphaTransform(OrbSprite* sprite, double alpha);
    void facingTransform(OrbSprite* sprite, int32_t facing);
    void flipXTransform(OrbSprite* sprite, bool flipX);
    void flipYTransform(OrbSprite* sprite, bool flipY);
    void movesTransform(OrbSprite* sprite, bool moves);
    void pixelPerfectTransform(OrbSprite* sprite, std::optional<bool> pixelPerfect);
    void gColorTransform(OrbSprite* sprite, uint32_t color);
    void blendTransform(OrbSprite* sprite, std::optional<platform::BlendMode> blend);
    void immovableTransform(OrbSprite* sprite, bool immovable);
    void visibleTransform(OrbSprite* sprite, bool visible);
    void activeTransform(OrbSprite* sprite, bool active);
    void solidTransform(OrbSprite* sprite, bool solid);
    void aliveTransform(OrbSprite* sprite, bool alive);
    void existsTransform(OrbSprite* sprite, bool exists);
    void cameraTransform(OrbSprite* sprite, rt::Ref<OrbCamera> camera);
    void camerasTransform(OrbSprite* sprite, rt::Ref<rt::Array> cameras);
    // The member's point takes the given point's x, then y; a weak point goes back to its pool.
    void offsetTransform(OrbSprite* sprite, OrbBasePoint* offset);
    void originTransform(OrbSprite* sprite, OrbBasePoint* origin);
    void scaleTransform(OrbSprite* sprite, OrbBasePoint* scale);
    void scrollFactorTransform(OrbSprite* sprite, OrbBasePoint* scrollFactor);
    // The group's clip rectangle moved into the member's space (a new pooled rectangle), or null.
    void clipRectTransform(OrbSprite* sprite, OrbRect* clipRect);

    // Callbacks of the four callback points: copy the point to every member.
    void offsetCallback(OrbBasePoint* offset);
    void originCallback(OrbBasePoint* origin);
    void scaleCallback(OrbBasePoint* scale);
    void scrollFactorCallback(OrbBasePoint* scrollFactor);

    // Applies one transform with one value to every non-null member, whatever its flags;
    // nothing while `_skipTransformChildren` is set or after `destroy`.
    template <class V>
    void transformChildren(Transform<V> transform, V value);
    // The same with a transform given as a function value of (member, value).
    void transformChildren(const rt::Value& transform, const rt::Value& value);
    // Applies transforms[i] with values[i], all of them to each existing member in turn;
    // nothing when there are fewer values than transforms.
    void multiTransformChildren(std::span<const Transform<double>> transforms, std::span<const double> values);
    void multiTransformChildren_Float(const rt::Ref<rt::Array>& transforms, const rt::Ref<rt::Array>& values);

private:
    // What the callbacks of the four points reach this group through. The points hold the link,
    // not the group, so group and points form no reference cycle; the destructor cuts the link,
    // so a point that outlives the group calls nothing.
    struct PointLink : rt::Object {
        OrbTypedSpriteGroup* group = nullptr;
    };
    rt::Ref<PointLink> _pointLink;
    uint8_t walkingSprites_ = 0;  // set while eachSprite runs

    rt::Ref<OrbCallbackPoint> linkedPoint(const char* name, void (OrbTypedSpriteGroup::*callback)(OrbBasePoint*));
    // The walk of every propagation: fn(member) for each slot of `_sprites` holding a sprite.
    template <class F>
    void eachSprite(F&& fn);
    bool hasSprites();
    template <bool max, bool vertical>
    double findBound();
    template <bool max, bool vertical>
    double findBoundHelper();
    // A changed value of an existing group goes to every member, then into the field.
    template <class V>
    V storeAndPassOn(V& field, V value, Transform<V> transform);
    // Runs `fn` with `_skipTransformChildren` set, clearing it afterwards.
    template <class F>
    void withoutTransforms(F&& fn);
};

template <class F>
void OrbTypedSpriteGroup::eachSprite(F&& fn) {
    // A walk reaching this group again through its sprites leaves it out.
    const rt::WalkMark walk(*this, walkingSprites_, 1);
    if (!walk) return;
    for (OrbSprite& sprite : rt::entriesOf<OrbSprite>(&rt::deref(_sprites))) fn(&sprite);
}

template <class V>
void OrbTypedSpriteGroup::transformChildren(Transform<V> transform, V value) {
    if (_skipTransformChildren || !group) return;
    eachSprite([&](OrbSprite* sprite) { (this->*transform)(sprite, value); });
}
