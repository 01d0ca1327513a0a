/*
 * Holds how one symbol instance plays and draws, and tracks when its cached bitmap has to be
 * rendered again. Setters mark `_renderDirty` for changes that affect the image, `update` adds
 * marks for a new frame or a changed filter, and `updateBitmaps` sizes the bitmaps. The type
 * governs the rest: a graphic refuses filters, blend modes and caching, yet it alone accepts a
 * loop mode and a first frame, so the type has to be set first.
 */
#include "orbanimate/animate/SymbolParameters.h"

#include <iterator>

#include "orb/util/OrbDestroyUtil.h"
#include "orbanimate/animate/OrbElement.h"
#include "orbanimate/data/AnimationData.h"
#include "platform/filters/BitmapFilter.h"

namespace {

// Whether a filter of the list needs the image as it was before it.
bool preservesObject(const rt::Array* filters) {
    // A null list counts as empty, and entries that are not filters are ignored.
    if (filters)
        for (const rt::Value& entry : filters->items)
            if (const auto* filter = entry.as<platform::BitmapFilter>(); filter && filter->preserveObject) return true;
    return false;
}

}  // namespace

SymbolParameters::SymbolParameters(std::optional<std::string> name, std::optional<std::string> instance, SymbolT type,
                                   Loop loop)
    : instance(instance.value_or("")), name(std::move(name)) {
    // The type goes first because `set_type` resets the loop and `set_loop` reads the type. For a
    // graphic with `SingleFrame`, the reverse order would end with `Loop`.
    set_type(type);
    set_loop(loop);
    transformationPoint = rt::make<OrbBasePoint>(0, 0);
}

SymbolT SymbolParameters::set_type(SymbolT value) {
    // Stored before the calls below, since `set_loop` and `set_blendMode` both decide by the new
    // type.
    type = value;
    // Brings the loop in line with the new type: a button ends up with `SingleFrame`, the other
    // two with `Loop`.
    set_loop(Loop::Loop);
    if (value == SymbolT::Graphic) {
        set_blendMode(NORMAL_BLEND);
        // A graphic draws without a cached bitmap.
        _filterFrame = OrbDestroyUtil::destroy(_filterFrame);
    }
    return value;
}

// The return value is the one asked for, not always the one stored: `Loop` on a button stores
// `SingleFrame` but returns `Loop`.
Loop SymbolParameters::set_loop(Loop value) {
    switch (type) {
    case SymbolT::MovieClip: loop = Loop::Loop; break;
    case SymbolT::Button: loop = Loop::SingleFrame; break;
    case SymbolT::Graphic: loop = value; break;
    }
    return value;
}

// Only a graphic takes a first frame; on other types the call leaves the field alone and still
// returns the value.
int32_t SymbolParameters::set_firstFrame(int32_t value) {
    if (type == SymbolT::Graphic && value != firstFrame) {
        firstFrame = value;
        _renderDirty = true;
    }
    return value;
}

void SymbolParameters::set_colorEffect(const ColorEffect& value) {
    // The effect only calls for a new render when the instance is drawn through a bitmap.
    if (get_cacheAsBitmap()) _renderDirty = true;
    colorEffect = AnimationData::parseColorEffect(value);
}

rt::Ref<OrbColorEffect> SymbolParameters::set_colorEffect(const rt::Value& value) {
    if (get_cacheAsBitmap()) _renderDirty = true;
    return colorEffect = AnimationData::colorEffectOf(value);
}

rt::Ref<rt::Array> SymbolParameters::set_filters(rt::Ref<rt::Array> value) {
    if (type == SymbolT::Graphic) return nullptr;
    // Setting the same list again does nothing. Changes inside its filters are picked up by
    // `update` through their own dirty flags.
    if (value == filters) return value;
    // Cleared first so that a list without preserving filters, or an empty one, does not inherit
    // the previous list's request.
    _needSecondBmp = false;
    if (value && value->length() > 0) {
        _renderDirty = true;
        _needSecondBmp = preservesObject(value.get());
    } else if (_cacheAsBitmap) {
        _renderDirty = true;
    } else if (_filterFrame) {
        releaseFrame();
    }
    filters = value;
    return value;
}

int32_t SymbolParameters::set_blendMode(int32_t value) {
    if (type == SymbolT::Graphic) return blendMode = NORMAL_BLEND;
    if (value != blendMode) {
        blendMode = value;
        // Only a change to a mode other than normal asks for a render.
        if (value != NORMAL_BLEND) _renderDirty = true;
    }
    return value;
}

bool SymbolParameters::set_cacheAsBitmap(bool value) {
    if (type == SymbolT::Graphic) return false;
    if (value) _renderDirty = true;
    return _cacheAsBitmap = value;
}

// Filters or a special blend mode force caching: with `_cacheAsBitmap` false and one filter set,
// this returns true. A graphic gives false whatever is stored in those fields.
bool SymbolParameters::get_cacheAsBitmap() const {
    if (type == SymbolT::Graphic) return false;
    if ((filters && filters->length() > 0) || blendMode != NORMAL_BLEND) return true;
    return _cacheAsBitmap;
}

void SymbolParameters::update(int32_t frame) {
    if (frame != _curFrame) {
        _renderDirty = true;
        _curFrame = frame;
    }
    // The effect is processed only when it is marked dirty, so an unchanged one costs nothing per
    // frame.
    if (colorEffect && colorEffect->renderDirty) colorEffect->process();
    // Once a render is due there is no need to look at the filters; otherwise one dirty filter is
    // enough to request it.
    if (filters && !_renderDirty)
        for (const rt::Value& entry : filters->items)
            if (const auto* filter = entry.as<platform::BitmapFilter>(); filter && filter->renderDirty)
                _renderDirty = true;
}

// The second bitmap stays while a filter of the list preserves the image, not only on the render
// after the list was set, so a filter that reads the preserved image always has one.
void SymbolParameters::updateBitmaps(const platform::Rectangle& rect) {
    sizeBitmaps(rect, _needSecondBmp || preservesObject(filters.get()));
    _needSecondBmp = false;
}

// The file numbers the modes as the platform does; anything out of range draws normally.
platform::BlendMode SymbolParameters::platformBlend(int32_t mode) {
    // The range is checked before the cast, so the result is a value within the enumeration. The
    // bound relies on `SUBTRACT` having the highest number.
    return mode >= 0 && mode <= int32_t(platform::BlendMode::SUBTRACT) ? platform::BlendMode(mode)
                                                                       : platform::BlendMode::NORMAL;
}

void SymbolParameters::reset() {
    name.reset();
    // Becoming a graphic drops the blend mode and the cached frame, and must come before
    // `set_firstFrame(0)`, which other types ignore.
    set_type(SymbolT::Graphic);
    set_loop(Loop::Loop);
    instance.clear();
    set_firstFrame(0);
    // `destroy` lets go of the point, so it can be null here.
    if (transformationPoint) transformationPoint->set(0, 0);
    colorEffect = nullptr;
}

void SymbolParameters::destroy() {
    instance.clear();
    reverse = false;
    name.reset();
    colorEffect = nullptr;
    transformationPoint = nullptr;
    _parent = nullptr;
    releaseCache();
}

RT_REFLECT(SymbolParameters, "orbanimate.animate.SymbolParameters", rt::Object) {
    // Null or missing arguments take the constructor's defaults.
    r.construct([](rt::Args a) {
        return rt::make<SymbolParameters>(
            a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt,
            a.has(1) ? std::optional<std::string>(a.str(1)) : std::nullopt,
            a.has(2) ? rt::Convert<SymbolT>::fromValue(a.value(2)) : SymbolT::Graphic,
            a.has(3) ? rt::Convert<Loop>::fromValue(a.value(3)) : Loop::Loop);
    });
    r.field("_filterCamera", &SymbolParameters::_filterCamera);
    r.field("_parent", &SymbolParameters::_parent);
    r.field("_filterFrame", &SymbolParameters::_filterFrame);
    r.field("_bmp1", &SymbolParameters::_bmp1);
    r.field("_bmp2", &SymbolParameters::_bmp2);
    r.field("_filterMatrix", &SymbolParameters::_filterMatrix);
    r.field("instance", &SymbolParameters::instance);
    r.property("type", &SymbolParameters::type, nullptr, &SymbolParameters::set_type);
    r.property("loop", &SymbolParameters::loop, nullptr, &SymbolParameters::set_loop);
    r.field("reverse", &SymbolParameters::reverse);
    r.property("firstFrame", &SymbolParameters::firstFrame, nullptr, &SymbolParameters::set_firstFrame);
    r.field("_curFrame", &SymbolParameters::_curFrame);
    r.field("name", &SymbolParameters::name);
    // The setter is overloaded, so a lambda picks the version that takes a script value.
    r.property("colorEffect", &SymbolParameters::colorEffect, nullptr,
               [](SymbolParameters* p, rt::Value v) { return p->set_colorEffect(v); });
    r.property("blendMode", &SymbolParameters::blendMode, nullptr, &SymbolParameters::set_blendMode);
    r.property("cacheAsBitmap", &SymbolParameters::get_cacheAsBitmap, &SymbolParameters::set_cacheAsBitmap);
    // This is the stored flag alone, whereas `cacheAsBitmap` above also counts filters and blend
    // mode.
    r.field("_cacheAsBitmap", &SymbolParameters::_cacheAsBitmap);
    r.field("_renderDirty", &SymbolParameters::_renderDirty);
    r.property("_colorEffect", &SymbolParameters::_colorEffect, &SymbolParameters::get__colorEffect, nullptr);
    r.field("transformationPoint", &SymbolParameters::transformationPoint);
    r.property("filters", &SymbolParameters::filters, nullptr, &SymbolParameters::set_filters);
    r.field("cacheAsBitmapMatrix", &SymbolParameters::cacheAsBitmapMatrix);
    r.field("_needSecondBmp", &SymbolParameters::_needSecondBmp);
    r.method("updateBitmaps", [](SymbolParameters* p, const rt::Value& rect) {
        p->updateBitmaps(rt::deref(rect.as<platform::RectangleObject>()));
    });
    r.method("reset", &SymbolParameters::reset);
    r.method("update", &SymbolParameters::update);
    r.method("destroy", &SymbolParameters::destroy);
}
