#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orbanimate/animate/OrbLayer.h"
#include "orbanimate/animate/OrbSymbolMap.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbSymbol;

// The layers of one symbol; position 0 is the front layer.
class OrbTimeline : public rt::Object {
    RT_CLASS(OrbTimeline);

public:
    explicit OrbTimeline(std::vector<rt::Ref<OrbLayer>> layers = {});

    // A timeline record of "Animation.json"; null without a record or a layer list.
    static rt::Ref<OrbTimeline> fromJSON(const rt::Value& record);

    rt::Weak<OrbSymbol> _parent;
    std::vector<rt::Ref<OrbLayer>> layers;

    // Inserts at the index (negative counts from the end, past the end appends).
    rt::Ref<OrbLayer> add(rt::Ref<OrbLayer> layer, int32_t index = 0);
    // Takes the layer (an object, or the first of that name) out; null, reported, when absent.
    rt::Ref<OrbLayer> remove(const rt::Value& layer);
    rt::Ref<OrbLayer> get(int32_t position) const;
    // The first layer of that name.
    rt::Ref<OrbLayer> get(const std::string& name) const;
    // A position (an integer) or a layer name; null finds the first layer without a name.
    rt::Ref<OrbLayer> select(const rt::Value& layer) const;
    std::vector<std::optional<std::string>> getListNames() const;
    int32_t get_length() const { return static_cast<int32_t>(layers.size()); }
    const std::vector<rt::Ref<OrbLayer>>& getList() const { return layers; }
    // The greatest layer length.
    int32_t get_totalFrames() const;
    void hide(const rt::Value& layer);
    void show(const rt::Value& layer);
    void updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary);
    void destroy() override;
};
