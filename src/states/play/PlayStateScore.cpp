// Judging a hit, the judgement sprites, the rating recalculation, the score text and the health
// icons' placing and easing (the replaceable steps' built-in forms).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "backend/Rating.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/Intact.h"
#include "runtime/BoundedSort.h"
#include "runtime/EntriesOf.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/play/PlayStateTweening.h"
#include "vorpalua/LuaUtils.h"

using PlayStateTweening::options;
using PlayStateTweening::record;

namespace {

// Prefix for the judgement image keys: empty for the "normal" UI, else `uiPrefix` followed by
// "UI/". The code that shows, lays aside and caches the sprites builds each key as folder, name,
// `uiPostfix`, so a change to that pattern has to reach all three or the images made ready are not
// the ones shown.
std::string ratingFolder() { return PlayState::stageUI != "normal" ? PlayState::uiPrefix + "UI/" : ""; }

// `comboOffset` entry, 0 when the list is shorter.
double comboOffset(int32_t index) { return ClientPrefs::data->comboOffset ? ClientPrefs::data->comboOffset->get(index).toFloat() : 0; }

}  // namespace

// Each step is kept as a function value and run through rt::callValue, so a replacement takes
// effect at the next call. The closures hold the owner link instead of the state: one that
// outlives its state finds a null target and returns null.
void PlayState::installReplaceableSteps() {
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    fullComboFunction = rt::makeFunction("fullComboFunction", 0, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        // Hits are read by position in `ratingsData`, so the order of that list decides the result
        // below. An entry that is not a Rating counts as no hits.
        const auto hitsOf = [self](int32_t index) {
            const Rating* rating = self->ratingsData->get(index).as<Rating>();
            return rating ? rating->hits : 0;
        };
        self->ratingFC = "";
        // Misses outrank everything: 3 give "SDCB", 10 give "Clear". Without misses the worst
        // judgement decides, so a single hit at index 2 gives "FC" even after fifty at index 0.
        // With no hits at all the text stays empty.
        if (self->songMisses > 0) self->ratingFC = self->songMisses < 10 ? "SDCB" : "Clear";
        else if (hitsOf(2) > 0 || hitsOf(3) > 0) self->ratingFC = "FC";
        else if (hitsOf(1) > 0) self->ratingFC = "GFC";
        else if (hitsOf(0) > 0) self->ratingFC = "SFC";
        return rt::Value();
    });
    updateScore = rt::makeFunction("updateScore", 2, [link](std::span<const rt::Value> args) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        const bool miss = !args.empty() && args[0].toBool();
        // A missing or null second argument means the bop is wanted, so a script may call this
        // with the miss flag alone.
        const bool bop = args.size() < 2 || args[1].isNull() || args[1].toBool();
        // A stop answer here skips the text, the bop and the onUpdateScore hook. The `true` keeps
        // a stop marker from ending a language's walk early, so later scripts of that language
        // still get the call.
        if (LuaUtils::isMarker(self->callOnScripts("preUpdateScore", {miss}, true), LuaUtils::Function_Stop)) return rt::Value();
        rt::callValue(self->updateScoreText);
        if (!miss && !self->cpuControlled && bop) self->doScoreBop();
        self->callOnScripts("onUpdateScore", {miss});
        return rt::Value();
    });
    updateScoreText = rt::makeFunction("updateScoreText", 0, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        std::string rating = Language::getPhrase("rating_" + self->ratingName, self->ratingName);
        // The percentage and the full combo text appear only once a note has counted; until then
        // the rating name stands alone.
        if (self->totalPlayed != 0) {
            const double percent = CoolUtil::floorDecimal(self->ratingPercent * 100, 2);
            rating += " (" + rt::Value(percent).toString() + "%) - " +
                      Language::getPhrase(self->ratingFC.value_or(""));
        }
        // The order of each list has to match the placeholders of its own phrase: the rating is
        // {2} in the instakill text, which has no misses, and {3} in the other.
        const std::string text =
            self->instakillOnMiss
                ? Language::getPhrase("score_text_instakill", "Score: {1} | Rating: {2}",
                                      rt::make<rt::Array>(std::initializer_list<rt::Value>{self->songScore, rating}))
                : Language::getPhrase("score_text", "Score: {1} | Misses: {2} | Rating: {3}",
                                      rt::make<rt::Array>(std::initializer_list<rt::Value>{
                                          self->songScore, self->songMisses, rating}));
        if (self->scoreTxt) self->scoreTxt->set_text(text);
        return rt::Value();
    });
    updateIconsPosition = rt::makeFunction("updateIconsPosition", 0, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        if (!self->healthBar || !self->iconP1 || !self->iconP2) return rt::Value();
        const double center = self->healthBar->barCenter;
        // Half of the growth over 150 pixels is added, so the offset follows the scale: at scale 1
        // the icon sits at center - 26, at 1.2 at center + 15 - 26 = center - 11.
        self->iconP1->x = center + (150 * self->iconP1->scale->x - 150) / 2 - 26;
        // Here half of the whole scaled width is taken off: center - 127 at scale 1, center - 142
        // at 1.2.
        self->iconP2->x = center - (150 * self->iconP2->scale->x) / 2 - 52;
        return rt::Value();
    });
    updateIconsScale = rt::makeFunction("updateIconsScale", 1, [link](std::span<const rt::Value> args) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        const double elapsed = args.empty() ? 0 : args[0].toFloat();
        // Exponential decay makes the easing independent of the frame rate, as two half steps
        // multiply to the same factor as one whole step. At rate 1 and 1/60 s, k is about 0.86,
        // which takes a scale of 1.2 to about 1.172. Without an argument k is 1 and the size
        // holds.
        const double k = std::exp(-elapsed * 9 * self->playbackRate);
        for (HealthIcon* icon : {self->iconP1.get(), self->iconP2.get()}) {
            if (!icon) continue;
            const double scale = 1 + (icon->scale->x - 1) * k;
            icon->scale->set(scale, scale);
            icon->updateHitbox();
        }
        return rt::Value();
    });
}

// The raw counts go to the scripts before the hook, so onRecalculateRating sees the new ones. If a
// script stops the built-in calculation, the rating fields are still pushed as they stand and the
// score is still updated, which lets the script fill in its own values.
void PlayState::RecalculateRating(bool badHit, bool scoreBop) {
    setOnScripts("score", songScore);
    setOnScripts("misses", songMisses);
    setOnScripts("hits", songHits);
    setOnScripts("combo", combo);
    if (!LuaUtils::isMarker(callOnScripts("onRecalculateRating", {}, true), LuaUtils::Function_Stop)) {
        ratingName = "?";
        // Guards the division below. With nothing played the name is "?" and the percentage keeps
        // its earlier value.
        if (totalPlayed != 0) {
            ratingPercent = std::clamp(totalNotesHit / totalPlayed, 0.0, 1.0);
            // The first rating whose bound the percent is below names it, else the last one; an
            // entry a script made that is no [name, bound] list is left out.
            rt::Ref<rt::Array> top;
            // Runs to the end on purpose, leaving the last valid entry in `top` as the fallback
            // name.
            for (rt::Array& rating : rt::entriesOf<rt::Array>(ratingStuff)) top = &rating;
            if (top) ratingName = top->get(0).toString();
            // A full 1 takes the last name without looking at any bound. Below it the first bound
            // above the percentage wins, so the list must ascend: with bounds 0.5, 0.9 and 1, a
            // value of 0.7 gets the second name.
            if (ratingPercent < 1)
                for (rt::Array& rating : rt::entriesOf<rt::Array>(ratingStuff)) {
                    // The last entry's bound is not compared, since its name is already set.
                    if (&rating == top.get()) break;
                    if (ratingPercent < rating.get(1).toFloat()) {
                        ratingName = rating.get(0).toString();
                        break;
                    }
                }
        }
        // Has to follow the rating and come before the pushes and updateScore below, as both read
        // `ratingFC`.
        rt::callValue(fullComboFunction);
    }
    setOnScripts("rating", ratingPercent);
    setOnScripts("ratingName", ratingName);
    setOnScripts("ratingFC", ratingFC ? rt::Value(*ratingFC) : rt::Value());
    setOnScripts("totalPlayed", totalPlayed);
    setOnScripts("totalNotesHit", totalNotesHit);
    // `badHit` arrives as the miss flag, so a miss refreshes the text without a bop.
    rt::callValue(updateScore, badHit, scoreBop);
}

void PlayState::doScoreBop() {
    if (!ClientPrefs::data->scoreZoom || !scoreTxt) return;
    // The running bop is cancelled first; otherwise two tweens would write the same scale. Quick
    // hits thus restart the bop from 1.075 and do not add up.
    if (scoreTxtTween) scoreTxtTween->cancel();
    scoreTxt->scale->set(1.075, 1.075);
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    scoreTxtTween = OrbTween::tween(rt::Value(scoreTxt->scale), record({{"x", 1}, {"y", 1}}), 0.2,
                                    options({}, 0, PlayStateTweening::onDone("scoreBopDone", [link] {
        if (PlayState* self = link->target) self->scoreTxtTween = nullptr;
    })));
}

// Hands out a live, centred, still and opaque sprite from the pool. The caller places it, adds it
// to the combo group and has it retired later, which makes it a spare again.
rt::Ref<OrbSprite> PlayState::judgementSprite(const rt::Ref<OrbGraphic>& image, bool smooth) {
    // A spare that last showed the same image keeps its frames; without one, any spare takes the
    // image. A new sprite is made only when every one is on screen.
    rt::Ref<OrbSprite> sprite;
    OrbSprite* other = nullptr;
    for (const rt::Value& entry : judgementSprites_->members->items) {
        OrbSprite* spare = entry.as<OrbSprite>();
        // Dead, and not destroyed by a script.
        if (!spare || spare->alive || spare->exists || !spare->velocity) continue;
        if (spare->graphic == image) {
            sprite = spare;
            break;
        }
        // Remembers the first usable spare while the search for one with the same image goes on.
        if (!other) other = spare;
    }
    if (!sprite) sprite = other;
    if (!sprite) {
        sprite = rt::make<OrbSprite>();
        judgementSprites_->add(sprite.get());
    }
    sprite->revive();
    // The null test matters: a sprite without a graphic would equal a null image, and that pair
    // belongs in the last branch, which clears the frames.
    if (sprite->graphic && sprite->graphic == image) sprite->resetHelpers();
    else if (image) sprite->loadGraphic(rt::Value(image));
    else sprite->set_frames(nullptr);
    // Undoes what the last use left behind, such as the motion and the alpha faded to 0.
    // popUpScore adjusts velocity and y relative to these values, so without the reset the offsets
    // would pile up from hit to hit.
    sprite->velocity->set(0, 0);
    sprite->acceleration->set(0, 0);
    sprite->set_alpha(1);
    sprite->screenCenter();
    sprite->set_antialiasing(smooth);
    return sprite;
}

// Takes the sprite off the screen but leaves it in `judgementSprites_`, dead and ready for reuse.
// Null is accepted, as the fade callbacks may find no sprite.
void PlayState::retireJudgement(OrbSprite* sprite) {
    if (!sprite) return;
    if (comboGroup && comboGroup->group && comboGroup->group->members)
        for (const rt::Value& member : comboGroup->group->members->items)
            if (member.as<OrbSprite>() == sprite) {
                // The removal changes the list being walked, so the loop has to end here.
                comboGroup->remove(sprite, true);
                break;
            }
    sprite->kill();
}

// The combo group may hold sprites that are not from the pool. Those are destroyed, while pooled
// ones are only detached and killed.
void PlayState::clearJudgements() {
    const auto pooled = [this](const rt::Value& sprite) {
        for (const rt::Value& entry : judgementSprites_->members->items)
            if (entry == sprite) return true;
        return false;
    };
    if (comboGroup && comboGroup->group && comboGroup->group->members) {
        for (const rt::Value& member : comboGroup->group->members->items)
            if (OrbSprite* sprite = member.as<OrbSprite>(); sprite && !pooled(member)) sprite->destroy();
        comboGroup->group->clear();
    }
    for (const rt::Value& entry : judgementSprites_->members->items) {
        OrbSprite* sprite = entry.as<OrbSprite>();
        if (!sprite || !sprite->alive) continue;
        // A fade left running would go on changing the alpha of a sprite already given to a later
        // hit, and its end would retire that sprite too early.
        OrbTween::cancelTweensOf(entry);
        sprite->kill();
    }
    // The pairs name sprites that are free again; a stale one could retire the rating of a later
    // hit.
    ratingOfCombo_.clear();
}

void PlayState::popUpScore(Note* note) {
    if (!note) return;
    // Early and late hits count alike: strum time 1000, position 1030 and offset 10 give |-20| =
    // 20.
    const double noteDiff = std::abs(note->strumTime - Conductor::songPosition + ClientPrefs::data->ratingOffset);
    if (vocals) vocals->set_volume(1);
    if (!ClientPrefs::data->comboStacking && comboGroup && comboGroup->group && comboGroup->group->length > 0)
        clearJudgements();
    const double placement = OrbG::width * 0.35;
    // Dividing by the rate turns song time into real time, so the timing windows stay the same for
    // the player: 90 ms of song at rate 2 are judged as 45.
    Rating* rating = Conductor::judgeNote(ratingsData, noteDiff / playbackRate).as<Rating>();
    if (!rating) return;
    totalNotesHit += rating->ratingMod;
    note->ratingMod = rating->ratingMod;
    if (!note->ratingDisabled) rating->hits = rt::saturatingAdd(rating->hits, 1);
    note->rating = rating->name;
    const bool splashDisabled = note->noteSplashData && note->noteSplashData->get("disabled").toBool();
    if (rating->noteSplash && !splashDisabled) spawnNoteSplashOnNote(note);
    // With `cpuControlled` the sprites still appear, but score, hit count and rating stay as they
    // are.
    if (!cpuControlled) {
        songScore = rt::saturatingAdd(songScore, rating->score);
        if (!note->ratingDisabled) {
            songHits = rt::saturatingAdd(songHits, 1);
            totalPlayed = rt::saturatingAdd(totalPlayed, 1);
            RecalculateRating(false);
        }
    }

    const std::string folder = ratingFolder();
    const bool smooth = stageUI != "normal" ? !get_isPixelStage() : ClientPrefs::data->antialiasing;
    const bool hideHud = ClientPrefs::data->hideHud;
    const double rate = playbackRate;
    OrbRandom& random = *OrbG::random;
    const auto sprite = [&](const std::string& key) {
        return judgementSprite(Paths::image(folder + key + uiPostfix), smooth);
    };

    const rt::Ref<OrbSprite> ratingSpr = sprite(rating->image);
    ratingSpr->x = placement - 40;
    ratingSpr->y -= 60;
    // Speeds are multiplied by the rate and accelerations by its square, so a sprite follows the
    // same path in less time: at rate 2 the 550 becomes 2200 and the path takes half as long.
    ratingSpr->acceleration->y = 550 * rate * rate;
    ratingSpr->velocity->y -= random.int_(140, 175) * rate;
    ratingSpr->velocity->x -= random.int_(0, 10) * rate;
    ratingSpr->set_visible(!hideHud && showRating);
    ratingSpr->x += comboOffset(0);
    ratingSpr->y -= comboOffset(1);

    const rt::Ref<OrbSprite> comboSpr = sprite("combo");
    comboSpr->x = placement;
    comboSpr->acceleration->y = random.int_(200, 300) * rate * rate;
    comboSpr->velocity->y -= random.int_(140, 160) * rate;
    comboSpr->set_visible(!hideHud && showCombo);
    comboSpr->x += comboOffset(0);
    comboSpr->y -= comboOffset(1);
    comboSpr->y += 60;
    comboSpr->velocity->x += random.int_(1, 10) * rate;
    if (intact(comboGroup.get())) comboGroup->add(ratingSpr.get());

    const double scale = get_isPixelStage() ? daPixelZoom * 0.85 : 0.7;
    for (OrbSprite* judged : {ratingSpr.get(), comboSpr.get()})
        judged->setGraphicSize(std::floor(judged->width * scale));
    // setGraphicSize changes the scale; the hitbox has to be refitted afterwards so that it
    // matches the drawn size.
    comboSpr->updateHitbox();
    ratingSpr->updateHitbox();
    if (showCombo && intact(comboGroup.get())) comboGroup->add(comboSpr.get());

    // Made at the first hit, then shared by the later ones.
    if (judgementFadeEnd_.isNull()) makeJudgementFades();
    // Room for the longest 32-bit number, 11 characters with its sign, and the terminator. The
    // format pads to three digits: 7 shows as "007", 1234 as "1234".
    char digits[12];
    const int32_t digitCount = std::snprintf(digits, sizeof digits, "%03d", combo);
    double lastDigitX = 0;
    for (int32_t i = 0; i < digitCount; ++i) {
        const char name[] = {'n', 'u', 'm', digits[i], '\0'};
        const rt::Ref<OrbSprite> digit = sprite(name);
        // Digits stand 43 pixels apart: without an offset the first three are at placement - 90, -
        // 47 and - 4.
        digit->x = placement + 43.0 * static_cast<double>(i) - 90 + comboOffset(2);
        digit->y += 80 - comboOffset(3);
        digit->setGraphicSize(std::floor(digit->width * (get_isPixelStage() ? daPixelZoom : 0.5)));
        digit->updateHitbox();
        digit->acceleration->y = random.int_(200, 300) * rate * rate;
        digit->velocity->y -= random.int_(140, 160) * rate;
        digit->velocity->x = random.float_(-5, 5) * rate;
        digit->set_visible(!hideHud);
        if (showComboNum && intact(comboGroup.get())) comboGroup->add(digit.get());
        fadeJudgement(digit.get(), digitFadeOptions_, 2);
        lastDigitX = std::max(lastDigitX, digit->x);
    }
    // Replaces the x set earlier, as the place depends on how many digits there are: with three
    // and no offsets it is placement + 46.
    comboSpr->x = lastDigitX + 50;
    fadeJudgement(ratingSpr.get(), ratingFadeOptions_, 1);
    // The rating's fade has no end callback. It starts a beat before the combo's, so it is done by
    // the time the combo's callback looks up this pair and retires both.
    ratingOfCombo_.emplace_back(comboSpr.get(), ratingSpr);
    fadeJudgement(comboSpr.get(), comboFadeOptions_, 2);
}

void PlayState::makeJudgementFades() {
    const rt::Ref<PlayState> self(this);
    // Finds the faded sprite through the tween handed to the callback, which lets one options
    // record serve many sprites. Anything other than a VarTween on a sprite gives null.
    const auto fadedSprite = [](std::span<const rt::Value> args) {
        const VarTween* fade = args.empty() ? nullptr : args[0].as<VarTween>();
        return fade ? fade->_object.as<OrbSprite>() : nullptr;
    };
    judgementFadeEnd_ = record({{"alpha", 0}});
    ratingFadeOptions_ = options({});
    digitFadeOptions_ = options({}, 0, rt::makeFunction("retireDigit", 1, [self, fadedSprite](std::span<const rt::Value> args) {
        self->retireJudgement(fadedSprite(args));
        return rt::Value();
    }));
    comboFadeOptions_ = options({}, 0, rt::makeFunction("retireCombo", 1, [self, fadedSprite](std::span<const rt::Value> args) {
        OrbSprite* combo = fadedSprite(args);
        self->retireJudgement(combo);
        auto& pairs = self->ratingOfCombo_;
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].first != combo) continue;
            // Moved out first, because the slot is then overwritten by the last pair; the local
            // keeps the rating alive until it is retired. The order of the pairs does not matter,
            // so nothing is shifted: ending A in [A, B, C] leaves [C, B].
            const rt::Ref<OrbSprite> rating = std::move(pairs[i].second);
            pairs[i] = std::move(pairs.back());
            pairs.pop_back();
            self->retireJudgement(rating.get());
            break;
        }
        return rt::Value();
    }));
}

void PlayState::fadeJudgement(OrbSprite* sprite, const rt::Value& options, double beats) {
    static const rt::Name kStartDelay("startDelay");
    // Rewritten for each fade, since the beat length and the rate may have changed. With a crochet
    // of 500 ms, 2 beats wait 1 s at rate 1 and 0.5 s at rate 2.
    rt::setField(options, kStartDelay, rt::Value(Conductor::crochet * 0.001 * beats / playbackRate));
    OrbTween::tween(rt::Value(sprite), judgementFadeEnd_, 0.2 / playbackRate, options);
}

void PlayState::layAsideJudgementSprites() {
    // The most hits on screen at once: player notes within the life of a hit's sprites (two
    // beats, then a 0.2 s fade), with a frame to spare for the fade's end.
    std::vector<double> times;
    if (unspawnNotes)
        for (const rt::Value& entry : unspawnNotes->items)
            if (const Note* note = entry.as<Note>(); note && note->mustPress && !note->isSustainNote)
                times.push_back(note->strumTime);
    // The window below relies on ascending times.
    rt::boundedSort(times, [](double a, double b) { return a < b; });
    const double life = (2 * Conductor::crochet + 200) / playbackRate + 1000.0 / 60;
    size_t onScreen = 0;
    for (size_t first = 0, last = 0; last < times.size(); ++last) {
        while (first < last && times[last] - times[first] > life) ++first;
        // The window from `first` to `last` holds the notes within one life of the newest. With a
        // life of 1217 ms, notes at 0, 500, 1000 and 1500 give at most 3, as the fourth pushes out
        // the first. No notes leave 0, so no spares are made.
        onScreen = std::max(onScreen, last - first + 1);
    }
    // Each shows its rating, "combo" and at least three digits of the combo.
    const size_t digits = std::max<size_t>(3, std::to_string(times.size()).size());
    constexpr size_t kMostSpares = 512;
    // Three hits at once with three digits need 3 * 5 = 15 sprites. Beyond the cap nothing goes
    // missing: judgementSprite makes a new sprite when the spares run out.
    const size_t spares = std::min(onScreen * (2 + digits), kMostSpares);

    const std::string folder = ratingFolder();
    std::vector<std::string> keys{"combo"};
    for (const rt::Value& entry : ratingsData->items)
        if (const Rating* rating = entry.as<Rating>()) keys.push_back(rating->image);
    for (int32_t digit = 0; digit < 10; ++digit) keys.push_back("num" + std::to_string(digit));
    // Starts from the present pool size, so a second call only tops it up. Cycling through the
    // keys spreads the images evenly, which makes a spare with the right frames more likely.
    for (size_t i = judgementSprites_->members->items.size(); i < spares; ++i) {
        auto sprite = rt::make<OrbSprite>();
        if (const rt::Ref<OrbGraphic> image = Paths::image(folder + keys[i % keys.size()] + uiPostfix))
            sprite->loadGraphic(rt::Value(image));
        // Only a dead sprite counts as a spare, so each is killed before it joins the pool.
        sprite->kill();
        judgementSprites_->add(sprite.get());
    }
    // Each sprite on screen fades by a field tween of its own, and may be in the combo group.
    if (OrbTween::globalManager) OrbTween::globalManager->reserveFieldTweens(spares);
    if (comboGroup && comboGroup->group) comboGroup->group->reserve(static_cast<size_t>(comboGroup->group->length) + spares);
    // Every hit asks for its images, and each request is recorded in the tracked assets.
    if (Paths::localTrackedAssets)
        Paths::localTrackedAssets->items.reserve(Paths::localTrackedAssets->items.size() + times.size() * (2 + digits));
}

// The returned images are dropped; the requests themselves are the purpose. An entry of
// `ratingsData` that is not a Rating is passed over.
void PlayState::cachePopUpScore() {
    const std::string folder = ratingFolder();
    for (const rt::Value& entry : ratingsData->items)
        if (const Rating* rating = entry.as<Rating>()) Paths::image(folder + rating->image + uiPostfix);
    for (int32_t digit = 0; digit < 10; ++digit) Paths::image(folder + "num" + std::to_string(digit) + uiPostfix);
}
