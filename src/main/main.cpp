#include "orb/OrbGame.h"
#include "orb/system/assets/AssetDisplayFontsMonsterratTtf.h"
#include "orb/system/assets/AssetDisplayFontsNokiafc22Ttf.h"
#include "platform/app/Application.h"
#include "platform/text/Font.h"

// Opens the game window and runs the game object with an empty first state until the window is
// closed. The engine's two fonts are registered first, so text fields find them by name.
int main() {
    platform::Font::registerFont(rt::make<AssetDisplayFontsNokiafc22Ttf>());
    platform::Font::registerFont(rt::make<AssetDisplayFontsMonsterratTtf>());
    platform::WindowAttributes attributes;
    attributes.title = "Grooba";
    attributes.width = 1280;
    attributes.height = 720;
    attributes.resizable = true;
    platform::Application application(attributes);
    application.root().addChild(rt::make<OrbGame>(1280, 720, InitialState(), 60, 60, true));
    return application.run();
}
