#include <SDL.h>

#include <string>

#include "orb/OrbGame.h"
#include "orb/system/OrbPreloader.h"
#include "orb/system/assets/AssetDisplayFontsMonsterratTtf.h"
#include "orb/system/assets/AssetDisplayFontsNokiafc22Ttf.h"
#include "platform/app/Application.h"
#include "platform/assets/Preloader.h"
#include "platform/text/Font.h"

namespace {

// The folder that holds the program, ending with a separator; the default assets lie beside it.
std::string programFolder() {
    char* base = SDL_GetBasePath();
    const std::string folder = base ? base : "./";
    SDL_free(base);
    return folder;
}

}  // namespace

// Opens the game window, loads the default asset library behind the engine's preloader screen,
// then runs the game object with an empty first state until the window is closed. The engine's
// two fonts are registered first, so text fields find them by name.
int main() {
    platform::Font::registerFont(rt::make<AssetDisplayFontsNokiafc22Ttf>());
    platform::Font::registerFont(rt::make<AssetDisplayFontsMonsterratTtf>());
    platform::WindowAttributes attributes;
    attributes.title = "Grooba";
    attributes.width = 1280;
    attributes.height = 720;
    attributes.resizable = true;
    platform::Application application(attributes);
    platform::Preloader preloader(rt::make<OrbPreloader>());
    preloader.addLibraryName("default", programFolder() + "manifest/default.json");
    preloader.onComplete = [&application] {
        application.root().addChild(rt::make<OrbGame>(1280, 720, InitialState(), 60, 60, true));
    };
    preloader.load();
    return application.run();
}
