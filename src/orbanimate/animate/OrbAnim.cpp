/*
 * Builds the symbol model of an atlas from its parsed animation record and registers named
 * animations over it. Loading fills the symbol dictionary first and then makes the stage instance,
 * which refers to its symbol by name only, so the dictionary has to be ready before the first
 * frame can be set. The add methods, when they succeed, end in a record in `animsMap` that pairs
 * an instance with a frame rate, and playing by name reads that record back. Some of them also put
 * a new symbol in the dictionary for that instance to show. The reflection table gives scripts the
 * same operations with their default arguments.
 */
#include "orbanimate/animate/OrbAnim.h"

#include "orbanimate/AtlasLog.h"
#include "orbanimate/OrbAnimate.h"
#include "orb/util/OrbStringUtil.h"
#include "orbanimate/data/AnimationRecords.h"
#include "runtime/Path.h"

using namespace orbanimate::data;

namespace {

// A symbol name without its folder part.
std::string withoutFolder(const std::string& name) {
    // Both kinds of slash count, and the last one decides: "ui/menu/Play" gives "Play". A name
    // ending in a slash gives an empty string.
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

AnimationEntry AnimationEntry::of(const rt::Value& record) {
    if (record.isNull()) return {};
    return {rt::Ref<OrbElement>(rt::getField(record, "instance").as<OrbElement>()),
            rt::getField(record, "frameRate").toFloat()};
}

rt::Value AnimationEntry::toRecord() const {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"instance", rt::Value(instance)}, {"frameRate", rt::Value(frameRate)}}));
}

// Without an animation the symbol dictionary stays null, which is why the add methods and the
// lookups test it first.
OrbAnim::OrbAnim(OrbAnimate* parent, const rt::Value& animation) : _parent(parent) {
    if (!animation.isNull()) _loadAtlas(animation);
}

void OrbAnim::_loadAtlas(const rt::Value& animation) {
    // A new map drops the symbols of an earlier load, whereas calling `setSymbols` alone adds to
    // the present ones. `animsMap` is not touched, so named animations outlive a reload and find
    // their symbols by name in the new map.
    symbolDictionary = rt::make<OrbSymbolMap>();
    stageInstance = nullptr;
    if (animation.isNull()) return;
    setSymbols(animation);
    const rt::Value main = AnimAtlas::get_AN(animation);
    const rt::Value stage = Animation::get_STI(main);
    // When the file places no stage instance, one is made that names the main symbol. That name
    // resolves because `setSymbols` has already added the main symbol to the dictionary.
    stageInstance = !stage.isNull()
                        ? OrbElement::fromJSON(stage)
                        : rt::make<OrbElement>(std::nullopt, rt::make<SymbolParameters>(Animation::get_SN(main)));
    // Has to come before the frame is set: `set_curFrame` finds both the symbol and the loop mode
    // through the current instance, and does nothing without a symbol.
    curInstance = stageInstance;
    if (stageInstance->symbol) set_curFrame(stageInstance->symbol->firstFrame);
    // The stage instance's transformation point becomes the origin of the sprite that owns this
    // controller.
    if (_parent && stageInstance->symbol && stageInstance->symbol->transformationPoint) {
        const OrbBasePoint& point = *stageInstance->symbol->transformationPoint;
        _parent->origin->set(point.x, point.y);
    }
    // The file's rate is kept here as well as applied, because `play` falls back to it for an
    // animation stored with rate 0.
    metadata = rt::make<OrbMetaData>(Animation::get_N(main), MetaData::get_FRT(AnimAtlas::get_MD(animation)));
    set_framerate(metadata->frameRate);
}

// Makes the map only when there is none, so that a further record can be merged into the loaded
// symbols. The main symbol is set first and the library symbols after it.
void OrbAnim::setSymbols(const rt::Value& animation) {
    if (!symbolDictionary) symbolDictionary = rt::make<OrbSymbolMap>();
    const rt::Value main = AnimAtlas::get_AN(animation);
    const auto addSymbol = [this](const rt::Value& record) {
        // A record without a symbol name is stored under the text "null".
        const std::string name = SymbolData::get_SN(record).value_or("null");
        // The key keeps the folder path because instances look their symbol up by the full name;
        // the symbol object itself gets the short one. "ui/Play" is thus the key of a symbol named
        // "Play".
        symbolDictionary->set(
            name, rt::Value(rt::make<OrbSymbol>(withoutFolder(name), OrbTimeline::fromJSON(SymbolData::get_TL(record)))));
    };
    addSymbol(main);
    // A file with no symbol list leaves just the main symbol.
    if (const rt::Ref<rt::Array> symbols = SymbolDictionary::get_S(AnimAtlas::get_SD(animation)))
        for (const rt::Value& symbol : symbols->items) addSymbol(symbol);
}

// The symbol may be left out, as `addBySymbolIndices` does, but the instance shows nothing until
// its parameters get a name.
rt::Ref<OrbElement> OrbAnim::makeInstance(std::optional<std::string> symbol, bool looped, double x, double y) {
    auto parameters = rt::make<SymbolParameters>(std::move(symbol), std::nullopt, SymbolT::Graphic,
                                                 looped ? Loop::Loop : Loop::PlayOnce);
    return rt::make<OrbElement>(std::nullopt, parameters, rt::make<OrbMatrix>(1, 0, 0, 1, x, y));
}

bool OrbAnim::startsWith(const std::string& reference, const std::string& pattern) {
    // The trailing backslash is cut off before comparing: "Walk\" matches "Walk" but not
    // "WalkFast", while the pattern "Walk" matches both. An empty pattern matches every name.
    if (!pattern.empty() && pattern.back() == '\\') return reference == pattern.substr(0, pattern.size() - 1);
    return reference.compare(0, pattern.size(), pattern) == 0;
}

OrbSymbol* OrbAnim::symbolNamed(const std::string& name) const {
    return symbolDictionary ? symbolIn(*symbolDictionary, name) : nullptr;
}

// An animation already stored under the name gives way to the new one.
void OrbAnim::putAnimation(const std::string& name, const rt::Ref<OrbElement>& instance, double frameRate) {
    if (!animsMap) animsMap = rt::make<rt::StringMap>();
    animsMap->set(name, AnimationEntry{instance, frameRate}.toRecord());
}

void OrbAnim::addBySymbol(const std::string& name, const std::string& symbolName, double frameRate, bool looped,
                          double x, double y) {
    if (!symbolDictionary) return;
    // The first match in the map's own order wins. The instance is given the full key that was
    // found, not the prefix that was asked for, since later lookups need the exact name.
    for (const auto& entry : symbolDictionary->entries()) {
        if (!startsWith(entry.first, symbolName)) continue;
        putAnimation(name, makeInstance(entry.first, looped, x, y), frameRate);
        return;
    }
    atlasError("No symbol was found with the name " + symbolName + "!");
}

void OrbAnim::addBySymbolIndices(const std::string& name, const std::string& symbolName,
                                 const std::vector<int32_t>& indices, double frameRate, bool looped, double x,
                                 double y) {
    if (!symbolDictionary) return;
    // Here the name has to match exactly; neither the prefix search nor the trailing backslash of
    // `addBySymbol` applies.
    if (!symbolDictionary->exists(symbolName))
        return atlasError(symbolName + " does not exist as a symbol! maybe you misspelled it?");
    rt::Ref<OrbElement> instance = makeInstance(std::nullopt, looped, x, y);
    auto timeline = rt::make<OrbTimeline>();
    const rt::Ref<OrbLayer> layer = timeline->add(rt::make<OrbLayer>(std::string("Layer 1")));
    for (size_t i = 0; i < indices.size(); ++i) {
        // Each index becomes a keyframe one frame long, holding one graphic that begins at that
        // index. Indices {4, 4, 7} make keyframes at 0, 1 and 2 whose elements start at frames 4,
        // 4 and 7, so repeats hold a frame and any order is possible.
        auto keyframe = rt::make<OrbKeyFrame>(static_cast<int32_t>(i), 1);
        auto parameters =
            rt::make<SymbolParameters>(symbolName, std::nullopt, SymbolT::Graphic, instance->symbol->loop);
        parameters->set_firstFrame(indices[i]);
        keyframe->add(rt::make<OrbElement>(std::nullopt, parameters));
        layer->add(keyframe);
    }
    // Instances find their symbol by name, so the built timeline must be a dictionary entry before
    // the instance can play it. Only then is the instance pointed at it.
    symbolDictionary->set(name, rt::Value(rt::make<OrbSymbol>(name, timeline)));
    instance->symbol->name = name;
    putAnimation(name, instance, frameRate);
}

void OrbAnim::addByFrameLabel(const std::string& name, const std::string& label, double frameRate, bool looped,
                              double x, double y) {
    // Adds nothing when the label is not found or the stage instance names no symbol.
    const rt::Ref<OrbKeyFrame> keyframe = getFrameLabel(label);
    if (keyframe && stageInstance && stageInstance->symbol && stageInstance->symbol->name)
        addBySymbolIndices(name, *stageInstance->symbol->name, keyframe->getFrameIndices(), frameRate, looped, x, y);
}

void OrbAnim::addByAnimIndices(const std::string& name, const std::vector<int32_t>& indices, double frameRate) {
    if (!stageInstance || !stageInstance->symbol || !stageInstance->symbol->name) return;
    // Only a stage instance in Loop mode gives a looped animation; PlayOnce and SingleFrame both
    // give one that plays once.
    addBySymbolIndices(name, *stageInstance->symbol->name, indices, frameRate,
                       stageInstance->symbol->loop == Loop::Loop);
}

void OrbAnim::addByCustomTimeline(const std::string& name, const rt::Ref<OrbTimeline>& timeline, double frameRate,
                                  bool looped) {
    if (!symbolDictionary) return;
    // The full name is used for the dictionary key and for the instance, and the short one for the
    // symbol alone, the same split as in `setSymbols`.
    symbolDictionary->set(name, rt::Value(rt::make<OrbSymbol>(withoutFolder(name), timeline)));
    putAnimation(name, makeInstance(name, looped, 0, 0), frameRate);
}

OrbSymbol* OrbAnim::getByInstance(const std::string& instance, int32_t frame, const rt::Value& layer) {
    if (frame < 0) frame = get_curFrame();
    if (const OrbSymbol* symbol = get_curSymbol()) {
        std::vector<rt::Ref<OrbLayer>> layers = symbol->timeline->getList();
        // A given layer narrows the search to that one. The null test in the loop covers a layer
        // that was not found, and the search then ends in the error message.
        if (!layer.isNull()) layers = {symbol->timeline->select(layer)};
        for (const rt::Ref<OrbLayer>& each : layers) {
            const rt::Ref<OrbKeyFrame> keyframe = each ? each->get(frame) : nullptr;
            if (!keyframe) continue;
            for (const rt::Ref<OrbElement>& element : keyframe->getList()) {
                const SymbolParameters* parameters = element->symbol.get();
                // Plain bitmaps have no parameters, and unnamed instances are passed over, so
                // searching for an empty name finds nothing.
                if (!parameters || parameters->instance.empty() || parameters->instance != instance) continue;
                // The first match settles the result, even when it names no symbol or one absent
                // from the dictionary; null is then returned without the message.
                return parameters->name ? symbolNamed(*parameters->name) : nullptr;
            }
        }
    }
    atlasError("This instance doesn't exist! Have you checked if the layer exists or the instance isn't misspelled?");
    return nullptr;
}

std::string OrbAnim::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("symbolDictionary", rt::Value(symbolDictionary)),
                                          LabelValuePair::weak("framerate", framerate)});
}

rt::Value OrbAnim::getByName(const std::string& name) const { return animsMap ? animsMap->get(name) : rt::Value(); }

void OrbAnim::destroy() {
    isPlaying = false;
    // The frame can be reset only while the current instance and the dictionary are still there,
    // so this comes before both are dropped.
    set_curFrame(0);
    // A rate of 0 makes the delay infinite, which keeps `step` from advancing.
    set_framerate(0);
    _tick = 0;
    buttonMap = nullptr;
    animsMap = nullptr;
    // The current instance is often the stage instance itself, in which case destroy runs on it
    // twice; `OrbElement::destroy` has to go on accepting a second call.
    if (curInstance) curInstance->destroy();
    curInstance = nullptr;
    if (stageInstance) stageInstance->destroy();
    stageInstance = nullptr;
    if (metadata) metadata->destroy();
    metadata = nullptr;
    _parent = nullptr;
    // Scripts can put values of their own in the map, so each entry is checked to be a symbol
    // before it is destroyed.
    if (symbolDictionary)
        for (const auto& entry : symbolDictionary->entries())
            if (auto* symbol = entry.second.as<OrbSymbol>()) symbol->destroy();
    symbolDictionary = nullptr;
}

// A list of frame indices a script gives (anything but an array is no frame).
static std::vector<int32_t> indicesOf(const rt::Value& value) {
    std::vector<int32_t> indices;
    if (const rt::Array* list = value.asArray())
        for (const rt::Value& index : list->items) indices.push_back(index.toInt());
    return indices;
}

// The default arguments repeat those declared in the header and have to be changed together with
// them, or scripts and C++ callers would get different behaviour.
RT_REFLECT(OrbAnim, "orbanimate.animate.OrbAnim", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbAnim>(a.value(0).as<OrbAnimate>(), a.value(1)); });
    r.property("length", &OrbAnim::get_length);
    r.field("stageInstance", &OrbAnim::stageInstance);
    r.field("curInstance", &OrbAnim::curInstance);
    r.field("metadata", &OrbAnim::metadata);
    r.property("curSymbol", &OrbAnim::get_curSymbol);
    r.property("finished", &OrbAnim::get_finished);
    r.property("reversed", &OrbAnim::get_reversed, &OrbAnim::set_reversed);
    r.field("symbolDictionary", &OrbAnim::symbolDictionary);
    r.field("swfRender", &OrbAnim::swfRender);
    r.field("buttonMap", &OrbAnim::buttonMap);
    r.field("isPlaying", &OrbAnim::isPlaying);
    r.field("onComplete", &OrbAnim::onComplete);
    r.field("onFrame", &OrbAnim::onFrame);
    // Reads take the field directly, but writes go through the setter so that `frameDelay` follows
    // the rate.
    r.property("framerate", &OrbAnim::framerate, nullptr, &OrbAnim::set_framerate);
    r.field("frameDelay", &OrbAnim::frameDelay);
    r.property("curFrame", &OrbAnim::get_curFrame, &OrbAnim::set_curFrame);
    r.field("animsMap", &OrbAnim::animsMap);
    r.property("loopType", &OrbAnim::get_loopType, &OrbAnim::set_loopType);
    r.field("timeScale", &OrbAnim::timeScale);
    r.property("symbolType", &OrbAnim::get_symbolType, &OrbAnim::set_symbolType);
    r.field("_parent", &OrbAnim::_parent);
    r.field("_tick", &OrbAnim::_tick);
    r.method("_loadAtlas", &OrbAnim::_loadAtlas);
    r.method("setSymbols", &OrbAnim::setSymbols);
    r.method("play", &OrbAnim::play, {"", false, false, 0});
    r.method("playElement", &OrbAnim::playElement, {rt::Value(), false, false, 0});
    r.method("pause", &OrbAnim::pause);
    r.method("resume", &OrbAnim::resume);
    r.method("stop", &OrbAnim::stop);
    r.method("finish", &OrbAnim::finish);
    r.method("update", &OrbAnim::update);
    r.method("addBySymbol", &OrbAnim::addBySymbol, {rt::Value(), rt::Value(), 0.0, true, 0.0, 0.0});
    // The lambda turns the script's array into the integer vector the method takes.
    r.method("addBySymbolIndices",
             [](OrbAnim* a, std::string name, std::string symbol, rt::Value indices, double frameRate, bool looped,
                double x, double y) { a->addBySymbolIndices(name, symbol, indicesOf(indices), frameRate, looped, x, y); },
             {rt::Value(), rt::Value(), rt::Value(), 0.0, true, 0.0, 0.0});
    r.method("addByFrameLabel", &OrbAnim::addByFrameLabel, {rt::Value(), rt::Value(), 0.0, true, 0.0, 0.0});
    r.method("addByAnimIndices",
             [](OrbAnim* a, std::string name, rt::Value indices, double frameRate) {
                 a->addByAnimIndices(name, indicesOf(indices), frameRate);
             },
             {rt::Value(), rt::Value(), 0.0});
    r.method("addByCustomTimeline", &OrbAnim::addByCustomTimeline, {rt::Value(), rt::Value(), 0.0, true});
    r.method("getByName", &OrbAnim::getByName);
    r.method("getByInstance", &OrbAnim::getByInstance, {rt::Value(), -1, rt::Value()});
    r.sharedMethod("startsWith", &OrbAnim::startsWith);
    r.method("getFrameLabel", &OrbAnim::getFrameLabel, {rt::Value(), rt::Value()});
    r.method("getFrameLabels", &OrbAnim::getFrameLabels, {rt::Value()});
    r.method("goToFrameLabel", &OrbAnim::goToFrameLabel, {rt::Value(), rt::Value()});
    r.method("getNextToFrameLabel", &OrbAnim::getNextToFrameLabel);
    r.method("addCallbackTo", &OrbAnim::addCallbackTo);
    r.method("removeCallbackFrom", &OrbAnim::removeCallbackFrom);
    r.method("removeAllCallbacksFrom", &OrbAnim::removeAllCallbacksFrom);
    r.method("getCallbackFrom", &OrbAnim::getCallbackFrom);
    r.method("toString", &OrbAnim::toString);
    r.method("destroy", &OrbAnim::destroy);
}
