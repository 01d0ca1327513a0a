#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"
#include "runtime/MadeOnUse.h"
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
    Note(double strumTime, int32_t noteData, rt::Ref<Note> prevNote = nullptr, bool sustainNote = false,
         bool inEditor = false, const rt::Value& createdFrom = rt::Value());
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

    // The fields are laid out with the flags and 32-bit numbers together, so that none leaves a
    // hole; scripts list them in the order the class registers them.
    // Made when first used, as `tail` is: most notes never hold extra data nor sustain pieces.
    rt::MadeOnUse<rt::StringMap> extraData;
    double strumTime = 0;
    int32_t noteData = 0;
    int32_t eventLength = 0;
    bool mustPress = false;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool missed = false;
    bool ignoreNote = false;
    bool hitByOpponent = false;
    bool noteWasHit = false;
    bool spawned = false;
    bool blockHit = false;
    bool isSustainNote = false;
    bool inEditor = false;
    bool gfNote = false;
    bool lowPriority = false;
    bool copyX = true;
    bool copyY = true;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool ratingDisabled = false;
    bool noAnimation = false;
    bool noMissAnimation = false;
    bool hitCausesMiss = false;
    bool hitsoundDisabled = false;
    bool hitsoundChartEditor = true;
    bool hitsoundForce = false;
    rt::Ref<Note> prevNote;
    rt::Ref<Note> nextNote;
    rt::MadeOnUse<rt::Array> tail;
    rt::Ref<Note> parent;
    double sustainLength = 0;
    std::optional<std::string> noteType;
    std::string eventName;
    std::string eventVal1;
    std::string eventVal2;
    rt::Ref<RGBShaderReference> rgbShader;
    std::string animSuffix;
    double earlyHitMult = 1.0;
    double lateHitMult = 1.0;
    // What the hit splash reads by name: useGlobalShader, useRGBShader, antialiasing, disabled,
    // texture, r, g, b (-1: not set) and a.
    rt::Ref<rt::Record> noteSplashData;
    double offsetX = 0;
    double offsetY = 0;
    double offsetAngle = 0;
    double multAlpha = 1.0;
    double multSpeed = 1.0;
    double hitHealth = 0.02;
    double missHealth = 0.1;
    std::string rating = "unknown";
    double ratingMod = 0;
    std::optional<std::string> texture;
    double distance = 2000;
    double hitsoundVolume = 1.0;
    std::string hitsound = "hitsound";
    double _lastNoteOffX = 0;
    double originalHeight = 6.0;
    double correctionOffset = 0;

    void update(double elapsed) override;
    void destroy() override;
    // Keeps the very rectangle given and applies the cut to the current frame.
    rt::Ref<OrbRect> set_clipRect(rt::Ref<OrbRect> rect) override;

    // The receptor operations take the lane's receptor as a sprite and read its `direction`
    // (degrees) and `downScroll` by name.
    // Places the note relative to the receptor; the beat length is not used.
    void followStrumNote(StrumNote* myStrum, double fakeCrochet, double songSpeed = 1);
    // Cuts a hit sustain piece at the receptor's centre line, reusing its clip rectangle.
    void clipToStrumNote(StrumNote* myStrum);
    // Stretches a sustain piece that is not an end piece.
    void resizeByRatio(double ratio);
    double set_multSpeed(double value);
    std::optional<std::string> set_noteType(std::optional<std::string> value);
    // The setting's hit-sound volume when above 0, else this note's own when forced, else 0.
    double get_hitsoundVolume() const;

    // Skin and colours.
    std::optional<std::string> set_texture(std::optional<std::string> value);
    void reloadNote(std::optional<std::string> texture = "", std::optional<std::string> postfix = "");
    void loadNoteAnims();
    void loadPixelNoteAnims();
    // Adds the animation only when the atlas has frames with the prefix, without a warning.
    void attemptToAddAnimationByPrefix(const std::string& name, const std::string& prefix, double framerate = 24,
                                       bool doLoop = true);
    // The lane's colours from the settings, through the palette reference.
    void defaultRGB();
    // "" for the default note skin, else "-" and the setting trimmed, lower case, spaces as "_".
    static std::string getNoteSkinPostfix();
    // The lane's shared palette, made from the colour settings on first use. A lane past the
    // game's lanes (those named in `colArray` or coloured by the settings) gets a palette of its
    // own, not kept: a lane number must not grow the list every note shares.
    static rt::Ref<RGBPalette> initializeGlobalRGBShader(int32_t noteData);

protected:
    rt::Ref<OrbAnimationController> newAnimationController() override;

private:
    // Whether the lane's palette is kept in `globalRgbShaders`.
    static bool sharesPalette(int32_t lane);
    // The lane's colour name, or none outside `colArray`.
    static std::optional<std::string> laneColor(int32_t lane);
    // The name used for the lane's animations on construction: its entry modulo the list length.
    static std::string wrappedLaneColor(int32_t lane);
    // The lane's r, g, b from the colour setting of the stage kind, or the fallback colours.
    static std::array<uint32_t, 3> settingColors(int32_t lane);
    // The splash record with its initial values.
    static rt::Ref<rt::Record> newSplashData();
};
