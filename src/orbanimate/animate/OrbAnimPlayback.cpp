// OrbAnim: the frame setter, playing by name, stepping with time, and frame labels.
#include <algorithm>
#include <cmath>

#include "orb/OrbG.h"
#include "orbanimate/AtlasLog.h"
#include "orbanimate/animate/OrbAnim.h"
#include "runtime/Numbers.h"

namespace {
// The frame `frame` steps from the end of `length` frames, as a reversed play starts it; a
// script's frame at the ends of the integer range stops there instead of overflowing.
int32_t fromTheEnd(int32_t length, int32_t frame) {
    // With 10 frames, frame 0 gives 9 and frame 3 gives 6. The frame is widened to 64 bits before
    // it is negated, because the smallest 32-bit integer has no positive counterpart in 32 bits.
    return rt::saturatingAdd(rt::wrapSub(length, 1), -static_cast<int64_t>(frame));
}
}  // namespace

// Looks the symbol up by name on each call instead of keeping a pointer, so a symbol that a script
// replaces in the dictionary takes effect at once. Callers must expect null.
OrbSymbol* OrbAnim::get_curSymbol() const {
    if (!curInstance || !curInstance->symbol || !curInstance->symbol->name) return nullptr;
    return symbolNamed(*curInstance->symbol->name);
}

int32_t OrbAnim::get_curFrame() const {
    const OrbSymbol* symbol = get_curSymbol();
    // The position is stored in the symbol, so two instances that name the same symbol share it.
    return symbol ? symbol->_curFrame : 0;
}

int32_t OrbAnim::set_curFrame(int32_t value) {
    OrbSymbol* symbol = get_curSymbol();
    if (!symbol) return 0;
    const int32_t length = symbol->get_length();
    // With 10 frames, Loop turns 12 into 2 and any negative value into 9, which is how a reversed
    // loop passes from the first frame to the last. PlayOnce turns 12 into 9 and -3 into 0.
    // SingleFrame stores the value as given.
    switch (get_loopType()) {
    case Loop::Loop:
        // A symbol without frames has nowhere to wrap to: it stays on frame 0.
        value = length <= 0 ? 0 : (value < 0 ? length - 1 : value % length);
        break;
    case Loop::PlayOnce: value = std::min(std::max(value, 0), length - 1); break;
    case Loop::SingleFrame: break;
    }
    symbol->_curFrame = value;
    if (get_symbolType() == SymbolT::MovieClip && !swfRender) symbol->_curFrame = 0;
    return symbol->_curFrame;
}

int32_t OrbAnim::get_length() const {
    const OrbSymbol* symbol = get_curSymbol();
    return symbol ? symbol->get_length() : 0;
}

bool OrbAnim::get_finished() const {
    // Looping and single-frame instances never count as finished, so only PlayOnce makes `play`
    // restart by itself or `step` stop early.
    if (get_loopType() != Loop::PlayOnce) return false;
    return get_reversed() ? get_curFrame() == 0 : get_curFrame() >= get_length() - 1;
}

double OrbAnim::set_framerate(double value) {
    // The delay is derived here and has to change with the rate: 24 gives about 0.0417 seconds.
    // Rate 0 gives infinity, which `step` never reaches.
    frameDelay = 1 / value;
    return framerate = value;
}

Loop OrbAnim::get_loopType() const {
    return curInstance && curInstance->symbol ? curInstance->symbol->loop : Loop::Loop;
}

Loop OrbAnim::set_loopType(Loop value) {
    if (curInstance && curInstance->symbol) curInstance->symbol->set_loop(value);
    return value;
}

SymbolT OrbAnim::set_symbolType(SymbolT value) {
    if (curInstance && curInstance->symbol) curInstance->symbol->set_type(value);
    return value;
}

bool OrbAnim::get_reversed() const { return curInstance && curInstance->symbol && curInstance->symbol->reverse; }

bool OrbAnim::set_reversed(bool value) {
    if (curInstance && curInstance->symbol) curInstance->symbol->reverse = value;
    return value;
}

SymbolT OrbAnim::get_symbolType() const {
    return curInstance && curInstance->symbol ? curInstance->symbol->type : SymbolT::Graphic;
}

void OrbAnim::play(const std::string& name, bool force, bool reverse, int32_t frame) {
    pause();
    // Asked before the instance is switched, so it concerns the animation that was playing until
    // now: one that had run to its end starts over.
    force = force || get_finished();
    if (!name.empty()) {
        if (const rt::Value stored = getByName(name); !stored.isNull()) {
            const AnimationEntry entry = AnimationEntry::of(stored);
            set_framerate(entry.frameRate == 0 && metadata ? metadata->frameRate : entry.frameRate);
            // A different instance starts at the requested frame; asking again for the one already
            // playing keeps its position unless forced.
            force = force || entry.instance != curInstance;
            curInstance = entry.instance;
        } else if (metadata && metadata->name == name) {
            // The main symbol's own name selects the stage instance. `force` stays as it was, so
            // without it playback goes on from the frame the symbol holds.
            curInstance = stageInstance;
        } else if (symbolDictionary && symbolDictionary->exists(name) && curInstance && curInstance->symbol) {
            // A bare symbol name redirects the current instance instead of making a new one. The
            // name is assigned after the reset so that the reset cannot undo it.
            curInstance->symbol->reset();
            curInstance->symbol->name = name;
        } else {
            // An unknown name is only reported: the current instance is still given the direction
            // and resumed below.
            atlasError("There's no animation called " + name + "!");
        }
    }
    // Has to follow the choice of instance, because the length and the loop mode are those of the
    // new one.
    if (force) set_curFrame(reverse ? fromTheEnd(get_length(), frame) : frame);
    set_reversed(reverse);
    resume();
}

void OrbAnim::playElement(const rt::Ref<OrbElement>& element, bool force, bool reverse, int32_t frame) {
    force = force || get_finished() || element != curInstance;
    // Leaves everything as it is, including a paused state, when the same unfinished element is
    // asked for without force.
    if (element == curInstance && !force) return;
    pause();
    curInstance = element ? element : stageInstance;
    if (force) set_curFrame(reverse ? fromTheEnd(get_length(), frame) : frame);
    resume();
}

void OrbAnim::stop() {
    pause();
    set_curFrame(0);
}

void OrbAnim::finish() {
    stop();
    // `stop` has already gone to frame 0, which is the end of a reversed animation; a forward one
    // still has to move to its last frame.
    if (!get_reversed()) set_curFrame(get_length() - 1);
}

void OrbAnim::update(double elapsed) {
    // The instance's render update runs first, also while paused, so that movie clips keep
    // moving; nested symbols follow the frame shown before this step (one frame behind).
    if (curInstance && symbolDictionary)
        curInstance->updateRender(elapsed * timeScale * OrbG::animationTimeScale, get_curFrame(), *symbolDictionary);
    step(elapsed);
}

void OrbAnim::step(double elapsed) {
    // A delay that is not positive (an infinite or negative frame rate) never steps.
    if (!(frameDelay > 0) || !isPlaying || get_finished()) return;
    // Time left over is carried to the next step. At 24 frames a second, 0.1 seconds advances two
    // frames and leaves about 0.017.
    _tick += elapsed;
    // A huge step (a time scale or frame rate of 1e308 from a script) advances a bounded number
    // of frames and drops the rest of the time, instead of stepping without end.
    constexpr int32_t kMaxFramesPerStep = 1024;
    for (int32_t steps = 0; _tick > frameDelay; ++steps) {
        if (steps == kMaxFramesPerStep) {
            _tick = 0;
            break;
        }
        set_curFrame(get_reversed() ? get_curFrame() - 1 : get_curFrame() + 1);
        // Each frame passed fires its own callbacks, even when one step covers several. The symbol
        // is looked up anew each time, since a callback or listener may have switched the
        // animation.
        if (OrbSymbol* symbol = get_curSymbol()) symbol->fireCallbacks(symbol->_curFrame);
        onFrame->dispatch1(rt::Value(get_curFrame()));
        _tick -= frameDelay;
    }
    if (get_loopType() != Loop::SingleFrame && get_curFrame() == (get_reversed() ? 0 : get_length() - 1)) {
        // Pauses before the dispatch, so that a listener which starts another animation is not
        // paused again afterwards.
        if (get_loopType() == Loop::PlayOnce) pause();
        onComplete->dispatch0();
    }
}

rt::Ref<OrbKeyFrame> OrbAnim::getFrameLabel(const std::string& name, const rt::Value& layer) const {
    const OrbSymbol* symbol = get_curSymbol();
    return symbol ? symbol->getFrameLabel(name, layer) : nullptr;
}

std::vector<rt::Ref<OrbKeyFrame>> OrbAnim::getFrameLabels(const rt::Value& layer) const {
    const OrbSymbol* symbol = get_curSymbol();
    return symbol ? symbol->getFrameLabels(layer) : std::vector<rt::Ref<OrbKeyFrame>>{};
}

std::optional<std::string> OrbAnim::getNextToFrameLabel(const std::string& name) const {
    const OrbSymbol* symbol = get_curSymbol();
    const rt::Ref<OrbKeyFrame> next = symbol ? symbol->getNextToFrameLabel(name) : nullptr;
    return next ? next->name : std::nullopt;
}

bool OrbAnim::removeAllCallbacksFrom(const std::string& label) {
    OrbSymbol* symbol = get_curSymbol();
    return symbol && symbol->removeAllCallbacksFrom(label);
}

void OrbAnim::goToFrameLabel(const std::string& name, const rt::Value& layer) {
    // Ends in the playing state even if the animation was paused before or the label does not
    // exist.
    pause();
    if (const rt::Ref<OrbKeyFrame> label = getFrameLabel(name, layer)) set_curFrame(label->index);
    resume();
}

bool OrbAnim::addCallbackTo(const std::string& label, const rt::Value& callback) {
    OrbSymbol* symbol = get_curSymbol();
    // Callbacks are registered on the symbol, not the instance, so they stay with it when another
    // animation becomes current.
    return symbol && symbol->addCallbackTo(label, callback);
}

bool OrbAnim::removeCallbackFrom(const std::string& label, const rt::Value& callback) {
    OrbSymbol* symbol = get_curSymbol();
    return symbol && symbol->removeCallbackFrom(label, callback);
}

rt::Value OrbAnim::getCallbackFrom(const std::string& label, const rt::Value& callback) {
    OrbSymbol* symbol = get_curSymbol();
    return symbol ? symbol->getCallbackFrom(label, callback) : rt::Value();
}
