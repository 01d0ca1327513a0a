#pragma once

// The structure records of "Animation.json": views over the parsed objects, each field read
// under its short key or its long key.

#include "orbanimate/data/RecordField.h"

namespace orbanimate::data {

using AD = AnimationData;

struct SymbolData {
    ATLAS_FIELD(SN, AD::text, "SN", "SYMBOL_name")
    ATLAS_FIELD(TL, asIs, "TL", "TIMELINE")
};

struct Animation : SymbolData {
    ATLAS_FIELD(N, AD::text, "N", "name")
    ATLAS_FIELD(STI, asIs, "STI", "StageInstance")
};

struct MetaData {
    ATLAS_FIELD(FRT, AD::number, "FRT", "framerate")
};

struct SymbolDictionary {
    ATLAS_FIELD(S, AD::array, "S", "Symbols")
};

struct AnimAtlas {
    ATLAS_FIELD(AN, asIs, "AN", "ANIMATION")
    ATLAS_FIELD(MD, asIs, "MD", "metadata")
    ATLAS_FIELD(SD, asIs, "SD", "SYMBOL_DICTIONARY")
};

struct Timeline {
    ATLAS_FIELD(L, AD::array, "L", "LAYERS")
};

struct Layers {
    ATLAS_FIELD(LN, AD::text, "LN", "Layer_name")
    ATLAS_FIELD(LT, AD::text, "LT", "Layer_type")
    ATLAS_FIELD(Clpb, AD::text, "Clpb", "Clipped_by")
    ATLAS_FIELD(FR, AD::array, "FR", "Frames")
};

struct Frame {
    ATLAS_FIELD(N, AD::text, "N", "name")
    ATLAS_FIELD(I, AD::integer, "I", "index")
    ATLAS_FIELD(DU, AD::integer, "DU", "duration")
    ATLAS_FIELD(E, AD::array, "E", "elements")
    ATLAS_FIELD(C, asIs, "C", "color")
    ATLAS_FIELD(F, asIs, "F", "filters")
};

struct StageInstance {
    ATLAS_FIELD(SI, asIs, "SI", "SYMBOL_Instance")
};

struct Element : StageInstance {
    ATLAS_FIELD(ASI, asIs, "ASI", "ATLAS_SPRITE_instance")
};

struct SymbolInstance {
    ATLAS_FIELD(SN, AD::text, "SN", "SYMBOL_name")
    ATLAS_FIELD(IN, AD::text, "IN", "Instance_Name")
    ATLAS_FIELD(ST, AD::text, "ST", "symbolType")
    ATLAS_FIELD(bitmap, asIs, "BM", "bitmap")
    ATLAS_FIELD(FF, AD::integer, "FF", "firstFrame")
    ATLAS_FIELD(LP, AD::text, "LP", "loop")
    ATLAS_FIELD(TRP, asIs, "TRP", "transformationPoint")
    ATLAS_FIELD(M3D, asIs, "M3D", "Matrix3D")
    ATLAS_FIELD(C, asIs, "C", "color")
    ATLAS_FIELD(F, asIs, "F", "filters")
};

struct Bitmap {
    ATLAS_FIELD(N, AD::text, "N", "name")
    ATLAS_FIELD(POS, asIs, "POS", "Position")
};

struct AtlasSymbolInstance : Bitmap {
    ATLAS_FIELD(M3D, asIs, "M3D", "Matrix3D")
};

}  // namespace orbanimate::data
