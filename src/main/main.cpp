#include "platform/app/Application.h"

// Opens the game window on an empty stage and runs until it is closed.
int main() {
    platform::WindowAttributes attributes;
    attributes.title = "Grooba";
    attributes.width = 1280;
    attributes.height = 720;
    attributes.resizable = true;
    platform::Application application(attributes);
    return application.run();
}
