#pragma once

#include <cstdint>
#include <string>

#include "orb/util/IOrbDestroyable.h"
#include "runtime/Array.h"
#include "runtime/MadeBy.h"
#include "runtime/Reflect.h"

class OrbCamera;

// Root of every game object: the four life flags that groups consult when they update and draw
// their members, a unique id, a kind code, the cameras the object draws to, and whom the game's
// update and draw of it are for: the script that made it, or one that changed it lately
// (rt::MadeBy). `update` and `draw` are hooks for subclasses.
class OrbBasic : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbBasic);

public:
    // Kind codes of `orbType`.
    static constexpr int32_t TYPE_BASIC = 0;
    static constexpr int32_t TYPE_OBJECT = 1;
    static constexpr int32_t TYPE_GROUP = 2;
    static constexpr int32_t TYPE_TILEMAP = 3;
    static constexpr int32_t TYPE_SPRITEGROUP = 4;

    // Next id to hand out; the first object of the run gets 0.
    static int32_t idEnumerator;

    OrbBasic();

    int32_t ID;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    int32_t orbType = TYPE_BASIC;
    // This object's own cameras (an array of OrbCamera), or null for the default cameras.
    rt::Ref<rt::Array> _cameras;
    // Out of scripts' reach.
    rt::MadeBy madeBy;
    rt::MadeBy* madeByRecord() noexcept override { return &madeBy; }

    // Clears `exists` through its setter and drops the own camera list.
    void destroy() override;
    virtual void kill();
    virtual void revive();
    virtual void update(double elapsed);
    virtual void draw();
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);
    virtual rt::Ref<OrbCamera> get_camera();
    virtual rt::Ref<OrbCamera> set_camera(rt::Ref<OrbCamera> camera);
    virtual rt::Ref<rt::Array> get_cameras();
    virtual rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> cameras);
    // "(active: true | visible: true | alive: true | exists: true)"
    std::string toString() const;
};
