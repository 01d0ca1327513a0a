/*
 * Draws the volume tray, a label with ten bars, and saves the sound settings when it leaves.
 * `show` puts it at the top edge, restarts its timer and lights the bars from `OrbG::sound`;
 * `update` waits out the timer, slides the tray up and, once it is out of view, hides it and
 * writes the save.
 */
#include "orb/system/ui/OrbSoundTray.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/app/Lib.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/Error.h"

OrbSoundTray::OrbSoundTray() {
    visible = false;
    scaleX = scaleY = _defaultScale;
    auto background = rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(_width, 30, true, 0x7F000000));
    // Throws without a game object or a stage, so the tray can be built only after both exist.
    screenCenter();
    addChild(background);

    auto label = rt::make<platform::TextField>();
    label->setWidth(background->width());
    label->setHeight(background->height());
    label->multiline = true;
    label->setWordWrap(true);
    label->selectable = false;
    auto format = rt::make<platform::TextFormat>(OrbAssets::FONT_DEFAULT, 10.0, 0xFFFFFFu);
    format->align = platform::TextFormatAlign::CENTER;
    label->setDefaultTextFormat(format);
    addChild(label);
    label->setText("VOLUME");
    label->y = 16;

    _bars = rt::make<rt::Array>();
    for (int32_t i = 0; i < 10; ++i) {
        auto bar = rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(4, i + 1, false, 0xFFFFFFFF));
        // Bar i is i + 1 high and starts at 14 - i, so every bar ends at 15 and they share a
        // baseline: the first spans 14 to 15, the last 5 to 15.
        bar->x = 10 + 6 * i;
        bar->y = 14 - i;
        addChild(bar);
        _bars->push(rt::Value(bar));
    }
    // Placed after the children are added, since they determine the height; the tray starts just
    // above the top edge.
    y = -height();
    visible = false;
}

void OrbSoundTray::show(bool up) {
    if (!silent) {
        if (auto sound = OrbAssets::getSound(up ? volumeUpSound : volumeDownSound))
            OrbG::sound->load(rt::Value(sound))->play();
    }
    // In seconds. Showing the tray again restarts the wait, even in the middle of its slide.
    _timer = 1;
    y = 0;
    visible = true;
    active = true;
    // Bars of the volume taken within 0..1, whatever number it holds (NaN lights none).
    const double level = OrbG::sound->volume;
    // Rounds to the nearest bar: 0.72 gives 7.7 and lights 7, 0.78 gives 8.3 and lights 8.
    const int32_t lit =
        OrbG::sound->muted || !(level > 0) ? 0 : int32_t(std::floor(std::min(level, 1.0) * 10 + 0.5));
    for (int32_t i = 0; i < _bars->length(); ++i)
        if (auto* bar = _bars->get(i).as<platform::Bitmap>()) bar->setAlpha(i < lit ? 1 : 0.5);
}

void OrbSoundTray::update(double ms) {
    if (_timer > 0) {
        _timer -= ms / 1000;
        return;
    }
    // Already out of view: returning here keeps the save below to once per showing.
    if (y <= -height()) return;
    // Moves half the tray's height per second, so leaving takes about two seconds; a 16 ms step at
    // height 60 moves it 0.48.
    y -= ms / 1000 * height() * 0.5;
    if (y > -height()) return;
    visible = false;
    active = false;
    if (!OrbG::save->get_isBound()) return;
    // These field names must match the ones `loadSavedPrefs` reads.
    rt::setField(OrbG::save->get_data(), "mute", rt::Value(OrbG::sound->muted));
    rt::setField(OrbG::save->get_data(), "volume", rt::Value(OrbG::sound->volume));
    OrbG::save->flush();
}

void OrbSoundTray::screenCenter() {
    scaleX = scaleY = _defaultScale;
    platform::Sprite* root = platform::Lib::current();
    if (!OrbG::game || !root || !root->stage()) rt::throwNullReference();
    // A child of the game object: its offset is taken out so the tray is centred in the window.
    x = (root->stage()->stageWidth() - _width * _defaultScale) * 0.5 - OrbG::game->x;
}

RT_REFLECT(OrbSoundTray, "orb.system.ui.OrbSoundTray", platform::Sprite) {
    r.construct([](rt::Args) { return rt::make<OrbSoundTray>(); });
    r.field("active", &OrbSoundTray::active);
    r.field("_timer", &OrbSoundTray::_timer);
    r.field("_bars", &OrbSoundTray::_bars);
    r.field("_width", &OrbSoundTray::_width);
    r.field("_defaultScale", &OrbSoundTray::_defaultScale);
    r.field("volumeUpSound", &OrbSoundTray::volumeUpSound);
    r.field("volumeDownSound", &OrbSoundTray::volumeDownSound);
    r.field("silent", &OrbSoundTray::silent);
    r.method("show", &OrbSoundTray::show, {false});
    r.method("update", &OrbSoundTray::update);
    r.method("screenCenter", &OrbSoundTray::screenCenter);
}
