/*
 * Connects a video player to a sprite through four listeners: one loads the video's picture as the
 * graphic, the others follow the game's volume and the window's focus. The constructor adds them,
 * and `leaveSignals` takes them off again, from `destroy` as well as from the destructor. Each
 * listener reaches the sprite through the shared link and tests `bitmap` before it touches the
 * video.
 */
#include "orb/video/OrbVideoSprite.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbSignal0.h"

OrbVideoSprite::OrbVideoSprite(double x, double y) : OrbSprite(x, y), bitmap(rt::make<platform::Video>()) {
    // The listeners capture this local copy, because naming `link_` in them would capture `this`,
    // a raw pointer to the sprite.
    const rt::Ref<OwnerLink<OrbVideoSprite>> link = link_;
    showPicture_ = platform::VideoEvent::listener("showPicture", [link] {
        const rt::Ref<OrbVideoSprite> self = link->hold();
        if (self && self->bitmap && self->bitmap->bitmapData) self->loadGraphic(rt::Value(self->bitmap->bitmapData));
    });
    followVolume_ = platform::VideoEvent::listener("followVolume", [link] {
        const rt::Ref<OrbVideoSprite> self = link->hold();
        // Runs on each post-update signal, so a volume set straight on the video lasts only until
        // the next one.
        if (self && self->bitmap && OrbG::sound) self->bitmap->setVolume(OrbG::sound->muted ? 0 : OrbG::sound->volume);
    });
    pauseOnFocusLost_ = platform::VideoEvent::listener("pauseOnFocusLost", [link] {
        const rt::Ref<OrbVideoSprite> self = link->hold();
        if (!self || !self->bitmap || !self->bitmap->isPlaying()) return;
        self->bitmap->pause();
        // Set only when the video was playing, so one that was already paused stays paused when
        // focus returns.
        self->pausedByFocus_ = true;
    });
    resumeOnFocus_ = platform::VideoEvent::listener("resumeOnFocus", [link] {
        const rt::Ref<OrbVideoSprite> self = link->hold();
        if (!self || !self->pausedByFocus_) return;
        self->pausedByFocus_ = false;
        if (self->bitmap) self->bitmap->resume();
    });
    bitmap->onFormatSetup->add(showPicture_);
    // `OrbG::signals` is used without a test here, so it must exist before a sprite is made.
    OrbG::signals->postUpdate->add(followVolume_);
    OrbG::signals->focusLost->add(pauseOnFocusLost_);
    OrbG::signals->focusGained->add(resumeOnFocus_);
}

OrbVideoSprite::~OrbVideoSprite() {
    // Cut first, since `hold` would otherwise take a new reference to a sprite already being
    // destroyed.
    link_->target = nullptr;
    leaveSignals();
}

bool OrbVideoSprite::load(const std::string& location, const std::vector<std::string>& options) {
    return bitmap && bitmap->load(location, options);
}

void OrbVideoSprite::kill() {
    if (bitmap) bitmap->pause();
    OrbSprite::kill();
}

void OrbVideoSprite::leaveSignals() {
    if (OrbG::signals) {
        OrbG::signals->postUpdate->remove(followVolume_);
        OrbG::signals->focusLost->remove(pauseOnFocusLost_);
        OrbG::signals->focusGained->remove(resumeOnFocus_);
    }
    if (bitmap) bitmap->onFormatSetup->remove(showPicture_);
}

void OrbVideoSprite::destroy() {
    // Must come before the listeners are cleared below, because `remove` is given those same
    // values.
    leaveSignals();
    if (bitmap) bitmap->dispose();
    showPicture_ = followVolume_ = pauseOnFocusLost_ = resumeOnFocus_ = rt::Value();
    OrbSprite::destroy();
}

RT_REFLECT(OrbVideoSprite, "orb.video.OrbVideoSprite", OrbSprite) {
    r.construct([](rt::Args a) { return rt::make<OrbVideoSprite>(a.num(0), a.num(1)); });
    r.field("bitmap", &OrbVideoSprite::bitmap);
    r.method("load", &OrbVideoSprite::load, {rt::Value()});
    r.method("kill", &OrbVideoSprite::kill);
    r.method("destroy", &OrbVideoSprite::destroy);
}
