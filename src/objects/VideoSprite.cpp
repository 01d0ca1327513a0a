/*
 * Plays a video as a sprite group and ties its end to callbacks and cleanup. The constructor
 * stacks cover, video and dial, loads the video and puts listeners on its events. The end event
 * leads to `finishVideo`, which calls back and then destroys; a skip, detected in `update`, clears
 * `finishCallback` and dispatches that same event. The listeners hold a reference to the sprite,
 * so `destroy` has to remove them before it can be freed.
 */
#include "objects/VideoSprite.h"


#include "backend/ClientPrefs.h"
#include "backend/GameLog.h"
#include "cutscenes/SkipHold.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Function.h"

namespace {

// libVLC's count of repetitions before the end of a looping video is reported.
constexpr const char* kLoopOption = "input-repeat=65545";

// Takes the object out of the group's members when it is one of them.
void removeFrom(OrbGroup* group, OrbBasic* object) {
    if (!group) return;
    const auto& items = group->members->items;
    // Membership is checked first, so `remove` is called only for an actual member.
    if (std::any_of(items.begin(), items.end(), [object](const rt::Value& m) { return m.as<OrbBasic>() == object; }))
        group->remove(object);
}

}  // namespace

VideoSprite::VideoSprite(const std::string& videoName, bool waiting, bool canSkip, bool shouldLoop)
    : OrbTypedSpriteGroup(0, 0), videoName(videoName) {
    scrollFactor->set(0, 0);
    const rt::Ref<rt::Array>& cameras = OrbG::cameras->list;
    // The last camera of the list draws over the others. With an empty list the group keeps the
    // cameras it has.
    if (cameras->length() > 0) set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{cameras->items.back()}));

    this->waiting = waiting;
    if (!waiting) {
        cover = rt::make<OrbSprite>();
        cover->makeGraphic(1, 1, 0xFF000000);
        // One black pixel is stretched to 100 more than the game's size, so 1280x720 gives
        // 1380x820 and, once centred, an overhang of 50 on each side. It is added before the video
        // and so lies behind it.
        cover->scale->set(OrbG::width + 100, OrbG::height + 100);
        cover->screenCenter();
        cover->scrollFactor->set(0, 0);
        add(cover.get());
    }

    videoSprite = rt::make<OrbVideoSprite>(0, 0);
    videoSprite->set_antialiasing(ClientPrefs::data->antialiasing);
    add(videoSprite.get());
    if (canSkip) set_canSkip(true);
    // Loaded before the listeners take the sprite: a load refused past the scripts' memory bound
    // leaves nothing that holds a sprite whose construction failed.
    videoSprite->load(videoName, shouldLoop ? std::vector<std::string>{kLoopOption} : std::vector<std::string>{});

    // The listeners hold the sprite until destroy() takes them away.
    const rt::Ref<VideoSprite> self(this);
    // A looping video gets no end listener: `onEnd_` stays null, and the end event does not lead
    // to `finishVideo`.
    if (!shouldLoop) {
        onEnd_ = platform::VideoEvent::listener("finishVideo", [self] { self->finishVideo(); });
        videoSprite->bitmap->onEndReached->add(onEnd_);
    }
    onFormat_ = platform::VideoEvent::listener("fitVideo", [self] {
        OrbVideoSprite& video = *self->videoSprite;
        // Done when the video's format is set up, not at construction. The hitbox is refreshed
        // before centring, so that the centre is taken from the new size.
        video.setGraphicSize(OrbG::width, 0);
        video.updateHitbox();
        video.screenCenter();
    });
    videoSprite->bitmap->onFormatSetup->add(onFormat_);
}

void VideoSprite::play() {
    if (videoSprite) videoSprite->bitmap->play();
}

void VideoSprite::pause() {
    if (videoSprite) videoSprite->bitmap->pause();
}

void VideoSprite::resume() {
    if (videoSprite) videoSprite->bitmap->resume();
}

void VideoSprite::finishVideo() {
    if (alreadyDestroyed) return;
    // The callback or `destroy` may drop the last other reference; this one keeps the sprite alive
    // until the method returns.
    const rt::Ref<VideoSprite> self(this);
    if (!finishCallback.isNull()) rt::callValue(finishCallback);
    destroy();
}

bool VideoSprite::set_canSkip(bool value) {
    canSkip = value;
    // Tests whether a dial exists rather than the old value, so setting the same value twice
    // neither adds a second dial nor removes a missing one.
    if (value && !skipSprite) {
        skipSprite = SkipHold::makeDial();
        add(skipSprite.get());
    } else if (!value && skipSprite) {
        remove(skipSprite.get());
        skipSprite->destroy();
        skipSprite = nullptr;
    }
    return canSkip;
}

void VideoSprite::updateSkipAlpha() {
    if (skipSprite) SkipHold::show(*skipSprite, holdingTime, _timeToSkip);
}

void VideoSprite::update(double elapsed) {
    if (!canSkip) {
        OrbTypedSpriteGroup::update(elapsed);
        return;
    }
    holdingTime = SkipHold::advance(holdingTime, elapsed, _timeToSkip);
    updateSkipAlpha();
    // The members are updated here only while the hold is too short: after a skip they may already
    // be destroyed.
    if (holdingTime < _timeToSkip) {
        OrbTypedSpriteGroup::update(elapsed);
        return;
    }
    const rt::Ref<VideoSprite> self(this);
    if (!onSkip.isNull()) rt::callValue(onSkip);
    // Cleared before the event goes out, so that `finishVideo`, run by the end listener, finds no
    // callback and goes on to `destroy`. `onSkip` may itself have destroyed the sprite, which is
    // why the video is tested again below.
    finishCallback = rt::Value();
    if (videoSprite && videoSprite->bitmap) videoSprite->bitmap->onEndReached->dispatch();
    GameLog::trace("Skipped video");
}

void VideoSprite::destroy() {
    // The listeners hold this sprite, so they go whatever a script wrote to `alreadyDestroyed`.
    if (videoSprite && videoSprite->bitmap) {
        videoSprite->bitmap->onEndReached->remove(onEnd_);
        videoSprite->bitmap->onFormatSetup->remove(onFormat_);
    }
    // Lets go of the listeners, which hold this sprite in turn. `finishVideo` and `update` keep
    // their own reference meanwhile.
    onEnd_ = onFormat_ = rt::Value();
    // Marked first: a cover a script set to this video, or to one covered by it, comes back here.
    if (alreadyDestroyed) return;
    alreadyDestroyed = true;
    GameLog::trace("Video destroyed");
    if (cover) {
        // (A script may have taken the group away.)
        if (group) remove(cover.get());
        cover->destroy();
    }
    finishCallback = onSkip = rt::Value();
    // The sprite may be a member of the state or of its open substate, so both are searched before
    // the base class tears it down.
    if (const rt::Ref<OrbState> state = OrbG::get_state()) {
        removeFrom(state.get(), this);
        removeFrom(state->subState.get(), this);
    }
    // Comes last, since taking out the cover above still needs `group`.
    OrbTypedSpriteGroup::destroy();
}

RT_REFLECT(VideoSprite, "objects.VideoSprite", OrbTypedSpriteGroup) {
    using C = VideoSprite;
    r.construct([](rt::Args a) { return rt::make<C>(a.str(0), a.flag(1), a.flag(2), a.flag(3)); });
    r.functionField("finishCallback", &C::finishCallback);
    r.functionField("onSkip", &C::onSkip);
    r.field("_timeToSkip", &C::_timeToSkip);
    r.field("holdingTime", &C::holdingTime);
    r.field("videoSprite", &C::videoSprite);
    r.field("skipSprite", &C::skipSprite);
    r.field("cover", &C::cover);
    // Writes go through the setter, so that a script's change also adds or removes the dial.
    r.property("canSkip", &C::canSkip, nullptr, &C::set_canSkip);
    r.field("videoName", &C::videoName);
    r.field("waiting", &C::waiting);
    r.field("alreadyDestroyed", &C::alreadyDestroyed);
    r.method("play", &C::play);
    r.method("pause", &C::pause);
    r.method("resume", &C::resume);
    r.method("finishVideo", &C::finishVideo);
    r.method("updateSkipAlpha", &C::updateSkipAlpha);
    r.method("update", &C::update);
    r.method("destroy", &C::destroy);
}
