/*
 * Builds frames from regions of a graphic's bitmap and keeps them twice: in a list, in the order
 * added, and in an index by name that holds the named ones. The atlas and sprite sheet adders
 * clamp the region to the bitmap, fill in the frame and hand it to pushFrame, which caches its
 * matrices and enters it in both places; empty frames go straight into the list. The setters by
 * name or prefix work through the index, while lookups by position use the list. The reflection
 * block at the end gives scripts the same operations.
 */
#include "orb/graphics/frames/OrbFramesCollection.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

void warn(const std::string& message) { OrbG::log->advanced(rt::Value(message), LogStyle::WARNING, true); }

}  // namespace

// A missing border becomes a pooled point, so the border is set from the start.
OrbFramesCollection::OrbFramesCollection(rt::Ref<OrbGraphic> parent, std::optional<OrbFrameCollectionType> type,
                                         rt::Ref<OrbBasePoint> border)
    : parent(std::move(parent)), type(type), border(border ? std::move(border) : OrbBasePoint::get()) {
    // The graphic files its collections by kind, so this has to come after the type is
    // initialised.
    if (this->parent) this->parent->addFrameCollection(this);
}

// The map is new on each read but shares the frames: editing a frame through it takes effect here,
// while adding or removing entries does so only once the map is assigned back.
rt::Ref<rt::StringMap> OrbFramesCollection::get_framesHash() const {
    auto map = rt::make<rt::StringMap>();
    for (const auto& [name, frame] : framesByName) map->set(name, rt::Value(frame));
    return map;
}

// Replaces the name index alone; the list of frames stays as it was. Entries that are not frames
// are skipped, null empties the index, and the map given is returned.
rt::Ref<rt::StringMap> OrbFramesCollection::set_framesHash(rt::Ref<rt::StringMap> value) {
    framesByName.clear();
    if (value)
        for (const auto& [name, entry] : value->entries())
            if (OrbFrame* frame = entry.as<OrbFrame>()) framesByName[name] = rt::Ref<OrbFrame>(frame);
    return value;
}

// A name already in the index returns its existing frame, and the other arguments are then
// ignored. Otherwise the region is clamped in place and both points are given back to the pool
// once their values are copied, so the caller must not use them afterwards.
rt::Ref<OrbFrame> OrbFramesCollection::addAtlasFrame(const rt::Ref<OrbRect>& frame,
                                                     const rt::Ref<OrbBasePoint>& sourceSize,
                                                     const rt::Ref<OrbBasePoint>& offset,
                                                     std::optional<std::string> name, int32_t angle, bool flipX,
                                                     bool flipY, double duration) {
    if (name)
        if (auto found = framesByName.find(*name); found != framesByName.end()) return found->second;
    auto made = rt::make<OrbFrame>(parent.get(), angle, flipX, flipY, duration);
    made->name = name;
    made->sourceSize->set(sourceSize->x, sourceSize->y);
    made->offset->set(offset->x, offset->y);
    made->set_frame(checkFrame(frame, name));
    OrbDestroyUtil::put(sourceSize);
    OrbDestroyUtil::put(offset);
    return pushFrame(made);
}

// The source size is read after checkFrame has clamped the region in place. With a bitmap 100
// wide, a region at x 90 and 32 wide becomes 10 wide, and so does the source size.
rt::Ref<OrbFrame> OrbFramesCollection::addSpriteSheetFrame(const rt::Ref<OrbRect>& region) {
    auto frame = rt::make<OrbFrame>(parent.get());
    frame->set_frame(checkFrame(region));
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

// Skips pushFrame, so no matrices are cached here and the frame, having no name, is found only
// through the list.
rt::Ref<OrbFrame> OrbFramesCollection::addEmptyFrame(const rt::Ref<OrbRect>& size) {
    auto frame = rt::make<OrbFrame>(parent.get());
    frame->type = OrbFrame::TYPE_EMPTY;
    // Set directly: an empty frame has no texture coordinates, and the collection may have no graphic.
    frame->frame = OrbRect::get();
    frame->sourceSize->set(size->width, size->height);
    frames.push_back(frame);
    return frame;
}

// Use the frame returned, not the one passed: when the name is taken and `overwrite` is false, the
// earlier frame comes back and the new one is not added. With `overwrite` the name moves to the
// new frame, but the old one keeps its place in the list, so existing indices stay valid. Region,
// offset and angle must be set beforehand, since the matrices are cached from them here.
rt::Ref<OrbFrame> OrbFramesCollection::pushFrame(const rt::Ref<OrbFrame>& frame, bool overwrite) {
    const std::optional<std::string>& name = rt::deref(frame).name;
    if (name && !overwrite)
        if (auto found = framesByName.find(*name); found != framesByName.end()) return found->second;
    frames.push_back(frame);
    frame->cacheFrameMatrix();
    if (name) framesByName[*name] = frame;
    return frame;
}

// Changes the caller's rectangle and returns it, even when nothing is left of it; that case only
// warns.
rt::Ref<OrbRect> OrbFramesCollection::checkFrame(const rt::Ref<OrbRect>& rect,
                                                 const std::optional<std::string>& name) const {
    const double w = rt::deref(parent).width, h = parent->height;
    // With 0.0 as the first argument, std::max yields 0 for a NaN coordinate.
    const auto clamp = [](double v, double upper) { return std::min(std::max(0.0, v), upper); };
    const double x = clamp(rect->x, w), y = clamp(rect->y, h);
    // The edges are clamped rather than the size, so a part cut off at the left or top also
    // shortens the region. In a bitmap 100 wide, x -10 with width 30 gives x 0 and width 20; x 120
    // with width 10 gives x 100 and width 0, which warns.
    const double right = clamp(rect->x + rect->width, w), bottom = clamp(rect->y + rect->height, h);
    rect->set(x, y, right - x, bottom - y);
    if (!(rect->width > 0) || !(rect->height > 0))
        warn("The frame " + name.value_or("null") + " has incorrect data and results in an image with the size of (0, 0)");
    return rect;
}

// An unknown name gives a warning and null, on which the setters below do nothing.
rt::Ref<OrbFrame> OrbFramesCollection::indexedOrWarn(const std::string& name) const {
    auto frame = getByName(name);
    if (!frame) warn("No frame called " + name);
    return frame;
}

void OrbFramesCollection::setFrameOffset(const std::string& name, double x, double y) {
    if (auto frame = indexedOrWarn(name)) frame->offset->set(x, y);
}

// Adds to the present offset, so repeated calls accumulate: (3, 4) plus (2, -1) gives (5, 3).
void OrbFramesCollection::addFrameOffset(const std::string& name, double x, double y) {
    if (auto frame = indexedOrWarn(name)) frame->offset->set(frame->offset->x + x, frame->offset->y + y);
}

void OrbFramesCollection::setFrameDuration(const std::string& name, double duration) {
    if (auto frame = indexedOrWarn(name)) frame->duration = duration;
}

void OrbFramesCollection::setFramesOffsetByPrefix(const std::string& prefix, double x, double y, bool warnIfEmpty) {
    forEachByPrefix(prefix, [&](const rt::Ref<OrbFrame>& frame) { frame->offset->set(x, y); }, warnIfEmpty);
}

void OrbFramesCollection::addFramesOffsetByPrefix(const std::string& prefix, double x, double y, bool warnIfEmpty) {
    forEachByPrefix(
        prefix,
        [&](const rt::Ref<OrbFrame>& frame) { frame->offset->set(frame->offset->x + x, frame->offset->y + y); },
        warnIfEmpty);
}

// Visits named frames only; an empty prefix matches all of them. The action runs while the index
// is being walked, so it must not replace or clear the index. The warning comes at most once,
// after the walk, with `warningMsg` in place of the default text when given.
void OrbFramesCollection::forEachByPrefix(const std::string& prefix, const FrameAction& action, bool warnIfEmpty,
                                          const std::optional<std::string>& warningMsg) {
    bool found = false;
    for (const auto& [name, frame] : framesByName) {
        if (!name.starts_with(prefix)) continue;
        found = true;
        action(frame);
    }
    if (!found && warnIfEmpty) warn(warningMsg.value_or("no frames found with the prefix \"" + prefix + "\""));
}

rt::Ref<OrbFrame> OrbFramesCollection::getByName(const std::string& name) const {
    const auto found = framesByName.find(name);
    return found == framesByName.end() ? nullptr : found->second;
}

// Negative indices are turned away before the cast to size_t, which would make them huge.
rt::Ref<OrbFrame> OrbFramesCollection::getByIndex(int32_t index) const {
    return index < 0 || index >= get_numFrames() ? nullptr : frames[size_t(index)];
}

int32_t OrbFramesCollection::getFrameIndex(const rt::Ref<OrbFrame>& frame) const {
    const auto found = std::find(frames.begin(), frames.end(), frame);
    return found == frames.end() ? -1 : static_cast<int32_t>(found - frames.begin());
}

// Searches the list, not the index, and takes the first match. After an overwriting pushFrame this
// finds the older frame of that name, while getByName gives the newer. Without a name it finds the
// first unnamed frame.
int32_t OrbFramesCollection::getIndexByName(const std::optional<std::string>& name) const {
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] && frames[i]->name == name) return static_cast<int32_t>(i);
    return -1;
}

// The frames come in the order of the name index, which need not be the order of the list.
std::vector<rt::Ref<OrbFrame>> OrbFramesCollection::getAllByPrefix(const std::string& prefix) const {
    std::vector<rt::Ref<OrbFrame>> found;
    for (const auto& [name, frame] : framesByName)
        if (name.starts_with(prefix)) found.push_back(frame);
    return found;
}

rt::Ref<OrbFramesCollection> OrbFramesCollection::addBorder(const rt::Ref<OrbBasePoint>&) {
    throw rt::Error(rt::Value("To be overriden in subclasses"));
}

// Destroys the frames in the list; one known only to the name index, as after set_framesHash,
// merely loses this reference.
void OrbFramesCollection::destroy() {
    OrbDestroyUtil::destroyArray(&frames);
    border = OrbDestroyUtil::put(border);
    framesByName.clear();
    parent = nullptr;
    type.reset();
}

std::string OrbFramesCollection::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("frames", rt::Convert<decltype(frames)>::toValue(frames)),
                                          LabelValuePair::weak("type", rt::Convert<decltype(type)>::toValue(type))});
}

RT_REFLECT(OrbFramesCollection, "orb.graphics.frames.OrbFramesCollection", rt::Object) {
    r.construct([](rt::Args a) {
        const rt::Value& type = a.value(1);
        return rt::make<OrbFramesCollection>(
            rt::Ref<OrbGraphic>(a.object<OrbGraphic>(0)),
            rt::Convert<std::optional<OrbFrameCollectionType>>::fromValue(type),
            rt::Ref<OrbBasePoint>(a.object<OrbBasePoint>(2)));
    });
    r.field("frames", &OrbFramesCollection::frames);
    r.property("numFrames", &OrbFramesCollection::get_numFrames);
    r.property("framesHash", &OrbFramesCollection::get_framesHash, &OrbFramesCollection::set_framesHash);
    // A second script name for the same index, with the same accessors as `framesHash`.
    r.property("framesByName", &OrbFramesCollection::get_framesHash, &OrbFramesCollection::set_framesHash);
    r.field("parent", &OrbFramesCollection::parent);
    r.field("type", &OrbFramesCollection::type);
    r.field("border", &OrbFramesCollection::border);
    // The defaults stand for the trailing parameters: name, angle, both flips and duration.
    r.method("addAtlasFrame", &OrbFramesCollection::addAtlasFrame, {rt::Value(), 0, false, false, 0.0});
    r.method("addSpriteSheetFrame", &OrbFramesCollection::addSpriteSheetFrame);
    r.method("addEmptyFrame", &OrbFramesCollection::addEmptyFrame);
    r.method("pushFrame", &OrbFramesCollection::pushFrame, {false});
    r.method("checkFrame", &OrbFramesCollection::checkFrame, {rt::Value()});
    r.method("setFrameOffset", &OrbFramesCollection::setFrameOffset);
    r.method("addFrameOffset", &OrbFramesCollection::addFrameOffset);
    r.method("setFrameDuration", &OrbFramesCollection::setFrameDuration);
    r.method("setFramesOffsetByPrefix", &OrbFramesCollection::setFramesOffsetByPrefix, {true});
    r.method("addFramesOffsetByPrefix", &OrbFramesCollection::addFramesOffsetByPrefix, {true});
    // The action is a script function taking the frame.
    r.method("forEachByPrefix",
             [](OrbFramesCollection* self, const std::string& prefix, const rt::Value& action, bool warnIfEmpty,
                const std::optional<std::string>& warningMsg) {
                 // Capturing by reference works because the action is called only during this call
                 // and is not kept.
                 self->forEachByPrefix(
                     prefix, [&](const rt::Ref<OrbFrame>& frame) { rt::callValue(action, rt::Value(frame)); },
                     warnIfEmpty, warningMsg);
             },
             {true, rt::Value()});
    r.method("getByName", &OrbFramesCollection::getByName);
    r.method("exists", &OrbFramesCollection::exists);
    r.method("getByIndex", &OrbFramesCollection::getByIndex);
    r.method("getFrameIndex", &OrbFramesCollection::getFrameIndex);
    r.method("getIndexByName", &OrbFramesCollection::getIndexByName);
    r.method("getAllByPrefix", &OrbFramesCollection::getAllByPrefix);
    r.method("addBorder", &OrbFramesCollection::addBorder);
    r.method("destroy", &OrbFramesCollection::destroy);
    r.method("toString", &OrbFramesCollection::toString);
}
