/*
 * Registers a class name for each widget picture while the program's statics are initialised;
 * constructing such a class loads the picture compiled in under a name derived from its asset id.
 */
#include "main/GameWidgetImage.h"

#include "main/AssetClassNames.h"
#include "platform/assets/EmbeddedAsset.h"

namespace {

rt::Value constructImage(const rt::ClassInfo& cls, std::span<const rt::Value>) {
    // The binding is the asset id itself, a string literal that lasts for the whole run.
    return rt::Value(rt::make<GameWidgetImage>(static_cast<const char*>(cls.constructBinding())));
}

const bool registeredImageClasses = [] {
    for (const char* id : GameWidgetImage::assetIds())
        AssetClassNames::add(AssetClassNames::of("__ASSET__", id), GameWidgetImage::staticClass(), &constructImage, id);
    return true;
}();

}  // namespace

const std::vector<const char*>& GameWidgetImage::assetIds() {
    static const std::vector<const char*> ids = {
        "assets/embed/images/vorpa-ui/checkbox.png",     "assets/embed/images/vorpa-ui/radio.png",
        "assets/embed/images/vorpa-ui/arrow_up.png",     "assets/embed/images/vorpa-ui/arrow_down.png",
        "assets/embed/images/vorpa-ui/dropdown_button.png", "assets/embed/images/vorpa-ui/stepper_plus.png",
        "assets/embed/images/vorpa-ui/stepper_minus.png",
    };
    return ids;
}

GameWidgetImage::GameWidgetImage(const char* assetId) {
    // Only the id is flattened, the prefix stays as written: checkbox.png is looked up as
    // "__ASSET__:image___ASSET__assets_embed_images_vorpa_ui_checkbox_png".
    platform::EmbeddedAsset::loadImage(*this, AssetClassNames::of("__ASSET__:image___ASSET__", assetId));
}

RT_REFLECT(GameWidgetImage, "main.GameWidgetImage", platform::Image) {}
