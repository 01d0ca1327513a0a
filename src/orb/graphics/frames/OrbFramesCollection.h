#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameCollectionType.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbGraphic;

// The frames cut from one graphic, in the order added, with an index of the named ones. A
// collection registers itself with its graphic when made, so the factories of its kind find it.
class OrbFramesCollection : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbFramesCollection);

public:
    using FrameAction = std::function<void(const rt::Ref<OrbFrame>&)>;

    OrbFramesCollection(rt::Ref<OrbGraphic> parent, std::optional<OrbFrameCollectionType> type = std::nullopt,
                        rt::Ref<OrbBasePoint> border = nullptr);

    std::vector<rt::Ref<OrbFrame>> frames;
    // Each name to one frame of `frames`; unnamed frames are not in it.
    std::unordered_map<std::string, rt::Ref<OrbFrame>> framesByName;
    // The graphic cut from, which keeps this collection; not owned back (see OrbFrame::parent).
    rt::Weak<OrbGraphic> parent;
    std::optional<OrbFrameCollectionType> type;
    // Inset of the frames from the cells they were cut from, on each side.
    rt::Ref<OrbBasePoint> border;

    int32_t get_numFrames() const { return static_cast<int32_t>(frames.size()); }
    // The name index as a script map (a copy); writing replaces the index.
    rt::Ref<rt::StringMap> get_framesHash() const;
    rt::Ref<rt::StringMap> set_framesHash(rt::Ref<rt::StringMap> value);

    // A named frame of an atlas entry; the rectangle is clipped to the graphic and kept by the
    // frame, the two points go back to their pool. A name already indexed returns that frame and
    // nothing else happens.
    rt::Ref<OrbFrame> addAtlasFrame(const rt::Ref<OrbRect>& frame, const rt::Ref<OrbBasePoint>& sourceSize,
                                    const rt::Ref<OrbBasePoint>& offset, std::optional<std::string> name = std::nullopt,
                                    int32_t angle = 0, bool flipX = false, bool flipY = false, double duration = 0);
    // An unnamed frame of the region (clamped in place, then owned by the frame).
    rt::Ref<OrbFrame> addSpriteSheetFrame(const rt::Ref<OrbRect>& region);
    // A frame of the rectangle's size with no pixels, appended without a name.
    rt::Ref<OrbFrame> addEmptyFrame(const rt::Ref<OrbRect>& size);
    // Appends the frame, unless a frame of its name is indexed and `overwrite` is off: then
    // the indexed frame is returned and the given one is not added.
    rt::Ref<OrbFrame> pushFrame(const rt::Ref<OrbFrame>& frame, bool overwrite = false);
    // Clamps the rectangle in place to the graphic's bounds, warning when nothing is left; returns it.
    rt::Ref<OrbRect> checkFrame(const rt::Ref<OrbRect>& rect, const std::optional<std::string>& name = std::nullopt) const;

    void setFrameOffset(const std::string& name, double x, double y);
    void addFrameOffset(const std::string& name, double x, double y);
    void setFrameDuration(const std::string& name, double duration);
    void setFramesOffsetByPrefix(const std::string& prefix, double x, double y, bool warnIfEmpty = true);
    void addFramesOffsetByPrefix(const std::string& prefix, double x, double y, bool warnIfEmpty = true);
    // Calls the action with every named frame whose name begins with the prefix; warns when
    // there is none.
    void forEachByPrefix(const std::string& prefix, const FrameAction& action, bool warnIfEmpty = true,
                         const std::optional<std::string>& warningMsg = std::nullopt);

    rt::Ref<OrbFrame> getByName(const std::string& name) const;
    bool exists(const std::string& name) const { return framesByName.count(name) != 0; }
    rt::Ref<OrbFrame> getByIndex(int32_t index) const;
    // The position of that very frame, or -1.
    int32_t getFrameIndex(const rt::Ref<OrbFrame>& frame) const;
    // The position of the first frame of that name (null finds the first unnamed one), or -1.
    int32_t getIndexByName(const std::optional<std::string>& name) const;
    std::vector<rt::Ref<OrbFrame>> getAllByPrefix(const std::string& prefix) const;

    // A collection of these frames inset by the border; the kinds that support it override this.
    virtual rt::Ref<OrbFramesCollection> addBorder(const rt::Ref<OrbBasePoint>& border);
    // Destroys the frames, returns the border to its pool and drops the links.
    void destroy() override;
    // "(frames: [...] | type: IMAGE)".
    std::string toString() const;

private:
    rt::Ref<OrbFrame> indexedOrWarn(const std::string& name) const;
};
