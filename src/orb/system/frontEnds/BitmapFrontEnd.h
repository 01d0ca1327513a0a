#pragma once

#include <string>

#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// The graphics cache, `OrbG.bitmap`: graphics by key. A state switch drops the graphics that are
// neither persistent nor in use; a game reset drops them all.
class BitmapFrontEnd : public rt::Object {
    RT_CLASS(BitmapFrontEnd);

public:
    BitmapFrontEnd() { reset(); }

    // Graphics by key; entries that are not graphics count as absent.
    rt::Ref<rt::StringMap> _cache;

    // Makes the cache when there is none; otherwise removes and destroys every graphic,
    // persistent ones included.
    void reset();
    // Removes and destroys every graphic that is not persistent and has no user.
    void clearCache();
    // Every graphic rebuilds its texture after the rendering context changed.
    void onContext();
    // Every graphic reloads its bitmap from the asset library.
    void onAssetsReload(const rt::Value& event = {});
    void removeKey(const std::string& key);

private:
    template <class F>
    void eachGraphic(F fn);
};
