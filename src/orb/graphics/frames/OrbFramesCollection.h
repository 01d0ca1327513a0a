#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameCollectionType.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Reflect.h"

class OrbGraphic;

// The frames cut from one graphic, in the order added, with an index of the named ones. A
// collection registers itself with its graphic when made, so the factories of its kind find it.
class OrbFramesCollection : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbFramesCollection);

public:
    OrbFramesCollection(rt::Ref<OrbGraphic> parent, std::optional<OrbFrameCollectionType> type,
                        rt::Ref<OrbBasePoint> border = nullptr);

    std::vector<rt::Ref<OrbFrame>> frames;
    std::unordered_map<std::string, rt::Ref<OrbFrame>> framesByName;
    rt::Ref<OrbGraphic> parent;
    std::optional<OrbFrameCollectionType> type;
    // Inset of the frames from the cells they were cut from, on each side.
    rt::Ref<OrbBasePoint> border;

    int32_t get_numFrames() const { return static_cast<int32_t>(frames.size()); }
    // Appends the frame, unless a frame of its name is indexed and `overwrite` is off: then
    // the indexed frame is returned and the given one is not added.
    rt::Ref<OrbFrame> pushFrame(const rt::Ref<OrbFrame>& frame, bool overwrite = false);
    // Clamps the rectangle in place to the graphic's bounds; returns it.
    rt::Ref<OrbRect> checkFrame(const rt::Ref<OrbRect>& rect) const;
    // An unnamed frame of the region (clamped in place, then owned by the frame).
    rt::Ref<OrbFrame> addSpriteSheetFrame(const rt::Ref<OrbRect>& region);
    // Destroys the frames, returns the border to its pool and drops the links.
    void destroy() override;
};
