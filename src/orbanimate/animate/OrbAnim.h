#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignal1.h"
#include "orbanimate/animate/OrbElement.h"
#include "orbanimate/animate/OrbMetaData.h"
#include "orbanimate/animate/OrbSymbol.h"
#include "orbanimate/animate/OrbSymbolMap.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Weak.h"

class OrbAnimate;

// A named animation: the instance it plays and its frame rate (0: the atlas's). Stored as a
// record of these two fields in `animsMap`; this is what the player reads of one.
struct AnimationEntry {
    rt::Ref<OrbElement> instance;
    double frameRate = 0;

    // The fields of a stored record (anything else reads as no instance at rate 0).
    static AnimationEntry of(const rt::Value& record);
    rt::Value toRecord() const;
};

// The animation controller of an atlas sprite: the symbols of the loaded "Animation.json", the
// stage instance of its main symbol, the named animations, and the playing of the current
// instance. The frame position belongs to the current symbol; loop mode, reverse flag and
// symbol type to the current instance's parameters.
class OrbAnim : public rt::Object {
    RT_CLASS(OrbAnim);

public:
    explicit OrbAnim(OrbAnimate* parent, const rt::Value& animation = rt::Value());

    rt::Ref<OrbElement> stageInstance;
    rt::Ref<OrbElement> curInstance;
    rt::Ref<OrbMetaData> metadata;
    // Null until a file is loaded. Scripts change the map itself: what they set is played.
    rt::Ref<OrbSymbolMap> symbolDictionary;
    // Movie clips step like graphics.
    bool swfRender = false;
    rt::Ref<rt::StringMap> buttonMap = rt::make<rt::StringMap>();
    bool isPlaying = false;
    rt::Ref<OrbSignal0> onComplete = rt::make<OrbSignal0>();
    rt::Ref<OrbSignal1> onFrame = rt::make<OrbSignal1>();
    double framerate = 0;
    // Seconds per frame.
    double frameDelay = 0;
    // The named animations, records of {instance, frameRate}; null after destroy.
    rt::Ref<rt::StringMap> animsMap = rt::make<rt::StringMap>();
    double timeScale = 1.0;
    rt::Weak<OrbAnimate> _parent;
    // Seconds accumulated toward the next frame.
    double _tick = 0;

    // Builds the model from a parsed "Animation.json".
    void _loadAtlas(const rt::Value& animation);
    void setSymbols(const rt::Value& animation);
    // An animation playing the first symbol whose name begins with the symbol name (exactly the
    // name when it ends with "\").
    void addBySymbol(const std::string& name, const std::string& symbolName, double frameRate = 0,
                     bool looped = true, double x = 0, double y = 0);
    // An animation of chosen frames of a symbol.
    void addBySymbolIndices(const std::string& name, const std::string& symbolName,
                            const std::vector<int32_t>& indices, double frameRate = 0, bool looped = true,
                            double x = 0, double y = 0);
    // An animation of the frames of a label of the current symbol.
    void addByFrameLabel(const std::string& name, const std::string& label, double frameRate = 0, bool looped = true,
                         double x = 0, double y = 0);
    // An animation of chosen frames of the main symbol.
    void addByAnimIndices(const std::string& name, const std::vector<int32_t>& indices, double frameRate = 0);
    // An animation playing a timeline built by the caller.
    void addByCustomTimeline(const std::string& name, const rt::Ref<OrbTimeline>& timeline, double frameRate = 0,
                             bool looped = true);
    // The record stored under the name, or null.
    rt::Value getByName(const std::string& name) const;
    // The symbol placed under the instance name on a frame of the current symbol (the current
    // frame when negative), on every layer or the given one.
    OrbSymbol* getByInstance(const std::string& instance, int32_t frame = -1, const rt::Value& layer = rt::Value());
    static bool startsWith(const std::string& reference, const std::string& pattern);
    // The symbol of the dictionary under the name, or null.
    OrbSymbol* symbolNamed(const std::string& name) const;

    // Playback.
    void play(const std::string& name = "", bool force = false, bool reverse = false, int32_t frame = 0);
    // Makes the element (the stage instance when null) the current instance and starts it.
    void playElement(const rt::Ref<OrbElement>& element, bool force = false, bool reverse = false, int32_t frame = 0);
    void pause() { isPlaying = false; }
    void resume() { isPlaying = true; }
    void stop();
    void finish();
    // Runs the current instance's render update, then steps the frame.
    void update(double elapsed);
    OrbSymbol* get_curSymbol() const;
    int32_t get_curFrame() const;
    // Bounded by the loop mode; a movie clip stays on frame 0 unless `swfRender`.
    int32_t set_curFrame(int32_t value);
    int32_t get_length() const;
    bool get_finished() const;
    double set_framerate(double value);
    Loop get_loopType() const;
    // Through the current instance's loop setter; without an instance the value alone.
    Loop set_loopType(Loop value);
    bool get_reversed() const;
    bool set_reversed(bool value);
    SymbolT get_symbolType() const;
    // Through the current instance's type setter; without an instance the value alone.
    SymbolT set_symbolType(SymbolT value);

    // Frame labels of the current symbol.
    rt::Ref<OrbKeyFrame> getFrameLabel(const std::string& name, const rt::Value& layer = rt::Value()) const;
    std::vector<rt::Ref<OrbKeyFrame>> getFrameLabels(const rt::Value& layer = rt::Value()) const;
    std::optional<std::string> getNextToFrameLabel(const std::string& name) const;
    bool removeAllCallbacksFrom(const std::string& label);
    void goToFrameLabel(const std::string& name, const rt::Value& layer = rt::Value());
    bool addCallbackTo(const std::string& label, const rt::Value& callback);
    bool removeCallbackFrom(const std::string& label, const rt::Value& callback);
    // The label's callback that is the function, or at the position; null when there is none.
    rt::Value getCallbackFrom(const std::string& label, const rt::Value& callback);

    std::string toString() const;
    void destroy() override;

private:
    // Advances the frame by the elapsed time, firing labels, `onFrame` and `onComplete`.
    void step(double elapsed);
    // Stores a named animation, making the map again when a script cleared it.
    void putAnimation(const std::string& name, const rt::Ref<OrbElement>& instance, double frameRate);
    // A new instance with no bitmap, its matrix translated to (x, y).
    static rt::Ref<OrbElement> makeInstance(std::optional<std::string> symbol, bool looped, double x, double y);
};
