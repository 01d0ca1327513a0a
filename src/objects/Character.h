#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

// A singing and dancing stage character read from "characters/<name>.json": drawn from sprite
// sheets, or in texture-atlas mode from a second sprite `atlas` that mirrors this one. It keeps
// per-animation offsets, picks its idle or left/right dance, times its singing, ends special
// animations, follows finished animations with their "-loop" variants, and draws a warning under
// itself when its file was missing. When to sing and dance is decided by its owner.
//
// An animation counts as present (for `dance` and `playAnim`) only through its `animOffsets`
// entry, which every animation of the file gets.
class Character : public OrbSprite {
    RT_CLASS(Character);

public:
    // Loaded in place of a missing file.
    static std::string DEFAULT_CHARACTER;

    explicit Character(double x = 0, double y = 0, const std::string& character = "bf", bool isPlayer = false);

    // Animation name -> [x, y] offset applied when it starts.
    rt::Ref<rt::StringMap> animOffsets = rt::make<rt::StringMap>();
    // Editor mode: no dancing, and `update` only runs the sprite's own update.
    bool debugMode = false;
    rt::Ref<rt::StringMap> extraData = rt::make<rt::StringMap>();
    bool isPlayer = false;
    std::string curCharacter = DEFAULT_CHARACTER;
    // Seconds spent in animations named "sing...".
    double holdTimer = 0;
    // Seconds left of a timed "hey" or "cheer".
    double heyTimer = 0;
    bool specialAnim = false;
    // Chart note entries ([time, lane, ...]) the speaker shoots on.
    rt::Ref<rt::Array> animationNotes = rt::make<rt::Array>();
    bool stunned = false;
    // Steps a sung note holds before a non-player returns to its dance.
    double singDuration = 4;
    std::string idleSuffix;
    bool danceIdle = false;
    bool skipDance = false;
    // Null when the file names none (the icon then shows "face").
    std::optional<std::string> healthIcon = "face";
    // The file's "animations" records as read.
    rt::Ref<rt::Array> animationsArray = rt::make<rt::Array>();
    rt::Ref<rt::Array> positionArray = rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0});
    rt::Ref<rt::Array> cameraPosition = rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0});
    // Red, green, blue.
    rt::Ref<rt::Array> healthColorArray = rt::make<rt::Array>(std::initializer_list<rt::Value>{255, 0, 0});
    bool missingCharacter = false;
    rt::Ref<OrbText> missingText;
    bool hasMissAnimations = false;
    std::string vocalsFile;
    std::string imageFile;
    double jsonScale = 1;
    bool noAntialiasing = false;
    bool originalFlipX = false;
    std::optional<bool> editorIsPlayer;
    std::optional<std::string> _lastPlayedAnimation;
    // Which side the left/right dance shows next.
    bool danced = false;
    int32_t danceEveryNumBeats = 2;
    bool settingCharacterUp = true;
    bool isAnimateAtlas = false;
    rt::Ref<VorpaOrbAnimate> atlas;

    // Loads another character into this sprite; a missing file loads DEFAULT_CHARACTER with the
    // warning, a broken one is traced and leaves what was applied before the error.
    void changeCharacter(const std::string& character);
    // Applies a parsed character file.
    void loadCharacterFile(const rt::Value& json);
    void dance();
    void playAnim(const std::string& animName, bool force = false, bool reversed = false, int32_t frame = 0);
    bool hasAnimation(const std::string& anim) const { return animOffsets->exists(anim); }
    void addOffset(const std::string& name, double x = 0, double y = 0);
    // A sprite-sheet animation of the frames starting with `anim`, 24 fps, once; no offset entry.
    void quickAnimAdd(const std::string& name, const std::string& anim);
    void recalculateDanceIdle();
    // Fills `animationNotes` with the notes of the song's "picospeaker" chart, sorted by time, and
    // shares the list with the running soldiers (`GunnersBG.animationNotes`).
    void loadMappedAnims();
    // Order of two note entries by their time (element 0).
    static int32_t sortAnims(const rt::Value& obj1, const rt::Value& obj2);
    // Mirrors placement and look onto `atlas`; the points and colour transform are shared.
    void copyAtlasValues();

    // The current animation, on the controller or the atlas player.
    bool isAnimationNull() const;
    bool isAnimationFinished() const;
    void finishAnimation();
    bool get_animPaused() const;
    bool set_animPaused(bool value);
    const std::optional<std::string>& getAnimationName() const { return _lastPlayedAnimation; }

    void destroy() override;
    void update(double elapsed) override;
    void draw() override;

private:
    // Reused for the dance and "-loop" names, so that the frame loop allocates nothing.
    std::string _danceName;
    std::string _loopName;
    rt::Ref<OrbBasePoint> _midpoint = rt::make<OrbBasePoint>();

    // The image of the file as sprite sheets, or as a texture atlas.
    void loadSheets(const std::string& image);
    void loadAtlas(const std::string& image);
    void addFileAnimation(const rt::Value& entry);
    // Timed special animations, finished ones and misses.
    void endSpecialAnimations(double elapsed);
    void takeSpeakerCue();
    void clearMissingMark();
    // `_danceName` := base + `idleSuffix`.
    const std::string& suffixed(const char* base);
};
