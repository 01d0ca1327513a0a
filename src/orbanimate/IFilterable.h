#pragma once

#include "orb/OrbCamera.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbMatrix.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Error.h"

// What the atlas drawing renders through a cached bitmap (a layer, or a symbol instance's
// settings): the off-screen camera the content is drawn into, the frame over the cached bitmap
// and where it sits (`_filterMatrix`), and two work bitmaps of the same size for the filter passes.
class IFilterable {
public:
    virtual ~IFilterable() = default;

    rt::Ref<OrbCamera> _filterCamera;
    rt::Ref<OrbFrame> _filterFrame;
    rt::Ref<platform::BitmapData> _bmp1;
    rt::Ref<platform::BitmapData> _bmp2;
    rt::Ref<OrbMatrix> _filterMatrix = rt::make<OrbMatrix>();

    // Readies the cached bitmap and the work bitmaps for a rendering of the rectangle's size.
    virtual void updateBitmaps(const platform::Rectangle& rect) = 0;

    // Registers the fields and `updateBitmaps` by name on a class that has them.
    template <class Self, class Registrar>
    static void reflect(Registrar& r) {
        r.field("_filterCamera", &IFilterable::_filterCamera);
        r.field("_filterFrame", &IFilterable::_filterFrame);
        r.field("_bmp1", &IFilterable::_bmp1);
        r.field("_bmp2", &IFilterable::_bmp2);
        r.field("_filterMatrix", &IFilterable::_filterMatrix);
        r.method("updateBitmaps", [](Self* self, const rt::Value& rect) {
            self->updateBitmaps(rt::deref(rect.as<platform::RectangleObject>()));
        });
    }

protected:
    // Clears the bitmaps when the rectangle fits the cached bitmap; otherwise makes new ones a
    // quarter larger than asked in each direction that outgrew it. `second`: keep the second work
    // bitmap (else it is dropped).
    void sizeBitmaps(const platform::Rectangle& rect, bool second);
    // Removes the cached bitmap from the graphics cache, destroys the frame and disposes the
    // work bitmaps.
    void releaseFrame();
    // Releases the frame, the work bitmaps and the camera.
    void releaseCache();
};
