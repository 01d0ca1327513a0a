#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "shaders/RGBPalette.h"
#include "shaders/RGBShaderReference.h"

class StrumNote;

// One scrolling note, or one piece of a sustain trail. The play state moves it relative to its
// lane's receptor every frame (`followStrumNote`), cuts sustain pieces at the receptor
// (`clipToStrumNote`) and reads the timing flags that `update` computes from the song clock.
// Setting `noteType` applies the type's flags, colours and splash look; `texture` picks the skin.
//
// `prevNote` (the note itself when none is given), `nextNote` and `parent` link the notes of a
// chart; `destroy` drops them so that the links never keep notes alive in a cycle.
class Note : public OrbSprite {
    RT_CLASS(Note);

public:
    // The fields' initial values only, for creation by name without the constructor.
    explicit Note(rt::NoInit);

    // Lane statics shared by receptors, splashes and the chart editor.
    static rt::Ref<rt::Array> defaultNoteTypes;
    // One shared palette per lane, made on demand; emptied when the play state or the chart
    // editor goes.
    static rt::Ref<rt::Array> globalRgbShaders;
    static int32_t SUSTAIN_SIZE;
    static double swagWidth;
    // The colour name of each lane, used in every animation name.
    static rt::Ref<rt::Array> colArray;
    static std::string defaultNoteSkin;
    // The last suffixed skin whose image was found; "" after any note is destroyed.
    static std::optional<std::string> _lastValidChecked;

    // Skin and colours.
    // "" for the default note skin, else "-" and the setting trimmed, lower case, spaces as "_".
    static std::string getNoteSkinPostfix();
    // The lane's shared palette, made from the colour settings on first use.
    static rt::Ref<RGBPalette> initializeGlobalRGBShader(int32_t noteData);

private:
    // The lane's r, g, b from the colour setting of the stage kind, or the fallback colours.
    static std::array<uint32_t, 3> settingColors(int32_t lane);
};
