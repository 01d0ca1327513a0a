/*
 * Keeps the ordered layers of one symbol and resolves a position, a name or null to a layer
 * through `select`, which removal, hiding and showing build on. A layer gets its back link on
 * entering, through the constructor or `add`, and loses it in `remove`. Rendering and destruction
 * are passed to the layers in list order.
 */
#include "orbanimate/animate/OrbTimeline.h"

#include <algorithm>

#include "orbanimate/AtlasLog.h"
#include "orbanimate/animate/OrbSymbol.h"
#include "runtime/Error.h"
#include "orbanimate/data/AnimationRecords.h"

using namespace orbanimate::data;

// The entries must not be null, since each is dereferenced to set its parent; `fromJSON` and the
// script constructor filter their lists beforehand.
OrbTimeline::OrbTimeline(std::vector<rt::Ref<OrbLayer>> list) : layers(std::move(list)) {
    for (const rt::Ref<OrbLayer>& layer : layers) layer->set__parent(this);
}

rt::Ref<OrbTimeline> OrbTimeline::fromJSON(const rt::Value& record) {
    const rt::Ref<rt::Array> list = Timeline::get_L(record);
    if (!list) return nullptr;
    std::vector<rt::Ref<OrbLayer>> layers;
    for (const rt::Value& layer : list->items)
        if (rt::Ref<OrbLayer> made = OrbLayer::fromJSON(layer)) layers.push_back(made);
    return rt::make<OrbTimeline>(std::move(layers));
}

rt::Ref<OrbLayer> OrbTimeline::add(rt::Ref<OrbLayer> layer, int32_t index) {
    if (!layer) layer = rt::make<OrbLayer>();
    layer->set__parent(this);
    const int32_t count = static_cast<int32_t>(layers.size());
    // With 3 layers, -1 becomes 2 and inserts before the last layer, 5 is cut to 3 and appends,
    // and -7 becomes -4 and is raised to 0. The clamp keeps the insertion point inside the list.
    const int32_t position = std::clamp(index < 0 ? count + index : index, 0, count);
    layers.insert(layers.begin() + position, layer);
    return layer;
}

// A layer object must belong to this list, while text or null goes through `select`. Anything
// else, an integer position included, is reported as absent.
rt::Ref<OrbLayer> OrbTimeline::remove(const rt::Value& layer) {
    rt::Ref<OrbLayer> found;
    if (auto* object = layer.as<OrbLayer>()) {
        if (std::find(layers.begin(), layers.end(), rt::Ref<OrbLayer>(object)) != layers.end()) found = object;
    } else if (layer.isString() || layer.isNull()) {
        found = select(layer);
    }
    if (!found) {
        atlasError("There's no layer called \"" + layer.toString() + "\"!");
        return nullptr;
    }
    found->set__parent(nullptr);
    // Both branches took `found` from this list, so the search succeeds; the reference in `found`
    // keeps the layer alive for the caller after the erase.
    layers.erase(std::find(layers.begin(), layers.end(), found));
    return found;
}

// Negative positions do not count from the end here, unlike in `add`: they give null, as do those
// past the end.
rt::Ref<OrbLayer> OrbTimeline::get(int32_t position) const {
    return position >= 0 && position < static_cast<int32_t>(layers.size()) ? layers[static_cast<size_t>(position)]
                                                                           : nullptr;
}

rt::Ref<OrbLayer> OrbTimeline::get(const std::string& name) const {
    for (const rt::Ref<OrbLayer>& layer : layers)
        if (layer->name == name) return layer;
    return nullptr;
}

rt::Ref<OrbLayer> OrbTimeline::select(const rt::Value& layer) const {
    // The kind of value decides: the integer 2 is a position, the text "2" is a name.
    if (layer.isInt()) return get(layer.rawInt());
    if (layer.isNull()) {
        for (const rt::Ref<OrbLayer>& each : layers)
            if (!each->name) return each;
        return nullptr;
    }
    return get(layer.toString());
}

std::vector<std::optional<std::string>> OrbTimeline::getListNames() const {
    std::vector<std::optional<std::string>> names;
    // Unnamed layers keep an empty entry, so the names line up with the layer positions.
    for (const rt::Ref<OrbLayer>& layer : layers) names.push_back(layer->name);
    return names;
}

namespace {

// The name hide and show report: the argument when it is text, else the layer's own name, else
// the argument as text.
std::string messageName(const rt::Value& given, const OrbLayer* layer) {
    if (given.isString() || !layer) return given.toString();
    // Hiding position 0 when that layer is called "Body" and already hidden reports "Body" rather
    // than 0.
    return layer->name.value_or("null");
}

}  // namespace

// Layers of 10, 24 and 8 frames give 24; without layers the total is 0.
int32_t OrbTimeline::get_totalFrames() const {
    int32_t total = 0;
    for (const rt::Ref<OrbLayer>& layer : layers) total = std::max(total, layer->get_length());
    return total;
}

// Asking for the state a layer already has is reported and changes nothing; `show` mirrors this.
void OrbTimeline::hide(const rt::Value& name) {
    const rt::Ref<OrbLayer> layer = select(name);
    if (!layer) return atlasError("There's no layer called \"" + messageName(name, nullptr) + "\"!");
    if (!layer->visible)
        return atlasError("The layer called \"" + messageName(name, layer.get()) + "\" is already hidden!");
    layer->hide();
}

void OrbTimeline::show(const rt::Value& name) {
    const rt::Ref<OrbLayer> layer = select(name);
    if (!layer) return atlasError("There's no layer called \"" + messageName(name, nullptr) + "\"!");
    if (layer->visible) return atlasError("The layer called \"" + messageName(name, layer.get()) + "\" is not hidden!");
    layer->show();
}

void OrbTimeline::updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary) {
    // List order means the layer right before a clipped one, where its clipper sits, is updated
    // first.
    for (const rt::Ref<OrbLayer>& layer : layers) layer->updateRender(elapsed, frame, dictionary);
}

void OrbTimeline::destroy() {
    for (const rt::Ref<OrbLayer>& layer : layers) layer->destroy();
    layers.clear();
}

RT_REFLECT(OrbTimeline, "orbanimate.animate.OrbTimeline", rt::Object) {
    r.construct([](rt::Args a) {
        std::vector<rt::Ref<OrbLayer>> layers;
        if (const rt::Array* given = a.value(0).asArray())
            for (const rt::Value& entry : given->items)
                if (auto* layer = entry.as<OrbLayer>()) layers.emplace_back(layer);
        return rt::make<OrbTimeline>(std::move(layers));
    });
    r.field("_parent", &OrbTimeline::_parent);
    r.field("_layers", &OrbTimeline::layers);
    r.property("length", &OrbTimeline::get_length);
    r.property("totalFrames", &OrbTimeline::get_totalFrames);
    r.staticMethod("fromJSON", &OrbTimeline::fromJSON);
    // add(index, layer): the layer a name (or null) for a new layer, or a layer; given alone,
    // the layer goes to the front.
    r.method("add", [](OrbTimeline* t, rt::Value index, rt::Value layer) {
        // A number in first place marks the two-argument form even when the layer is null: (2,
        // null) makes an unnamed layer at 2, while ("Arm", null) makes a layer "Arm" at the front.
        const bool layerOnly = layer.isNull() && !index.isNumber();
        if (layerOnly) layer = index;
        rt::Ref<OrbLayer> added(layer.as<OrbLayer>());
        if (!added) {
            if (!layer.isNull() && !layer.isString()) throw rt::Error(rt::Value("OrbTimeline.add: not a layer or a name"));
            added = rt::make<OrbLayer>(layer.isNull() ? std::nullopt : std::optional<std::string>(layer.toString()));
        }
        return t->add(added, layerOnly ? 0 : index.toInt());
    });
    // Scripts have one `get` for positions and names, so it goes through `select` instead of
    // either overload.
    r.method("get", [](OrbTimeline* t, rt::Value layer) { return t->select(layer); });
    r.method("getList", [](OrbTimeline* t) { return t->getList(); });
    r.method("getListNames", &OrbTimeline::getListNames);
    r.method("remove", &OrbTimeline::remove);
    r.method("hide", &OrbTimeline::hide);
    r.method("show", &OrbTimeline::show);
    r.method("updateRender", [](OrbTimeline* t, double elapsed, int32_t frame, rt::Value dictionary) {
        t->updateRender(elapsed, frame, symbolMapOf(dictionary));
    });
    r.method("destroy", &OrbTimeline::destroy);
}
