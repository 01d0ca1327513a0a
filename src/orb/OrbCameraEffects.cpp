/*
 * Runs the camera's flash, fade and shake. The start methods store the settings, the update
 * methods advance them by the elapsed time and call the completion callback, and drawFX paints
 * flash and fade as coloured rectangles through fill. Shake paints nothing: it moves flashSprite.
 * A positive alpha marks a running flash, a non-zero duration a running fade and a positive
 * duration a running shake; without `force` a running effect is not replaced.
 */
#include "orb/OrbCamera.h"

#include <cmath>

#include "orb/OrbCameraScale.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/OrbAxes.h"
#include "platform/display/Graphics.h"
#include "runtime/Function.h"

namespace {

// A duration of 0 or less would divide by zero; it ends at the next step instead.
double positiveDuration(double duration) { return duration <= 0 ? 0.000001 : duration; }

void callIfSet(const rt::Value& callback) {
    if (!callback.isNull()) rt::callValue(callback);
}

}  // namespace

void OrbCamera::flash(uint32_t color, double duration, const rt::Value& onComplete, bool force) {
    if (!force && _fxFlashAlpha > 0) return;
    _fxFlashColor = color;
    _fxFlashDuration = positiveDuration(duration);
    _fxFlashComplete = onComplete;
    _fxFlashAlpha = 1;
}

void OrbCamera::fade(uint32_t color, double duration, bool fadeIn, const rt::Value& onComplete, bool force) {
    if (_fxFadeDuration > 0 && !force) return;
    _fxFadeColor = color;
    _fxFadeIn = fadeIn;
    _fxFadeDuration = positiveDuration(duration);
    _fxFadeComplete = onComplete;
    _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
}

void OrbCamera::shake(double intensity, double duration, const rt::Value& onComplete, bool force,
                      std::optional<int32_t> axes) {
    if (!force && _fxShakeDuration > 0) return;
    _fxShakeIntensity = intensity;
    // Stored as given, since nothing divides by it; at 0 or less updateShake returns at once.
    _fxShakeDuration = duration;
    _fxShakeComplete = onComplete;
    _fxShakeAxes = axes.value_or(OrbAxes::XY);
}

void OrbCamera::stopFX() {
    _fxFlashAlpha = 0;
    // Also removes the cover that a finished fade-out leaves at alpha 1. No completion callback
    // runs from here.
    _fxFadeAlpha = 0;
    _fxFadeDuration = 0;
    _fxShakeDuration = 0;
    updateFlashSpritePosition();
}

void OrbCamera::completeFade() {
    // Cleared before the callback, so that the callback can start the next fade without `force`.
    _fxFadeDuration = 0;
    callIfSet(_fxFadeComplete);
}

void OrbCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha <= 0) return;
    // With a duration of 2 and steps of 0.5, each step takes off 0.25 and the fourth ends the
    // flash.
    _fxFlashAlpha -= elapsed / _fxFlashDuration;
    if (_fxFlashAlpha <= 0) callIfSet(_fxFlashComplete);
}

void OrbCamera::updateFade(double elapsed) {
    if (_fxFadeDuration == 0) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void OrbCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        callIfSet(_fxShakeComplete);
        return;
    }
    const bool whole = pixelPerfectShake.value_or(pixelPerfectRender);
    const auto offset = [&](double size) {
        // Intensity 0.05 on a width of 640 gives up to 32 game pixels either way. Rounding comes
        // before zoom and stage scale, so it is game pixels that stay whole.
        const double o = OrbG::random->float_(-1, 1) * _fxShakeIntensity * size;
        return whole ? std::floor(o + 0.5) : o;
    };
    if (OrbAxes::get_x(_fxShakeAxes)) flashSprite->x += offset(width) * zoom * stageScaleX();
    if (OrbAxes::get_y(_fxShakeAxes)) flashSprite->y += offset(height) * zoom * stageScaleY();
}

void OrbCamera::drawFX() {
    // An overlay colour without an alpha byte counts as opaque.
    const auto overlay = [this](uint32_t color, double alpha) {
        if (alpha <= 0) return;
        // Colour 0x80FF0000 at alpha 0.5 becomes about 0.25 (128 * 0.5 / 255) for tiles, and the
        // packed colour 0x40FF0000 otherwise.
        const uint32_t a = (color >> 24) ? (color >> 24) : 255;
        if (OrbG::renderTile) fill(color & 0xFFFFFF, true, a * alpha / 255);
        else fill(static_cast<uint32_t>(a * alpha) << 24 | (color & 0xFFFFFF));
    };
    overlay(_fxFlashColor, _fxFlashAlpha);
    overlay(_fxFadeColor, _fxFadeAlpha);
}

void OrbCamera::fill(uint32_t color, bool blendAlpha, double fxAlpha, platform::Graphics* graphics) {
    // blitFill gets neither fxAlpha nor graphics, so here the alpha has to be in the colour's top
    // byte.
    if (OrbG::renderBlit) return blitFill(color, blendAlpha);
    if (fxAlpha == 0) return;
    platform::Graphics& target = graphics ? *graphics : *canvas->graphics();
    target.beginFill(color & 0xFFFFFF, fxAlpha);
    // Reaches one pixel past the view on each side: width 640 with a margin of 20 gives x 19 and
    // width 602.
    target.drawRect(viewMarginX - 1, viewMarginY - 1, width - 2 * viewMarginX + 2, height - 2 * viewMarginY + 2);
    target.endFill();
}
