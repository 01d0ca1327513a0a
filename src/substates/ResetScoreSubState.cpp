/*
 * Builds the prompt once in the constructor and then drives it from `update`. Text rows start
 * transparent and go into `alphabetArray`, which `update` walks to fade them in, while the two
 * answers stay out of it because `updateOptions` sets their alpha. `onYes` is the only state the
 * player changes: a toggle flips it and calls `updateOptions`, and accept reads it to decide
 * whether `Highscore` is touched. Either answer closes the prompt.
 */
#include "substates/ResetScoreSubState.h"

#include <algorithm>

#include "backend/Controls.h"
#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/Language.h"
#include "backend/WeekData.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "states/MenuFx.h"

namespace {

// Both tables are indexed by 1 for the chosen answer and 0 for the other; reading them with `c`
// and `1 - c` gives the two answers opposite entries.
constexpr double kScales[] = {0.75, 1};
constexpr double kAlphas[] = {0.6, 1.25};

void centreX(OrbObject& object) { object.set_x((OrbG::width - object.get_width()) * 0.5); }

}  // namespace

ResetScoreSubState::ResetScoreSubState(const std::string& song, int32_t difficulty, const std::string& character,
                                       int32_t week)
    : song(song), difficulty(difficulty), week(week) {
    std::string name = song;
    // In week mode the week's display name replaces the song; a week without data or without a
    // name leaves only the difficulty suffix.
    if (week >= 0) {
        const auto* data = WeekData::weeksLoaded->get(WeekData::weeksList->get(week).toString()).as<WeekData>();
        name = data ? data->weekName.value_or("") : std::string();
    }
    name += " (" + Difficulty::getString(difficulty) + ")?";

    bg = rt::make<OrbSprite>();
    bg->makeGraphic(OrbG::width, OrbG::height, 0xFF000000);
    bg->set_alpha(0);
    bg->scrollFactor->set(0, 0);
    add(bg.get());

    // The length counts bytes and includes the difficulty suffix: "Tutorial (Hard)?" has 16 and
    // keeps full size, while 19 or more shrinks to 0.8.
    const double k = name.size() > 18 ? 0.8 : 1;
    const rt::Ref<Alphabet> question = row(180, Language::getPhrase("reset_score", rt::Value("Reset the score of")));
    // Built by hand instead of through `row`, which centres at once: here the scale has to be set
    // before the centring measures the width.
    const rt::Ref<Alphabet> subject = rt::make<Alphabet>(0, question->y + 90, name, true);
    subject->set_scaleX(k);
    centreX(*subject);
    // Shifts the name right to make room for the icon, whose right edge then overlaps the name's
    // left edge by 10 * k.
    if (week == -1) subject->set_x(subject->x + 60 * k);
    alphabetArray->push(rt::Value(subject));
    subject->set_alpha(0);
    add(subject.get());

    if (week == -1) {
        icon = rt::make<HealthIcon>(character);
        icon->setGraphicSize(static_cast<int32_t>(icon->width * k));
        icon->updateHitbox();
        icon->set_x(subject->x - icon->width + 10 * k);
        icon->set_y(subject->y - 30);
        icon->set_alpha(0);
        add(icon.get());
    }

    yesText = rt::make<Alphabet>(0, subject->y + 150, Language::getPhrase("Yes"), true);
    centreX(*yesText);
    yesText->set_x(yesText->x - 200);
    add(yesText.get());
    noText = rt::make<Alphabet>(0, subject->y + 150, Language::getPhrase("No"), true);
    centreX(*noText);
    noText->set_x(noText->x + 200);
    add(noText.get());
    for (const rt::Value& letter : yesText->letters->items)
        if (auto* sprite = letter.as<OrbSprite>()) sprite->set_color(0xFFFF0000);
    // Needs both answers and, in song mode, the icon to exist; with `onYes` still false, the
    // prompt opens on No.
    updateOptions();
}

// Adds a centred, transparent line registered for the fade, and returns it so the caller can place
// the next line relative to it.
rt::Ref<Alphabet> ResetScoreSubState::row(double y, const std::string& text) {
    auto line = rt::make<Alphabet>(0, y, text, true);
    centreX(*line);
    alphabetArray->push(rt::Value(line));
    line->set_alpha(0);
    add(line.get());
    return line;
}

void ResetScoreSubState::updateOptions() {
    const int32_t c = onYes ? 1 : 0;
    yesText->set_alpha(kAlphas[c]);
    yesText->scale->set(kScales[c], kScales[c]);
    noText->set_alpha(kAlphas[1 - c]);
    noText->scale->set(kScales[1 - c], kScales[1 - c]);
    // The icon shows frame 1 on Yes and frame 0 on No; week mode has no icon, and an icon may have
    // no current animation.
    if (icon && icon->animation->get_curAnim()) icon->animation->get_curAnim()->set_curFrame(c);
}

void ResetScoreSubState::update(double elapsed) {
    // The background gains 1.5 a second up to 0.6 and the rows 2.5 a second, so both fades take
    // about 0.4 seconds.
    bg->set_alpha(std::min(bg->alpha + 1.5 * elapsed, 0.6));
    for (const rt::Value& entry : alphabetArray->items)
        if (auto* line = entry.as<Alphabet>()) line->set_alpha(line->alpha + 2.5 * elapsed);
    if (icon) icon->set_alpha(icon->alpha + 2.5 * elapsed);

    Controls& controls = *Controls::instance;
    if (controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P()) {
        menufx::playSound("scrollMenu");
        onYes = !onYes;
        updateOptions();
    }
    if (controls.get_BACK()) {
        menufx::playSound("cancelMenu");
        close();
    } else if (controls.get_ACCEPT()) {
        if (onYes) {
            if (week == -1) Highscore::resetSong(song, difficulty);
            else Highscore::resetWeek(WeekData::weeksList->get(week).toString(), difficulty);
        }
        menufx::playSound("cancelMenu");
        close();
    }
    MusicBeatSubstate::update(elapsed);
}

RT_REFLECT(ResetScoreSubState, "substates.ResetScoreSubState", MusicBeatSubstate) {
    using C = ResetScoreSubState;
    r.construct([](rt::Args a) {
        return rt::make<ResetScoreSubState>(a.str(0), a.integer(1), a.str(2), a.integer(3, -1));
    });
    r.field("bg", &C::bg);
    r.field("alphabetArray", &C::alphabetArray);
    r.field("icon", &C::icon);
    r.field("onYes", &C::onYes);
    r.field("yesText", &C::yesText);
    r.field("noText", &C::noText);
    r.field("song", &C::song);
    r.field("difficulty", &C::difficulty);
    r.field("week", &C::week);
    r.method("update", &C::update);
    r.method("updateOptions", &C::updateOptions);
}
