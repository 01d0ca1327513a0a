/*
 * Builds elements from their animation records and advances the symbols they show. A record
 * describes either a symbol instance, which gets a set of parameters, or a plain atlas sprite,
 * which has only a bitmap name and a matrix. On a render update the element finds its symbol by
 * name in the dictionary, works out the symbol's frame from the frame it is handed, and passes the
 * update down, so nested symbols are reached level by level. Changes that affect a cached bitmap
 * travel the other way, as dirty flags handed to the parent.
 */
#include "orbanimate/animate/OrbElement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "orbanimate/animate/OrbKeyFrame.h"
#include "orbanimate/animate/OrbSymbol.h"
#include "orbanimate/data/AnimationRecords.h"
#include "orbanimate/geom/OrbMatrix3D.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

using namespace orbanimate::data;

namespace {

SymbolT symbolTypeOf(const std::optional<std::string>& st) {
    if (st == "B" || st == "button") return SymbolT::Button;
    if (st == "MC" || st == "movieclip") return SymbolT::MovieClip;
    // A missing or unknown type counts as a graphic.
    return SymbolT::Graphic;
}

Loop loopOf(const std::optional<std::string>& lp) {
    // Everything from the first capital R on is cut off, because that letter marks reverse play,
    // which `fromJSON` reads separately: "POR" becomes "PO". A missing mode, like an unknown one,
    // loops.
    const std::string mode = lp ? lp->substr(0, lp->find('R')) : "LP";
    if (mode == "PO" || mode == "playonce") return Loop::PlayOnce;
    if (mode == "SF" || mode == "singleframe") return Loop::SingleFrame;
    return Loop::Loop;
}

// A "_bl<mode>_" part of an instance name sets the blend mode; the name keeps what follows it.
void takeBlendMode(SymbolParameters& parameters) {
    // For "arm_bl10_hero" the digits are "10", the blend mode becomes 10 and the instance name
    // becomes "hero"; the text before the marker is dropped with it.
    const size_t found = parameters.instance.find("_bl");
    if (found == std::string::npos) return;
    const size_t start = found + 3;
    const size_t end = parameters.instance.find('_', start);
    const std::string digits = end == std::string::npos ? parameters.instance.substr(0, start)
                                                        : parameters.instance.substr(start, end - start);
    char* stop = nullptr;
    const long mode = std::strtol(digits.c_str(), &stop, 10);
    // When strtol stops where it began, it read no number, and the normal blend mode is used.
    parameters.set_blendMode(stop == digits.c_str() ? SymbolParameters::NORMAL_BLEND : static_cast<int32_t>(mode));
    if (end != std::string::npos) parameters.instance = parameters.instance.substr(end + 1);
}

double coordinate(const rt::Value& point, const char* key) {
    // A point that is not a record reads as 0, so a missing position or transformation point moves
    // nothing.
    const rt::Record* record = point.asRecord();
    return record ? AnimationData::number(record->get(key)) : 0;
}

// The 16 entries of an M3D value: an array in order, or an object ordered by the number after
// each key's first character.
std::vector<double> matrixEntries(const rt::Value& m3d) {
    std::vector<double> entries;
    if (const rt::Array* array = m3d.asArray()) {
        for (const rt::Value& v : array->items) entries.push_back(AnimationData::number(v));
    } else if (const rt::Record* record = m3d.asRecord()) {
        std::vector<std::pair<int32_t, double>> keyed;
        // Dropping the first character leaves the number to sort by: "m03", "m10" and "m00" give
        // 3, 10 and 0 and end up in the order m00, m03, m10, which is row by row.
        for (const auto& [key, value] : record->fields())
            keyed.emplace_back(key.str().empty() ? 0 : AnimationData::integer(rt::Value(key.str().substr(1))),
                               AnimationData::number(value));
        // The sort is stable, so keys with equal numbers stay in the record's order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& entry : keyed) entries.push_back(entry.second);
    }
    return entries;
}

}  // namespace

OrbElement::OrbElement(std::optional<std::string> name, rt::Ref<SymbolParameters> parameters, rt::Ref<OrbMatrix> m)
    : OrbObject(0, 0, 0, 0) {
    // Runs while `symbol` is still null, so setting the first bitmap marks nothing dirty.
    set_bitmap(std::move(name));
    symbol = parameters;
    // The parameters point back to this element, so a set of parameters should belong to one
    // element only; a second one would take the link over.
    if (symbol) symbol->_parent = this;
    // `set_matrix` leaves a missing matrix missing when given null, so a default one has to be
    // made here.
    set_matrix(m ? m : rt::make<OrbMatrix>());
}

rt::Ref<OrbElement> OrbElement::fromJSON(const rt::Value& element) {
    const rt::Value si = Element::get_SI(element);
    rt::Ref<SymbolParameters> parameters;
    rt::Value m3d, bitmapRecord;
    bool sprite = false;
    if (!si.isNull()) {
        parameters = rt::make<SymbolParameters>();
        parameters->instance = SymbolInstance::get_IN(si).value_or("");
        parameters->set_type(symbolTypeOf(SymbolInstance::get_ST(si)));
        // Has to follow the assignment of the instance name, which it reads and shortens.
        takeBlendMode(*parameters);
        const std::optional<std::string> lp = SymbolInstance::get_LP(si);
        parameters->set_loop(loopOf(lp));
        // The reverse flag comes from the same text as the loop mode: "LPR" loops backwards.
        parameters->reverse = lp && lp->find('R') != std::string::npos;
        parameters->set_firstFrame(SymbolInstance::get_FF(si));
        parameters->set_colorEffect(AnimationData::fromColorJson(SymbolInstance::get_C(si)));
        parameters->name = SymbolInstance::get_SN(si);
        const rt::Value trp = SymbolInstance::get_TRP(si);
        parameters->transformationPoint->set(coordinate(trp, "x"), coordinate(trp, "y"));
        parameters->set_filters(AnimationData::fromFilterJson(SymbolInstance::get_F(si)));
        m3d = SymbolInstance::get_M3D(si);
        bitmapRecord = SymbolInstance::get_bitmap(si);
    } else {
        // Without a symbol instance the record is read as an atlas sprite, and the element is left
        // with no parameters.
        sprite = true;
        bitmapRecord = Element::get_ASI(element);
        m3d = AtlasSymbolInstance::get_M3D(bitmapRecord);
    }
    std::vector<double> m = matrixEntries(m3d);
    // A sprite with no matrix gets the 4 by 4 identity, so it is drawn unscaled and unrotated.
    if (sprite && m3d.isNull()) m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Pads a short list with zeros and cuts a long one, so the matrix is built from exactly 16
    // entries.
    m.resize(16, 0);
    const rt::Ref<OrbMatrix> matrix = OrbMatrix3D(m).toMatrix();
    const rt::Value position = Bitmap::get_POS(bitmapRecord);
    // The bitmap's own position is applied on top of the matrix's translation.
    matrix->translate(coordinate(position, "x"), coordinate(position, "y"));
    const std::optional<std::string> name = bitmapRecord.isNull() ? std::nullopt : Bitmap::get_N(bitmapRecord);
    return rt::make<OrbElement>(name, parameters, matrix);
}

std::optional<std::string> OrbElement::set_bitmap(std::optional<std::string> value) {
    // Compared before the new value is stored, so that setting the same bitmap again does not
    // force a cached one to be redrawn.
    if (value != bitmap && symbol && symbol->get_cacheAsBitmap()) symbol->_renderDirty = true;
    bitmap = value;
    return value;
}

rt::Ref<OrbMatrix> OrbElement::set_matrix(rt::Ref<OrbMatrix> value) {
    if (value) {
        matrix = value;
    } else if (matrix) {
        // Null resets the present matrix in place instead of dropping it, so anything else holding
        // that matrix sees the identity too.
        matrix->identity();
    }
    return value;
}

void OrbElement::updateRender(double elapsed, int32_t curFrame, const OrbSymbolMap& dictionary) {
    // Runs before the checks, so plain bitmaps are updated as well.
    update(elapsed);
    if (!symbol || !symbol->name) return;
    // Held: a label callback of the frame may take the symbol out of the dictionary.
    const rt::Ref<OrbSymbol> held(symbolIn(dictionary, *symbol->name));
    if (!held) return;
    OrbSymbol& shown = *held;
    const int32_t length = shown.get_length();
    int32_t frame = rt::wrapAdd(curFrame, symbol->firstFrame);
    // Take 10 frames, a current frame of 8 and a first frame of 5, which add up to 13. Loop shows
    // 3, PlayOnce stops at 9, and SingleFrame ignores the sum and shows 5. A symbol without frames
    // gives 0 in the first two modes.
    switch (symbol->loop) {
    case Loop::Loop: frame = length > 0 ? frame % length : 0; break;
    case Loop::PlayOnce: frame = std::clamp(frame, 0, std::max(length - 1, 0)); break;
    case Loop::SingleFrame: frame = symbol->firstFrame; break;
    }
    // A movie clip does not follow the frame of the timeline it is placed on, whatever its loop
    // mode.
    if (symbol->type == SymbolT::MovieClip) frame = 0;
    symbol->update(frame);
    // Hands the flag up one level, and only to a parent that caches its bitmap; otherwise it stays
    // set on the parameters.
    if (symbol->_renderDirty && _parent && _parent->_cacheAsBitmap) {
        symbol->_renderDirty = false;
        _parent->_renderDirty = true;
    }
    // Continues into the symbol's own content with the frame just worked out, after this element's
    // flags are settled.
    shown.updateRender(elapsed, frame, dictionary);
}

void OrbElement::destroy() {
    OrbObject::destroy();
    _parent = nullptr;
    if (symbol) symbol->destroy();
    set_bitmap(std::nullopt);
    // Resets the matrix to the identity but keeps the object, so `matrix` is still there after
    // destroy.
    set_matrix(nullptr);
}

std::string OrbElement::toString() const {
    return "{matrix: " + rt::Value(matrix).toString() + ", bitmap: " + (bitmap ? *bitmap : std::string("null")) + "}";
}

RT_REFLECT(OrbElement, "orbanimate.animate.OrbElement", OrbObject) {
    r.construct([](rt::Args a) {
        return rt::make<OrbElement>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt,
                                    rt::Ref<SymbolParameters>(a.value(1).as<SymbolParameters>()),
                                    rt::Ref<OrbMatrix>(a.value(2).as<OrbMatrix>()));
    });
    r.staticMethod("fromJSON", &OrbElement::fromJSON);
    r.field("_parent", &OrbElement::_parent);
    r.field("symbol", &OrbElement::symbol);
    // Writes from scripts go through the setters, which keep the dirty flag right and the matrix
    // from becoming null.
    r.property("bitmap", &OrbElement::bitmap, nullptr, &OrbElement::set_bitmap);
    r.property("matrix", &OrbElement::matrix, nullptr, &OrbElement::set_matrix);
    r.field("_matrix", &OrbElement::_matrix);
    r.field("_color", &OrbElement::_color);
    r.field("_scrollF", &OrbElement::_scrollF);
    r.method("destroy", &OrbElement::destroy);
    r.method("toString", &OrbElement::toString);
    r.method("updateRender", [](OrbElement* e, double elapsed, int32_t frame, rt::Value dictionary) {
        e->updateRender(elapsed, frame, symbolMapOf(dictionary));
    });
}
