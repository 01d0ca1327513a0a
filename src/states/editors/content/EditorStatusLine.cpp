/*
 * Shows one message at a time as a text over a dark backing, both made once, hidden, by `create`
 * and reused. `show` recolours and refills the text, fits the backing to it and starts the same
 * hold and fade on both.
 */
#include "states/editors/content/EditorStatusLine.h"

#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/MenuFx.h"

namespace {

constexpr double kShownSeconds = 4;
constexpr double kFadeSeconds = 1;
constexpr double kBackingAlpha = 0.7;
constexpr double kBackingMargin = 6;

// Shown at `alpha`, then faded out with the line.
void fadeOut(const rt::Ref<OrbSprite>& sprite, double alpha) {
    sprite->set_alpha(alpha);
    // The fade of an earlier message may still be waiting or running; left alone, it would dim the
    // new message too early.
    OrbTween::cancelTweensOf(rt::Value(sprite));
    OrbTween::tween(rt::Value(sprite), menufx::fields({{"alpha", 0}}), kFadeSeconds,
                    menufx::fields({{"startDelay", kShownSeconds}}));
}

}  // namespace

void EditorStatusLine::create(OrbState& state, const rt::Ref<rt::Array>& cameras, std::optional<double> y) {
    backing_ = rt::make<OrbSprite>();
    backing_->makeGraphic(1, 1, 0xFF000000);
    backing_->scrollFactor->set(0, 0);
    if (cameras) backing_->set_cameras(cameras);
    backing_->set_alpha(0);
    // Added before the text, so that it is drawn behind it.
    state.add(backing_.get());
    text_ = rt::make<OrbText>(0, y.value_or(OrbG::height - 60), OrbG::width, "", 20);
    text_->set_alignment("center");
    text_->set_borderStyle(OrbTextBorderStyle::OUTLINE_FAST);
    text_->set_borderSize(1);
    text_->scrollFactor->set(0, 0);
    if (cameras) text_->set_cameras(cameras);
    text_->set_alpha(0);
    state.add(text_.get());
}

void EditorStatusLine::show(const std::string& message, bool isError) {
    // A message shown before `create` is dropped.
    if (!text_) return;
    text_->set_color(isError ? 0xFFFF0000 : 0xFFFFFFFF);
    text_->set_text(message);
    fadeOut(text_, 1);
    // The line is centred across the screen; the backing spans its text only.
    const double width = rt::deref(text_->textField).textWidth() + 2 * kBackingMargin;
    const double height = text_->get_height() + kBackingMargin;
    backing_->setGraphicSize(width, height);
    backing_->updateHitbox();
    // A 200 pixel text gets a backing 212 wide; in a 1280 wide line it starts 534 pixels from the
    // line's left edge. Half the margin, 3 pixels, lies above the text and half below.
    backing_->setPosition(text_->x + (text_->get_width() - width) / 2, text_->y - kBackingMargin / 2);
    // An empty message keeps the backing invisible instead of leaving a bare strip.
    fadeOut(backing_, message.empty() ? 0 : kBackingAlpha);
}
