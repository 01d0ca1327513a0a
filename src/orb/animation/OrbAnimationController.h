#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbPrerotatedAnimation.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"
#include "runtime/ValuePool.h"

class OrbFramesCollection;
class OrbSprite;

// A sprite's frame animations by name, at most one of them current. Each step it advances the
// current one with scaled time and shows the frames it selects on the sprite; it also selects
// frames directly by index or name, reports frame changes and finishes to two callbacks, and
// drives a pre-rotated sprite's frame from its angle. The builders make animations from frame
// indices, names, index lists and name prefixes of the sprite's frame collection. Every sprite
// holds one: its memory comes from the runtime's block pool.
class OrbAnimationController : public rt::Object, public IOrbDestroyable, public rt::PoolAllocated {
    RT_CLASS(OrbAnimationController);

public:
    explicit OrbAnimationController(OrbSprite* sprite = nullptr);

    // Index in the sprite's frame collection of the frame last selected; −1 before any.
    int32_t frameIndex = -1;
    // This controller's factor on elapsed time.
    double timeScale = 1.0;
    // The sprite the controller belongs to; not owned.
    rt::Weak<OrbSprite> _sprite;
    rt::Ref<OrbAnimation> _curAnim;
    // Name → OrbAnimation; owned. Null only after `destroy`, or while the sprite keeps its
    // animations across a change of frames.
    rt::Ref<rt::StringMap> _animations = rt::make<rt::StringMap>();
    rt::Ref<OrbPrerotatedAnimation> _prerotated;
    // (animation name or null, frame number, frame index), told of every frame selected.
    rt::Value callback;
    // (animation name), told when an animation finishes.
    rt::Value finishCallback;

    // Advances the current animation, or else turns a pre-rotated sprite to its angle.
    virtual void update(double elapsed);

    // Makes the named animation current and plays it; its first frame shows at once. A missing
    // name warns, a null name also stops the current animation.
    void play(const std::optional<std::string>& name, bool force = false, bool reversed = false, int32_t frame = 0);
    void pause();
    void resume();
    void stop();
    void reset();
    void finish();
    void reverse();
    // Leaves the current animation and shows a random frame.
    void randomFrame();

    rt::Ref<OrbAnimation> get_curAnim() const { return _curAnim; }
    // Stops the old animation and starts the new one before it becomes current, so the sprite
    // shows it only from its next frame change.
    rt::Ref<OrbAnimation> set_curAnim(rt::Ref<OrbAnimation> anim);
    std::optional<std::string> get_name() const;
    std::optional<std::string> set_name(std::optional<std::string> name);
    bool get_paused() const { return _curAnim && _curAnim->paused; }
    bool set_paused(bool value);
    bool get_finished() const { return !_curAnim || _curAnim->finished; }
    bool set_finished(bool value);
    // Shows the frame at the index (modulo the frame count, keeping its sign) and tells `callback`.
    int32_t set_frameIndex(int32_t index);
    // The name of the sprite's current frame.
    std::optional<std::string> get_frameName() const;
    // Leaves the current animation and shows the named frame; an unknown name changes nothing.
    std::optional<std::string> set_frameName(std::optional<std::string> name);
    int32_t get_numFrames() const;
    int32_t get_frames() const { return get_numFrames(); }

    bool exists(const std::string& name) const;
    rt::Ref<OrbAnimation> getByName(const std::string& name) const;
    std::vector<rt::Ref<OrbAnimation>> getAnimationList() const;
    std::vector<std::string> getNameList() const;
    // Takes the animation out of the map and destroys it.
    void remove(const std::string& name);
    // Moves the animation to the new name, replacing (not destroying) what was there.
    void rename(const std::string& oldName, const std::string& newName);
    // Position of that very frame in the sprite's frame list, or −1.
    int32_t getFrameIndex(const OrbFrame* frame) const;
    // The frame's own duration; 0 for an index outside the sprite's frames.
    double getFrameDuration(int32_t index) const;

    void fireCallback();
    void fireFinishCallback(const std::optional<std::string>& name);

    // Replaces every animation by one that shows the frame for the sprite's angle.
    void createPrerotated(OrbAnimationController* controller = nullptr);
    void clearPrerotated();

    // Destroys every animation and starts an empty map; no current animation.
    void clearAnimations();
    void destroyAnimations();
    void destroy() override;

    // Builders. Each stores a new animation under its name, replacing (not stopping or
    // destroying) one stored there; the appenders extend an existing animation's frame list.
    // Drops indices ≥ numFrames (warning); `frames` is kept as given when nothing was dropped.
    void add(const std::string& name, rt::Ref<rt::Array> frames, double frameRate = 30, bool looped = true,
             bool flipX = false, bool flipY = false);
    void addByNames(const std::string& name, const rt::Ref<rt::Array>& frameNames, double frameRate = 30, bool looped = true,
                    bool flipX = false, bool flipY = false);
    void addByStringIndices(const std::string& name, const std::string& prefix, const rt::Ref<rt::Array>& indices,
                            const std::string& postfix, double frameRate = 30, bool looped = true, bool flipX = false,
                            bool flipY = false);
    void addByIndices(const std::string& name, const std::string& prefix, const rt::Ref<rt::Array>& indices,
                      const std::string& postfix, double frameRate = 30, bool looped = true, bool flipX = false,
                      bool flipY = false);
    // Every frame whose name starts with the prefix, in the order of the numbers in the names.
    void addByPrefix(const std::string& name, const std::string& prefix, double frameRate = 30, bool looped = true,
                     bool flipX = false, bool flipY = false);
    void append(const std::string& name, const rt::Ref<rt::Array>& frames);
    void appendByNames(const std::string& name, const rt::Ref<rt::Array>& frameNames);
    void appendByStringIndices(const std::string& name, const std::string& prefix, const rt::Ref<rt::Array>& indices,
                               const std::string& postfix);
    void appendByIndices(const std::string& name, const std::string& prefix, const rt::Ref<rt::Array>& indices,
                         const std::string& postfix);
    void appendByPrefix(const std::string& name, const std::string& prefix);

    // Frame lookups; each appends frame indices to `addTo`.
    void byNamesHelper(rt::Array* addTo, const rt::Ref<rt::Array>& frameNames) const;
    // Looks up prefix + index text + postfix.
    void byStringIndicesHelper(rt::Array* addTo, const std::string& prefix, const rt::Ref<rt::Array>& indices,
                               const std::string& postfix) const;
    // The frames whose names hold the numbers between prefix and postfix.
    void byIndicesHelper(rt::Array* addTo, const std::string& prefix, const rt::Ref<rt::Array>& indices,
                         const std::string& postfix) const;
    // Sorts the (non-empty) frames by the numbers in their names and appends their indices.
    void byPrefixHelper(rt::Array* addTo, std::vector<rt::Ref<OrbFrame>>& frames, const std::string& prefix) const;
    // Appends the sprite's frames whose names start with the prefix, without those of destroyed
    // graphics. The flag has no effect.
    void findByPrefix(std::vector<rt::Ref<OrbFrame>>& frames, const std::string& prefix, bool logError = true) const;
    // The first frame whose name is prefix, an integer equal to `number`, postfix; or −1.
    int32_t findSpriteFrame(const std::string& prefix, int32_t number, const std::string& postfix) const;
    // Takes out the frames of destroyed graphics; returns them in their former order.
    std::vector<rt::Ref<OrbFrame>> removeInvalidFrames(std::vector<rt::Ref<OrbFrame>>& frames) const;

    // Rebuilds the other controller's animations here, plays its current one and shows its frame.
    OrbAnimationController* copyFrom(OrbAnimationController* other);

private:
    // Destroys every stored animation and leaves none current; the map itself stays.
    void destroyEachAnimation();
    // The animation stored under the name; null for a missing or null entry.
    rt::Ref<OrbAnimation> lookup(const std::string& name) const;
    // The named animation, or null after the "No animation called" warning.
    rt::Ref<OrbAnimation> lookupOrWarn(const std::string& name) const;
    // The frame list of the named animation, to append to; null after the warning, or when a
    // script took the list away.
    rt::Array* appendTarget(const std::string& name) const;
    void store(const std::string& name, rt::Ref<OrbAnimation> anim);
    // The sprite's frame collection, or null.
    const OrbFramesCollection* spriteFrames() const;
};
