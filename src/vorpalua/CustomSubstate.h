#pragma once

#include <string>

#include "backend/MusicBeatSubstate.h"

class GroobaLua;

// An empty overlay that a script opens over the play state by name and fills itself: the
// scripts move their sprites and texts into it and run its logic in the hooks it calls on every
// script ("onCustomSubstateCreate", "...CreatePost", "...Update", "...UpdatePost",
// "...Destroy", each with the name, the update hooks with the elapsed seconds too). HScript
// scripts see it as "customSubstate" and its name as "customSubstateName".
class CustomSubstate final : public MusicBeatSubstate {
    RT_CLASS(CustomSubstate);

public:
    // The name of the sub-state constructed last; "unnamed" after each destroy.
    static std::string name;
    // The custom sub-state created and not yet destroyed.
    static rt::Ref<CustomSubstate> instance;

    // Draws on the last camera of the camera list.
    explicit CustomSubstate(const std::string& name);

    void create() override;
    void update(double elapsed) override;
    void destroy() override;

    static void implement(GroobaLua& script);
    // Opens a new custom sub-state over the play state; pausing the game first stops the
    // camera's follow, the play state's updates, the music and the vocals until it closes.
    static void openCustomSubstate(const std::string& name, bool pauseGame = false);
    // Asks the play state to close the open custom sub-state; false when none is open.
    static bool closeCustomSubstate();
    // Puts the game object under the tag into the open sub-state: appended when pos is negative,
    // else inserted there. False when none is open or the tag holds nothing; "Invalid Cast" when
    // it holds no game object.
    static bool insertToCustomSubstate(const std::string& tag, double pos = -1);

private:
    static void setName(const std::string& value);
    // The name as a hook argument, made once per name rather than every frame.
    static rt::Value nameValue_;
};
