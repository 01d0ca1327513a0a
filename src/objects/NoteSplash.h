#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "objects/PixelSplashShaderRef.h"
#include "objects/StrumNote.h"
#include "orb/OrbSprite.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "shaders/RGBPalette.h"

class Note;

// The burst drawn over a receptor when a note is hit well. A skin is a Sparrow sheet under
// "images/" with an optional configuration (NoteSplashConfig) naming its animations: one or more
// variants per lane, of which a spawn picks one at random. Configurations are cached for the
// whole run under "images/" + texture key, so each skin's files are read and its sheet scanned
// once. The splash recolours itself through its own PixelSplashShader, follows its receptor while
// it plays and kills itself when the animation ends, for the play state's pool to recycle.
class NoteSplash : public OrbSprite {
    RT_CLASS(NoteSplash);

public:
    // A null skin loads the current default (the chart's, else the setting's).
    explicit NoteSplash(double x = 0, double y = 0, const std::optional<std::string>& splash = std::nullopt);
    ~NoteSplash() override;

    rt::Ref<PixelSplashShaderRef> rgbShader;
    // Image key of the loaded skin, relative to "images/".
    std::optional<std::string> texture;
    // The configuration in use (a record); `set_config` applies it.
    rt::Value config;
    // The receptor the splash is placed on and follows.
    rt::Ref<StrumNote> babyArrow;
    // The animation in use: lane + variant × lane count.
    int32_t noteData = 0;
    bool copyX = true;
    bool copyY = true;
    // Keeps the loaded skin whatever the note asks, and builds the palette from the skin.
    bool inEditor = false;
    // A burst is showing and has not ended.
    bool spawned = false;
    // Animation name for each `noteData` value of the skin.
    rt::Ref<rt::IntMap> noteDataMap = rt::make<rt::IntMap>();
    // Variants per lane; `set_maxAnims` keeps `noteData` in range.
    int32_t maxAnims = 0;
    // Seconds since the last spawn, counted while `spawned`.
    double aliveTime = 0;

    static std::string defaultNoteSplash;
    // Skin configurations by "images/" + texture key; never emptied here.
    static rt::Ref<rt::StringMap> configs;
    // Seconds after which a showing splash with nothing left to play kills itself.
    static double buggedKillTime;

    // "" for the default splash skin, else "-" and the setting trimmed, lower case, spaces as "-".
    static std::string getSplashSkinPostfix();

    void loadSplash(const std::optional<std::string>& splash = std::nullopt);
    void spawnSplashNote(double x = 0, double y = 0, int32_t noteData = 0, const rt::Ref<Note>& note = nullptr,
                         bool randomize = true);
    // Restarts the animation `noteDataMap` names for `noteData`; returns that name.
    std::optional<std::string> playDefaultAnim();
    // Whether the sheet has a frame whose name starts with the prefix.
    bool checkForAnim(const std::string& anim);
    rt::Value set_config(rt::Value value);
    int32_t set_maxAnims(int32_t value);
    void update(double elapsed) override;

private:
    // Frames of the skin, falling back to the suffixed default and then the plain default.
    void loadFrames(const std::string& splash);
    // The animation's offsets on top of the base offset (10, 10), and a frame rate drawn from its
    // range (22 to 26 without a record).
    void applyAnimationConfig(const std::optional<std::string>& anim);
    // The palette the burst shows, or null for the art's own colours: `palette_`, filled anew.
    RGBPalette* choosePalette(const rt::Record* noteSplashData, int32_t lane);
    int32_t laneCount() const;

    // Kills the splash when its animation finishes.
    rt::Value onFinish_;
    // The palette a burst is built in and the initial palette it starts from, made with the
    // first burst that uses colours and kept, so a burst builds no palette and shader of its own.
    rt::Ref<RGBPalette> palette_;
    rt::Ref<RGBPalette> initialPalette_;
};
