/*
 * Gives typed read access to colour-effect and filter records through static getters. The structs
 * hold no data: the caller passes the record value to a getter, which looks up the field and
 * converts it to text, a number, an integer, a boolean or an array. Since a getter takes any
 * record, fields that several filters share can be read with the getter of another struct.
 */
#pragma once

// The colour-effect and filter records of "Animation.json" (the data, not the runtime filters).

#include "orbanimate/data/RecordField.h"

namespace orbanimate::data {

struct ColorEffects : rt::Object {
    RT_CLASS(ColorEffects);

public:
    // Long keys are looked up as spelled here, and their capitals vary: "AlphaOffset" and
    // "RedMultiplier" beside "redOffset" and "greenMultiplier". Making them uniform would change
    // which key is asked for.
    ATLAS_FIELD(M, AnimationData::text, "M", "mode")
    ATLAS_FIELD(TC, AnimationData::text, "TC", "tintColor")
    ATLAS_FIELD(TM, AnimationData::number, "TM", "tintMultiplier")
    ATLAS_FIELD(AM, AnimationData::number, "AM", "alphaMultiplier")
    ATLAS_FIELD(AO, AnimationData::integer, "AO", "AlphaOffset")
    ATLAS_FIELD(RM, AnimationData::number, "RM", "RedMultiplier")
    ATLAS_FIELD(RO, AnimationData::integer, "RO", "redOffset")
    ATLAS_FIELD(GM, AnimationData::number, "GM", "greenMultiplier")
    ATLAS_FIELD(GO, AnimationData::integer, "GO", "greenOffset")
    ATLAS_FIELD(BM, AnimationData::number, "BM", "blueMultiplier")
    ATLAS_FIELD(BO, AnimationData::integer, "BO", "blueOffset")
    ATLAS_FIELD(BRT, AnimationData::number, "BRT", "Brightness")
};

// The filter record: one member record per key (read by kind in AnimationData); its own two
// fields read only the keys listed.
struct Filters : rt::Object {
    RT_CLASS(Filters);

public:
    // Handed on unconverted, because the value is a record itself, to be read with the getters of
    // AdjustColorFilter. GF below is written by hand since it has one key and ATLAS_FIELD takes
    // two.
    ATLAS_FIELD(ACF, asIs, "ACF", "AdjustColorFilter")
    static rt::Value get_GF(const rt::Value& record) { return AnimationData::setFieldBool(record, {"GF"}); }
};

struct BlurFilter : rt::Object {
    RT_CLASS(BlurFilter);

public:
    ATLAS_FIELD(BLX, AnimationData::number, "BLX", "blurX")
    ATLAS_FIELD(BLY, AnimationData::number, "BLY", "blurY")
    ATLAS_FIELD(Q, AnimationData::integer, "Q", "quality")
};

struct GlowFilter : rt::Object {
    RT_CLASS(GlowFilter);

public:
    // Colours come back as text, with the opacity in a separate number, so a caller has to parse
    // the colour and combine the two itself.
    ATLAS_FIELD(C, AnimationData::text, "C", "color")
    ATLAS_FIELD(A, AnimationData::number, "A", "alpha")
    ATLAS_FIELD(STR, AnimationData::number, "STR", "strength")
    ATLAS_FIELD(KK, AnimationData::boolean, "KK", "knockout")
    ATLAS_FIELD(IN, AnimationData::boolean, "IN", "inner")
};

struct BevelFilter : rt::Object {
    RT_CLASS(BevelFilter);

public:
    // STR, KK, AL, DST and TP have the same keys and conversions in GradientFilter; a change to
    // one of them belongs in both structs.
    ATLAS_FIELD(SC, AnimationData::text, "SC", "shadowColor")
    ATLAS_FIELD(SA, AnimationData::number, "SA", "shadowAlpha")
    ATLAS_FIELD(HC, AnimationData::text, "HC", "highlightColor")
    ATLAS_FIELD(HA, AnimationData::number, "HA", "highlightAlpha")
    ATLAS_FIELD(STR, AnimationData::number, "STR", "strength")
    ATLAS_FIELD(KK, AnimationData::boolean, "KK", "knockout")
    ATLAS_FIELD(AL, AnimationData::number, "AL", "angle")
    ATLAS_FIELD(DST, AnimationData::number, "DST", "distance")
    ATLAS_FIELD(TP, AnimationData::text, "TP", "type")
};

// The one record of the gradient bevel and the gradient glow.
struct GradientFilter : rt::Object {
    RT_CLASS(GradientFilter);

public:
    // GE yields the whole array of stops; its elements are records for the getters of
    // GradientEntry.
    ATLAS_FIELD(STR, AnimationData::number, "STR", "strength")
    ATLAS_FIELD(KK, AnimationData::boolean, "KK", "knockout")
    ATLAS_FIELD(AL, AnimationData::number, "AL", "angle")
    ATLAS_FIELD(DST, AnimationData::number, "DST", "distance")
    ATLAS_FIELD(TP, AnimationData::text, "TP", "type")
    ATLAS_FIELD(GE, AnimationData::array, "GE", "GradientEntries")
};

// One stop of a gradient.
struct GradientEntry : rt::Object {
    RT_CLASS(GradientEntry);

public:
    // R is the stop's ratio here, not a red component; the colour is the text under C.
    ATLAS_FIELD(R, AnimationData::number, "R", "ratio")
    ATLAS_FIELD(C, AnimationData::text, "C", "color")
    ATLAS_FIELD(A, AnimationData::number, "A", "alpha")
};

struct AdjustColorFilter : rt::Object {
    RT_CLASS(AdjustColorFilter);

public:
    // BRT shares its short key with ColorEffects, but the long key there is "Brightness" with a
    // capital, so the two getters differ for records with long keys.
    ATLAS_FIELD(H, AnimationData::number, "H", "hue")
    ATLAS_FIELD(BRT, AnimationData::number, "BRT", "brightness")
    ATLAS_FIELD(CT, AnimationData::number, "CT", "contrast")
    ATLAS_FIELD(SAT, AnimationData::number, "SAT", "saturation")
};

struct DropShadowFilter : rt::Object {
    RT_CLASS(DropShadowFilter);

public:
    // AL and DST use the same keys as in the bevel records; HO is the field found in no other
    // struct here.
    ATLAS_FIELD(HO, AnimationData::boolean, "HO", "hideObject")
    ATLAS_FIELD(AL, AnimationData::number, "AL", "angle")
    ATLAS_FIELD(DST, AnimationData::number, "DST", "distance")
};

}  // namespace orbanimate::data
