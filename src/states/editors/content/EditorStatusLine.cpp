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

}  // namespace

void EditorStatusLine::create(OrbState& state, const rt::Ref<rt::Array>& cameras, std::optional<double> y) {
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
    if (!text_) return;
    text_->set_color(isError ? 0xFFFF0000 : 0xFFFFFFFF);
    text_->set_text(message);
    text_->set_alpha(1);
    OrbTween::cancelTweensOf(rt::Value(text_));
    OrbTween::tween(rt::Value(text_), menufx::fields({{"alpha", 0}}), kFadeSeconds,
                    menufx::fields({{"startDelay", kShownSeconds}}));
}
