#pragma once

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The gallery's content: the fixed list of the images and videos the gallery steps through.
class GalleryManager : public rt::Object {
    RT_CLASS(GalleryManager);

public:
    // New records of `type` ("image" or "video"), `path` (file name without folder and
    // extension) and `desc`, in viewing order.
    static rt::Ref<rt::Array> getGalleryItems();
};
