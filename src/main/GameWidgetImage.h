#pragma once

#include <vector>

#include "platform/graphics/Image.h"
#include "runtime/Reflect.h"

// One of the editor widgets' pictures compiled into the program, each reachable by name as its
// asset class ("__ASSET__assets_embed_images_vorpa_ui_checkbox_png", for instance) and found by
// its asset id ("assets/embed/images/vorpa-ui/checkbox.png"). It always has the stored size.
class GameWidgetImage : public platform::Image {
    RT_CLASS(GameWidgetImage);

public:
    // The seven pictures' asset ids.
    static const std::vector<const char*>& assetIds();

    explicit GameWidgetImage(const char* assetId);
};
