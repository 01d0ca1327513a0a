#include "orb/OrbGame.h"
#include "platform/app/Application.h"

// Opens the game window and runs the game object with an empty first state until the window is
// closed.
int main() {
    platform::WindowAttributes attributes;
    attributes.title = "Grooba";
    attributes.width = 1280;
    attributes.height = 720;
    attributes.resizable = true;
    platform::Application application(attributes);
    application.root().addChild(rt::make<OrbGame>(1280, 720));
    return application.run();
}
