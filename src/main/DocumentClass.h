#pragma once

#include "main/Main.h"
#include "platform/display/DisplayObjectContainer.h"

// The root display object made by name under a given container: it runs the whole start-up of
// `Main`, joins the container and is told "addedToStage". The program starts through
// `Main.main` instead; a second root while one runs is refused, as it would start a second game.
class DocumentClass final : public Main {
    RT_CLASS(DocumentClass);

public:
    explicit DocumentClass(platform::DisplayObjectContainer& current);

    // The factory behind construction by name.
    static rt::Ref<DocumentClass> create(const rt::Ref<platform::DisplayObjectContainer>& current);
};
