/*
 * Publishes the JSON record views to the script runtime, one registration per struct. Each block
 * names the script class, its base and the static accessors, whose addresses are taken directly,
 * so scripts run the same key lookup and conversion as the C++ code. An accessor added to a struct
 * stays out of reach for scripts until it gets a line here. The blocks sit inside orbanimate::data
 * so that names such as `BlurFilter` mean the record views and not the filter classes of the same
 * name.
 */
#include "orbanimate/data/AnimationRecords.h"
#include "orbanimate/data/FilterRecords.h"
#include "orbanimate/data/SpriteMapRecords.h"

// The record types reach scripts as classes of static accessors, each taking the record first.

namespace orbanimate::data {

RT_REFLECT(SymbolData, "orbanimate.data._AnimationData.SymbolData_Impl_", rt::Object) {
    r.staticMethod("get_SN", &SymbolData::get_SN);
    r.staticMethod("get_TL", &SymbolData::get_TL);
}

// The base given here repeats the C++ inheritance; the symbol name and timeline accessors are
// registered once, on SymbolData.
RT_REFLECT(Animation, "orbanimate.data._AnimationData.Animation_Impl_", SymbolData) {
    r.staticMethod("get_N", &Animation::get_N);
    r.staticMethod("get_STI", &Animation::get_STI);
}

RT_REFLECT(MetaData, "orbanimate.data._AnimationData.MetaData_Impl_", rt::Object) {
    r.staticMethod("get_FRT", &MetaData::get_FRT);
}

RT_REFLECT(SymbolDictionary, "orbanimate.data._AnimationData.SymbolDictionary_Impl_", rt::Object) {
    r.staticMethod("get_S", &SymbolDictionary::get_S);
}

RT_REFLECT(AnimAtlas, "orbanimate.data._AnimationData.AnimAtlas_Impl_", rt::Object) {
    r.staticMethod("get_AN", &AnimAtlas::get_AN);
    r.staticMethod("get_MD", &AnimAtlas::get_MD);
    r.staticMethod("get_SD", &AnimAtlas::get_SD);
}

// One of the few views with a setter. Called with null it acts as a read, since null is never
// stored.
RT_REFLECT(Timeline, "orbanimate.data._AnimationData.Timeline_Impl_", rt::Object) {
    r.staticMethod("get_L", &Timeline::get_L);
    r.staticMethod("set_L", &Timeline::set_L);
}

RT_REFLECT(Layers, "orbanimate.data._AnimationData.Layers_Impl_", rt::Object) {
    r.staticMethod("get_LN", &Layers::get_LN);
    r.staticMethod("get_LT", &Layers::get_LT);
    r.staticMethod("get_Clpb", &Layers::get_Clpb);
    r.staticMethod("get_FR", &Layers::get_FR);
    r.staticMethod("set_FR", &Layers::set_FR);
}

// Only the colour can be replaced from scripts; the other frame fields are read-only through this
// class.
RT_REFLECT(Frame, "orbanimate.data._AnimationData.Frame_Impl_", rt::Object) {
    r.staticMethod("get_N", &Frame::get_N);
    r.staticMethod("get_I", &Frame::get_I);
    r.staticMethod("get_DU", &Frame::get_DU);
    r.staticMethod("get_E", &Frame::get_E);
    r.staticMethod("get_C", &Frame::get_C);
    r.staticMethod("set_C", &Frame::set_C);
    r.staticMethod("get_F", &Frame::get_F);
}

RT_REFLECT(StageInstance, "orbanimate.data._AnimationData.StageInstance_Impl_", rt::Object) {
    r.staticMethod("get_SI", &StageInstance::get_SI);
}

// The symbol instance accessor comes from the StageInstance base, and only the atlas sprite is
// added.
RT_REFLECT(Element, "orbanimate.data._AnimationData.Element_Impl_", StageInstance) {
    r.staticMethod("get_ASI", &Element::get_ASI);
}

RT_REFLECT(SymbolInstance, "orbanimate.data._AnimationData.SymbolInstance_Impl_", rt::Object) {
    r.staticMethod("get_SN", &SymbolInstance::get_SN);
    r.staticMethod("get_IN", &SymbolInstance::get_IN);
    r.staticMethod("get_ST", &SymbolInstance::get_ST);
    // The one accessor here whose name differs from both spellings' abbreviated form: the short
    // key is "BM", the script name get_bitmap.
    r.staticMethod("get_bitmap", &SymbolInstance::get_bitmap);
    r.staticMethod("get_FF", &SymbolInstance::get_FF);
    r.staticMethod("get_LP", &SymbolInstance::get_LP);
    r.staticMethod("get_TRP", &SymbolInstance::get_TRP);
    r.staticMethod("get_M3D", &SymbolInstance::get_M3D);
    r.staticMethod("get_C", &SymbolInstance::get_C);
    r.staticMethod("set_C", &SymbolInstance::set_C);
    r.staticMethod("get_F", &SymbolInstance::get_F);
}

RT_REFLECT(Bitmap, "orbanimate.data._AnimationData.Bitmap_Impl_", rt::Object) {
    r.staticMethod("get_N", &Bitmap::get_N);
    r.staticMethod("get_POS", &Bitmap::get_POS);
}

// Name and position belong to the Bitmap base, so the matrix is all that is registered here.
RT_REFLECT(AtlasSymbolInstance, "orbanimate.data._AnimationData.AtlasSymbolInstance_Impl_", Bitmap) {
    r.staticMethod("get_M3D", &AtlasSymbolInstance::get_M3D);
}

// `fromColorJson` reads its records through these accessors. The mode from get_M decides which
// others matter, and get_AM serves two modes, Alpha and Advanced.
RT_REFLECT(ColorEffects, "orbanimate.data._AnimationData.ColorEffects_Impl_", rt::Object) {
    r.staticMethod("get_M", &ColorEffects::get_M);
    r.staticMethod("get_TC", &ColorEffects::get_TC);
    r.staticMethod("get_TM", &ColorEffects::get_TM);
    r.staticMethod("get_AM", &ColorEffects::get_AM);
    r.staticMethod("get_AO", &ColorEffects::get_AO);
    r.staticMethod("get_RM", &ColorEffects::get_RM);
    r.staticMethod("get_RO", &ColorEffects::get_RO);
    r.staticMethod("get_GM", &ColorEffects::get_GM);
    r.staticMethod("get_GO", &ColorEffects::get_GO);
    r.staticMethod("get_BM", &ColorEffects::get_BM);
    r.staticMethod("get_BO", &ColorEffects::get_BO);
    r.staticMethod("get_BRT", &ColorEffects::get_BRT);
}

// Gives direct access to two filter fields only. `fromFilterJson` does not depend on it, as it
// walks the fields of the record itself.
RT_REFLECT(Filters, "orbanimate.data._AnimationData.Filters_Impl_", rt::Object) {
    r.staticMethod("get_ACF", &Filters::get_ACF);
    r.staticMethod("get_GF", &Filters::get_GF);
}

// Used beyond the plain blur: drop shadow, glow, bevel and both gradient filters take their blur
// sizes and quality from here.
RT_REFLECT(BlurFilter, "orbanimate.data._AnimationData.BlurFilter_Impl_", rt::Object) {
    r.staticMethod("get_BLX", &BlurFilter::get_BLX);
    r.staticMethod("get_BLY", &BlurFilter::get_BLY);
    r.staticMethod("get_Q", &BlurFilter::get_Q);
}

// Also the source of colour, alpha and strength for drop shadows, which is why DropShadowFilter
// below registers so few accessors.
RT_REFLECT(GlowFilter, "orbanimate.data._AnimationData.GlowFilter_Impl_", rt::Object) {
    r.staticMethod("get_C", &GlowFilter::get_C);
    r.staticMethod("get_A", &GlowFilter::get_A);
    r.staticMethod("get_STR", &GlowFilter::get_STR);
    r.staticMethod("get_KK", &GlowFilter::get_KK);
    r.staticMethod("get_IN", &GlowFilter::get_IN);
}

// Has separate colour and alpha pairs, SC with SA and HC with HA; the blur fields of a bevel
// record are read through BlurFilter.
RT_REFLECT(BevelFilter, "orbanimate.data._AnimationData.BevelFilter_Impl_", rt::Object) {
    r.staticMethod("get_SC", &BevelFilter::get_SC);
    r.staticMethod("get_SA", &BevelFilter::get_SA);
    r.staticMethod("get_HC", &BevelFilter::get_HC);
    r.staticMethod("get_HA", &BevelFilter::get_HA);
    r.staticMethod("get_STR", &BevelFilter::get_STR);
    r.staticMethod("get_KK", &BevelFilter::get_KK);
    r.staticMethod("get_AL", &BevelFilter::get_AL);
    r.staticMethod("get_DST", &BevelFilter::get_DST);
    r.staticMethod("get_TP", &BevelFilter::get_TP);
}

// One view for gradient glow and gradient bevel records alike; get_GE gives the entries, each to
// be read through GradientEntry.
RT_REFLECT(GradientFilter, "orbanimate.data._AnimationData.GradientFilter_Impl_", rt::Object) {
    r.staticMethod("get_STR", &GradientFilter::get_STR);
    r.staticMethod("get_KK", &GradientFilter::get_KK);
    r.staticMethod("get_AL", &GradientFilter::get_AL);
    r.staticMethod("get_DST", &GradientFilter::get_DST);
    r.staticMethod("get_TP", &GradientFilter::get_TP);
    r.staticMethod("get_GE", &GradientFilter::get_GE);
}

// get_R gives the ratio as the file has it, from 0 to 1; the scaling to 255 happens only when
// `gradientFilter` builds the filter.
RT_REFLECT(GradientEntry, "orbanimate.data._AnimationData.GradientEntry_Impl_", rt::Object) {
    r.staticMethod("get_R", &GradientEntry::get_R);
    r.staticMethod("get_C", &GradientEntry::get_C);
    r.staticMethod("get_A", &GradientEntry::get_A);
}

// The four values have no filter each; `fromFilterJson` combines them into a single colour matrix.
RT_REFLECT(AdjustColorFilter, "orbanimate.data._AnimationData.AdjustColorFilter_Impl_", rt::Object) {
    r.staticMethod("get_H", &AdjustColorFilter::get_H);
    r.staticMethod("get_BRT", &AdjustColorFilter::get_BRT);
    r.staticMethod("get_CT", &AdjustColorFilter::get_CT);
    r.staticMethod("get_SAT", &AdjustColorFilter::get_SAT);
}

// Covers just what the glow and blur views lack; a complete drop shadow is read through all three.
RT_REFLECT(DropShadowFilter, "orbanimate.data._AnimationData.DropShadowFilter_Impl_", rt::Object) {
    r.staticMethod("get_HO", &DropShadowFilter::get_HO);
    r.staticMethod("get_AL", &DropShadowFilter::get_AL);
    r.staticMethod("get_DST", &DropShadowFilter::get_DST);
}

// Registered under the _SpriteMapData module, unlike the classes above, which share
// _AnimationData. Script lookups by full name depend on that difference.
RT_REFLECT(Meta, "orbanimate.data._SpriteMapData.Meta_Impl_", rt::Object) {
    r.staticMethod("get_resolution", &Meta::get_resolution);
}

}  // namespace orbanimate::data
