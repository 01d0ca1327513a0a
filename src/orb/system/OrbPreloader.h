#pragma once

#include "orb/system/OrbBasePreloader.h"
#include "platform/text/TextField.h"

// The engine's preloader screen, drawn at twice its size: a dark-blue field with a glow behind the
// engine emblem, a progress bar, the version and percent, corner shading and scan lines. The
// emblem and its glow flicker in with the progress, and the whole screen fades out in the last
// tenth.
class OrbPreloader : public OrbBasePreloader {
    RT_CLASS(OrbPreloader);

public:
    explicit OrbPreloader(double minDisplayTime = 0);

    rt::Ref<platform::Sprite> _buffer;
    rt::Ref<platform::Bitmap> _bmpBar;
    rt::Ref<platform::TextField> _text;
    rt::Ref<platform::Sprite> _logo;
    rt::Ref<platform::Sprite> _logoGlow;

    void create() override;
    void destroy() override;
    void update(double percent) override;

private:
    // A sprite with the emblem drawn on it, scaled and centred in the drawing area.
    rt::Ref<platform::Sprite> makeLogo();
};
