/*
 * Describes which fields each kind of JSON object has and how each is converted when read. The
 * structs hold no data of their own: their accessors are static and take the parsed record as an
 * argument, so the caller chooses the view that fits the object at hand. Reads and the few setters
 * both go through `AnimationData`, which fixes what an absent field gives.
 */
#pragma once

// The structure records of "Animation.json": views over the parsed objects, each field read
// under its short key or its long key.

#include "orbanimate/data/RecordField.h"

namespace orbanimate::data {

using AD = AnimationData;

struct SymbolData : rt::Object {
    RT_CLASS(SymbolData);

public:
    // Arguments in order: accessor name, conversion, short key, long key. Fields read with `asIs`
    // stay raw values, mostly nested records to be read through another struct here.
    ATLAS_FIELD(SN, AD::text, "SN", "SYMBOL_name")
    ATLAS_FIELD(TL, asIs, "TL", "TIMELINE")
};

// Inherits the name and timeline accessors, so the main animation can be read like a symbol of the
// dictionary.
struct Animation : SymbolData {
    RT_CLASS(Animation);

public:
    ATLAS_FIELD(N, AD::text, "N", "name")
    ATLAS_FIELD(STI, asIs, "STI", "StageInstance")
};

struct MetaData : rt::Object {
    RT_CLASS(MetaData);

public:
    // An absent frame rate reads as 0, so a caller that divides by it needs its own check.
    ATLAS_FIELD(FRT, AD::number, "FRT", "framerate")
};

struct SymbolDictionary : rt::Object {
    RT_CLASS(SymbolDictionary);

public:
    ATLAS_FIELD(S, AD::array, "S", "Symbols")
};

struct AnimAtlas : rt::Object {
    RT_CLASS(AnimAtlas);

public:
    ATLAS_FIELD(AN, asIs, "AN", "ANIMATION")
    ATLAS_FIELD(MD, asIs, "MD", "metadata")
    ATLAS_FIELD(SD, asIs, "SD", "SYMBOL_DICTIONARY")
};

struct Timeline : rt::Object {
    RT_CLASS(Timeline);

public:
    ATLAS_FIELD(L, AD::array, "L", "LAYERS")
    static rt::Ref<rt::Array> set_L(const rt::Value& record, const rt::Value& layers) {
        // The value is stored before the conversion: something other than an array is still
        // written, but null is returned. Passing null stores nothing and returns the present
        // layers.
        return AD::array(AD::setFieldBool(record, {"L", "LAYERS"}, layers));
    }
};

struct Layers : rt::Object {
    RT_CLASS(Layers);

public:
    ATLAS_FIELD(LN, AD::text, "LN", "Layer_name")
    ATLAS_FIELD(LT, AD::text, "LT", "Layer_type")
    ATLAS_FIELD(Clpb, AD::text, "Clpb", "Clipped_by")
    ATLAS_FIELD(FR, AD::array, "FR", "Frames")
    static rt::Ref<rt::Array> set_FR(const rt::Value& record, const rt::Value& frames) {
        // Follows the same rules as `Timeline::set_L`.
        return AD::array(AD::setFieldBool(record, {"FR", "Frames"}, frames));
    }
};

// Absent index and duration both read as 0, while an absent element list reads as null.
struct Frame : rt::Object {
    RT_CLASS(Frame);

public:
    ATLAS_FIELD(N, AD::text, "N", "name")
    ATLAS_FIELD(I, AD::integer, "I", "index")
    ATLAS_FIELD(DU, AD::integer, "DU", "duration")
    ATLAS_FIELD(E, AD::array, "E", "elements")
    ATLAS_FIELD(C, asIs, "C", "color")
    static rt::Value set_C(const rt::Value& record, const rt::Value& color) {
        // Writes under "C" even if the record came with "color"; later reads find "C" first, so
        // the new value wins.
        return AD::setFieldBool(record, {"C", "color"}, color);
    }
    ATLAS_FIELD(F, asIs, "F", "filters")
};

struct StageInstance : rt::Object {
    RT_CLASS(StageInstance);

public:
    ATLAS_FIELD(SI, asIs, "SI", "SYMBOL_Instance")
};

// Adds the atlas sprite to the inherited symbol instance; the field that is present tells which of
// the two an element is.
struct Element : StageInstance {
    RT_CLASS(Element);

public:
    ATLAS_FIELD(ASI, asIs, "ASI", "ATLAS_SPRITE_instance")
};

// The texts for type and loop mode are handed out unparsed; turning them into `SymbolT` and `Loop`
// is left to the reader.
struct SymbolInstance : rt::Object {
    RT_CLASS(SymbolInstance);

public:
    ATLAS_FIELD(SN, AD::text, "SN", "SYMBOL_name")
    ATLAS_FIELD(IN, AD::text, "IN", "Instance_Name")
    ATLAS_FIELD(ST, AD::text, "ST", "symbolType")
    ATLAS_FIELD(bitmap, asIs, "BM", "bitmap")
    ATLAS_FIELD(FF, AD::integer, "FF", "firstFrame")
    ATLAS_FIELD(LP, AD::text, "LP", "loop")
    ATLAS_FIELD(TRP, asIs, "TRP", "transformationPoint")
    ATLAS_FIELD(M3D, asIs, "M3D", "Matrix3D")
    ATLAS_FIELD(C, asIs, "C", "color")
    static rt::Value set_C(const rt::Value& record, const rt::Value& color) {
        return AD::setFieldBool(record, {"C", "color"}, color);
    }
    ATLAS_FIELD(F, asIs, "F", "filters")
};

struct Bitmap : rt::Object {
    RT_CLASS(Bitmap);

public:
    ATLAS_FIELD(N, AD::text, "N", "name")
    ATLAS_FIELD(POS, asIs, "POS", "Position")
};

// Takes name and position from `Bitmap` and adds a matrix.
struct AtlasSymbolInstance : Bitmap {
    RT_CLASS(AtlasSymbolInstance);

public:
    ATLAS_FIELD(M3D, asIs, "M3D", "Matrix3D")
};

}  // namespace orbanimate::data
