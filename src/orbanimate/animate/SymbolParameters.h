#pragma once

#include <optional>
#include <string>

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbMatrix.h"
#include "orbanimate/data/AtlasEnums.h"
#include "orbanimate/IFilterable.h"
#include "orbanimate/data/ColorEffect.h"
#include "platform/geom/ColorTransformObject.h"
#include "orbanimate/effects/OrbColorEffect.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbElement;

// The settings of one symbol instance: the symbol shown, how its frames follow the parent
// timeline, and how it is drawn. The symbol type decides which settings take effect. A filtered,
// blended or cached instance is rendered into a cached bitmap.
class SymbolParameters : public rt::Object, public IFilterable {
    RT_CLASS(SymbolParameters);

public:
    static constexpr int32_t NORMAL_BLEND = 10;

    explicit SymbolParameters(std::optional<std::string> name = std::nullopt, std::optional<std::string> instance = {},
                              SymbolT type = SymbolT::Graphic, Loop loop = Loop::Loop);

    rt::Weak<OrbElement> _parent;
    std::string instance;
    SymbolT type = SymbolT::Graphic;
    Loop loop = Loop::Loop;
    bool reverse = false;
    int32_t firstFrame = 0;
    // The frame last handed to `update`.
    int32_t _curFrame = 0;
    // The instanced symbol's key in the symbol dictionary.
    std::optional<std::string> name;
    rt::Ref<OrbColorEffect> colorEffect;
    int32_t blendMode = NORMAL_BLEND;
    bool _cacheAsBitmap = false;
    // A cached rendering of the instance is out of date.
    bool _renderDirty = false;
    rt::Ref<OrbBasePoint> transformationPoint;
    rt::Ref<rt::Array> filters;
    rt::Ref<OrbMatrix> cacheAsBitmapMatrix = rt::make<OrbMatrix>();
    // A filter of the list needs the second work bitmap.
    bool _needSecondBmp = false;

    // The platform's blend mode of a blend-mode number of the file (10 is normal).
    static platform::BlendMode platformBlend(int32_t mode);

    SymbolT set_type(SymbolT value);
    Loop set_loop(Loop value);
    int32_t set_firstFrame(int32_t value);
    void set_colorEffect(const ColorEffect& value);
    // A script's value: a ColorEffect value, or a runtime effect (anything else stores null).
    rt::Ref<OrbColorEffect> set_colorEffect(const rt::Value& value);
    rt::Ref<rt::Array> set_filters(rt::Ref<rt::Array> value);
    int32_t set_blendMode(int32_t value);
    bool set_cacheAsBitmap(bool value);
    bool get_cacheAsBitmap() const;
    // A colour-transform slot kept for scripts; its reader always gives null.
    rt::Ref<platform::ColorTransformObject> _colorEffect;
    rt::Ref<platform::ColorTransformObject> get__colorEffect() const { return nullptr; }
    // Marks the instance dirty when the frame it shows changed; refreshes a changed colour effect.
    void update(int32_t frame);
    void updateBitmaps(const platform::Rectangle& rect) override;
    // Back to an unnamed graphic.
    void reset();
    void destroy() override;
};
