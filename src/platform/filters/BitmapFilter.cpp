/*
 * Supplies the neutral base behaviour of a filter and registers its pass settings and extensions
 * for scripts.
 */
#include "platform/filters/BitmapFilter.h"

namespace platform {

// Null skips the pass, so a filter that doesn't override this draws nothing of its own.
Shader* BitmapFilter::initShader(int, BitmapData*) { return nullptr; }

// Gives a fresh filter with default fields; a subclass with settings overrides this to carry them
// over.
rt::Ref<BitmapFilter> BitmapFilter::clone() const { return rt::make<BitmapFilter>(); }

RT_REFLECT(BitmapFilter, "openfl.filters.BitmapFilter", rt::Object) {
    r.field("__numShaderPasses", &BitmapFilter::numShaderPasses);
    r.field("__preserveObject", &BitmapFilter::preserveObject);
    r.field("__smooth", &BitmapFilter::smooth);
    r.field("__shaderBlendMode", &BitmapFilter::shaderBlendMode);
    r.field("__renderDirty", &BitmapFilter::renderDirty);
    r.field("__topExtension", &BitmapFilter::topExtension);
    r.field("__bottomExtension", &BitmapFilter::bottomExtension);
    r.field("__leftExtension", &BitmapFilter::leftExtension);
    r.field("__rightExtension", &BitmapFilter::rightExtension);
    r.method("clone", &BitmapFilter::clone);
}

}  // namespace platform
