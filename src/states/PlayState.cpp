/*
 * Defines the values PlayState shares across its instances, the setters that do more than store a
 * value, and the table that makes the class reachable by name. The static members outlive any one
 * instance, which is how a menu can set SONG and storyDifficulty before the state exists. The
 * setters for speed, rate and health store the new value and bring notes, sound, timing or the
 * health bar in line with it, so writing those members directly skips that work. In the table they
 * are registered as properties, so a write by name takes the same path.
 */
#include "states/PlayState.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Rating.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/OrbSubState.h"
#include "platform/media/Video.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "shaders/ErrorHandledRuntimeShader.h"

namespace {

rt::Ref<rt::Array> defaultRatings() {
    // Each row becomes a two-element array, such as "Meh" with 0.69. The bounds never fall from
    // one row to the next, and the last two share 1, stored as an integer where the others are
    // floating point.
    const std::pair<const char*, rt::Value> table[] = {
        {"You Suck!", 0.2}, {"Shit", 0.4}, {"Bad", 0.5},     {"Bruh", 0.6},         {"Meh", 0.69},
        {"Nice", 0.7},      {"Good", 0.8}, {"Great", 0.9}, {"Sick!", int32_t{1}}, {"Perfect!!", int32_t{1}}};
    auto list = rt::make<rt::Array>();
    for (const auto& [name, bound] : table) list->push(rt::make<rt::Array>(std::vector<rt::Value>{name, bound}));
    return list;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length is compared first because both sizes are unsigned: for a text shorter than the
    // suffix the subtraction would wrap to a huge position.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

rt::Ref<rt::Array> textList(std::initializer_list<const char*> items) {
    auto list = rt::make<rt::Array>();
    for (const char* item : items) list->push(item);
    return list;
}

// Every note of the field and of the waiting list, stretched by the ratio.
void resizeAllNotes(OrbTypedGroup<Note>* notes, const rt::Array* unspawned, double ratio) {
    // Either list may be null and is then skipped, as are waiting entries that are not a Note. A
    // note present in both lists would be stretched twice, so it must leave one when it enters the
    // other.
    if (notes) notes->forEachMember([ratio](Note* note) { note->resizeByRatio(ratio); });
    if (unspawned)
        for (const rt::Value& entry : unspawned->items)
            if (Note* note = entry.as<Note>()) note->resizeByRatio(ratio);
}

}  // namespace

int32_t PlayState::STRUM_X = 42;
int32_t PlayState::STRUM_X_MIDDLESCROLL = -278;
rt::Ref<rt::Array> PlayState::ratingStuff = defaultRatings();
std::string PlayState::curStage;
// This initial value does not pass through set_stageUI, so it has to agree with the empty prefix
// and postfix below, which are what the setter gives for "normal".
std::string PlayState::stageUI = "normal";
std::string PlayState::uiPrefix;
std::string PlayState::uiPostfix;
// Null until a chart is loaded. MainMenu2State::selectSong stores the result of its load here and
// treats null as a refusal.
rt::Value PlayState::SONG;
bool PlayState::isStoryMode = false;
int32_t PlayState::storyWeek = 0;
rt::Ref<rt::Array> PlayState::storyPlaylist = rt::make<rt::Array>();
// Set by whoever starts a song; MainMenu2State::selectSong stores 2 along with a chart whose name
// ends in "-hard".
int32_t PlayState::storyDifficulty = 1;
rt::Ref<OrbObject> PlayState::prevCamFollow;
bool PlayState::changedDifficulty = false;
bool PlayState::chartingMode = false;
int32_t PlayState::campaignScore = 0;
int32_t PlayState::campaignMisses = 0;
// Unlike the other static members defined here, this one is not in the reflection table, so it
// cannot be reached by name through it.
bool PlayState::campaignAudioMissing = false;
bool PlayState::seenCutscene = false;
int32_t PlayState::deathCounter = 0;
double PlayState::daPixelZoom = 6;
// A weak reference does not keep the state alive, so it must be checked before use once the state
// may be gone.
rt::Weak<PlayState> PlayState::instance;
std::string PlayState::_lastLoadedModDirectory;
bool PlayState::nextReloadAll = false;
double PlayState::startOnTime = 0;

// Both lists are filled before installReplaceableSteps runs in the body. In singAnimations the
// position carries the meaning: index 0 is singLEFT, 1 singDOWN, 2 singUP and 3 singRIGHT.
PlayState::PlayState()
    : ratingsData(Rating::loadDefault()),
      singAnimations(textList({"singLEFT", "singDOWN", "singUP", "singRIGHT"})) {
    installReplaceableSteps();
}

// Clears the pointer in the link, so that code still holding the link reads null instead of the
// address of a destroyed state.
PlayState::~PlayState() { _link->target = nullptr; }

std::string PlayState::set_stageUI(const std::string& value) {
    // Both parts are cleared first, so "normal" ends with neither and nothing is left over from
    // the previous value.
    uiPrefix.clear();
    uiPostfix.clear();
    if (value != "normal") {
        // The prefix is the part before the first "-pixel", or the whole value if there is none.
        // So "space-pixel" gives the prefix "space" and the postfix "-pixel", "pixel" gives
        // "pixel" and "-pixel", and "retro" gives "retro" and no postfix.
        const size_t pixel = value.find("-pixel");
        uiPrefix = TextUtil::trim(pixel == std::string::npos ? value : value.substr(0, pixel));
        // The postfix needs "-pixel" at the very end, while the search above accepts it anywhere:
        // "a-pixel-b" gets the prefix "a" but no postfix.
        if (value == "pixel" || endsWith(value, "-pixel")) uiPostfix = "-pixel";
    }
    stageUI = value;
    return value;
}

// Uses the same test that set_stageUI uses for the postfix, so the two must be changed together.
// It reads stageUI each time and keeps no flag of its own.
bool PlayState::get_isPixelStage() { return stageUI == "pixel" || endsWith(stageUI, "-pixel"); }

double PlayState::set_health(double value) {
    // Rounds to five decimals, halves upward, so that many small gains and losses do not pile up
    // floating-point residue: 0.1234567 becomes 0.12346. The value is not limited to the bar's
    // range; only the figure shown below is.
    health = std::floor(value * 100000 + 0.5) / 100000;
    // Health can be set before the bar exists or while it is switched off. The value is stored by
    // then, and only the display work is skipped.
    if (!iconsAnimations || !healthBar || !healthBar->enabled || healthBar->valueFunction.isNull()) return health;
    const rt::Value minBound = healthBar->bounds->get("min");
    const rt::Value maxBound = healthBar->bounds->get("max");
    // The bar's own function supplies the figure to show, so it is called after health is stored;
    // a function that reads health would otherwise return the old value.
    double shown = rt::callValue(healthBar->valueFunction).toFloat();
    if (!minBound.isNull() && shown < minBound.toFloat()) shown = minBound.toFloat();
    if (!maxBound.isNull() && shown > maxBound.toFloat()) shown = maxBound.toFloat();
    const double low = minBound.toFloat();
    const double high = maxBound.toFloat();
    // Turns the figure into a share of the range: with bounds 0 and 2, a value of 0.3 gives 15.
    // Equal bounds would divide by zero, so they give 0 instead.
    healthBar->set_percent(high != low ? (shown - low) / (high - low) * 100 : 0);
    auto setFrame = [](HealthIcon* icon, bool losing) {
        // The icon, its animation controller and the current animation may each be null; the frame
        // is then left alone.
        if (icon && icon->animation && icon->animation->get_curAnim())
            icon->animation->get_curAnim()->set_curFrame(losing ? 1 : 0);
    };
    // Frame 1 is the losing look. With the 15 from above iconP1 shows it and iconP2 does not;
    // above 80 it is the other way round. Exactly 20 or 80 leaves both on frame 0.
    setFrame(iconP1.get(), healthBar->percent < 20);
    setFrame(iconP2.get(), healthBar->percent > 80);
    return health;
}

double PlayState::set_songSpeed(double value) {
    // A stored speed of 0 has no ratio to rescale by; the notes keep their size then.
    if (generatedMusic && songSpeed != 0) {
        // Must be taken while songSpeed still holds the old value. Going from 2 to 3 gives 1.5, so
        // the notes are stretched by half; an unchanged speed gives 1 and the walk over both lists
        // is skipped.
        const double ratio = value / songSpeed;
        if (ratio != 1) resizeAllNotes(notes.get(), unspawnNotes.get(), ratio);
    }
    // The kill offset below shrinks as the speed grows: at rate 1, a speed of 2 gives 175 and a
    // speed of 0.5 gives 700. Where the step length is larger than that result, the step length is
    // used.
    songSpeed = value;
    // A speed of 0 would give an infinite kill offset; the step length bounds it from below.
    noteKillOffset = value > 0 ? std::max(Conductor::stepCrochet, 350 / value * playbackRate) : Conductor::stepCrochet;
    return value;
}

// The test is written as a negation so that a NaN, which compares false with everything, is
// refused too. A refused value changes nothing, and the caller gets the current rate back.
double PlayState::set_playbackRate(double value) {
    // A rate of 0 or below would stop the clock, divide every timing by zero and reverse sounds.
    if (!(value > 0)) return playbackRate;
    if (generatedMusic) {
        // All tracks get the same pitch, since one left at the old rate would drift away from the
        // others. Before the music is generated there is nothing to adjust, and only the values
        // further down are set.
        if (vocals) vocals->set_pitch(value);
        if (opponentVocals) opponentVocals->set_pitch(value);
        if (OrbG::sound && OrbG::sound->music) OrbG::sound->music->set_pitch(value);
        // The old rate is divided by the new one, the reverse of set_songSpeed: going from rate 1
        // to 2 gives 0.5, which halves the stretch. As there, the old value must still be in
        // place.
        const double ratio = playbackRate / value;
        if (ratio != 1) resizeAllNotes(notes.get(), unspawnNotes.get(), ratio);
    }
    playbackRate = value;
    // This and the two Conductor values are global, so they keep the last rate after this state is
    // gone until something sets them again.
    OrbG::animationTimeScale = value;
    // The offset shrinks as the rate grows: a chart offset of 100 becomes 50 at rate 2.
    Conductor::offset = chartOffset() / value;
    // The hit window grows with the rate instead, so a window of 100 at rate 1 becomes 150 at rate
    // 1.5.
    Conductor::safeZoneOffset = ClientPrefs::data->safeFrames / 60 * 1000 * value;
    // A cutscene may be absent or only partly set up, so each link of the chain is checked before
    // the rate is passed on.
    if (videoCutscene && videoCutscene->videoSprite && videoCutscene->videoSprite->bitmap)
        videoCutscene->videoSprite->bitmap->setRate(static_cast<float>(value));
    // Comes last, so that scripts receive the new rate once the notes, sounds and timing values
    // already follow it.
    setOnScripts("playbackRate", playbackRate);
    return playbackRate;
}


// The strings are the names by which code outside C++ finds the members, so renaming one breaks
// its users without a compile error. Plain fields are read and written directly; properties run
// the setter given here.
RT_REFLECT(PlayState, "states.PlayState", MusicBeatState) {
    using C = PlayState;
    r.construct([](rt::Args) { return rt::make<PlayState>(); });
    r.staticField("STRUM_X", &C::STRUM_X);
    r.staticField("STRUM_X_MIDDLESCROLL", &C::STRUM_X_MIDDLESCROLL);
    r.staticField("ratingStuff", &C::ratingStuff);
    r.staticField("curStage", &C::curStage);
    // There is no getter, so reads take the field itself, while writes go through set_stageUI and
    // refresh uiPrefix and uiPostfix. Those two are plain fields: writing them leaves stageUI as
    // it was, and the next write to stageUI replaces them.
    r.staticProperty("stageUI", &C::stageUI, nullptr, &C::set_stageUI);
    r.staticField("uiPrefix", &C::uiPrefix);
    r.staticField("uiPostfix", &C::uiPostfix);
    // Given a getter alone, since the answer is worked out from stageUI and there is nothing to
    // store.
    r.staticProperty("isPixelStage", &C::get_isPixelStage);
    r.staticField("SONG", &C::SONG);
    r.staticField("isStoryMode", &C::isStoryMode);
    r.staticField("storyWeek", &C::storyWeek);
    r.staticField("storyPlaylist", &C::storyPlaylist);
    r.staticField("storyDifficulty", &C::storyDifficulty);
    r.staticField("prevCamFollow", &C::prevCamFollow);
    r.staticField("changedDifficulty", &C::changedDifficulty);
    r.staticField("chartingMode", &C::chartingMode);
    r.staticField("campaignScore", &C::campaignScore);
    r.staticField("campaignMisses", &C::campaignMisses);
    r.staticField("seenCutscene", &C::seenCutscene);
    r.staticField("deathCounter", &C::deathCounter);
    r.staticField("daPixelZoom", &C::daPixelZoom);
    r.staticField("instance", &C::instance);
    r.staticField("_lastLoadedModDirectory", &C::_lastLoadedModDirectory);
    r.staticField("nextReloadAll", &C::nextReloadAll);
    r.staticField("startOnTime", &C::startOnTime);
    r.staticMethod("sortByTime", &C::sortByTime);
    r.staticMethod("sortHitNotes", &C::sortHitNotes);
    r.staticMethod("getKeyFromEvent", &C::getKeyFromEvent);
    r.field("isCameraOnForcedPos", &C::isCameraOnForcedPos);
    r.field("boyfriendMap", &C::boyfriendMap);
    r.field("dadMap", &C::dadMap);
    r.field("gfMap", &C::gfMap);
    r.field("hscriptArray", &C::hscriptArray);
    r.field("BF_X", &C::BF_X);
    r.field("BF_Y", &C::BF_Y);
    r.field("DAD_X", &C::DAD_X);
    r.field("DAD_Y", &C::DAD_Y);
    r.field("GF_X", &C::GF_X);
    r.field("GF_Y", &C::GF_Y);
    r.field("songSpeedTween", &C::songSpeedTween);
    // A write by name rescales the notes and recomputes noteKillOffset, so a script that changes
    // the speed needs no further steps.
    r.property("songSpeed", &C::songSpeed, nullptr, &C::set_songSpeed);
    r.field("songSpeedType", &C::songSpeedType);
    // A plain field: a value written here lasts until the next write to songSpeed, which computes
    // it anew.
    r.field("noteKillOffset", &C::noteKillOffset);
    // A write of 0 or less is ignored by the setter, so a script should read the rate back if it
    // needs to know what applies.
    r.property("playbackRate", &C::playbackRate, nullptr, &C::set_playbackRate);
    r.field("boyfriendGroup", &C::boyfriendGroup);
    r.field("dadGroup", &C::dadGroup);
    r.field("gfGroup", &C::gfGroup);
    r.field("spawnTime", &C::spawnTime);
    r.field("inst", &C::inst);
    r.field("vocals", &C::vocals);
    r.field("opponentVocals", &C::opponentVocals);
    r.field("dad", &C::dad);
    r.field("gf", &C::gf);
    r.field("boyfriend", &C::boyfriend);
    r.field("notes", &C::notes);
    r.field("unspawnNotes", &C::unspawnNotes);
    r.field("eventNotes", &C::eventNotes);
    r.field("camFollow", &C::camFollow);
    r.field("strumLineNotes", &C::strumLineNotes);
    r.field("opponentStrums", &C::opponentStrums);
    r.field("playerStrums", &C::playerStrums);
    r.field("grpNoteSplashes", &C::grpNoteSplashes);
    r.field("camZooming", &C::camZooming);
    r.field("camZoomingMult", &C::camZoomingMult);
    r.field("camZoomingDecay", &C::camZoomingDecay);
    r.field("curSong", &C::curSong);
    r.field("gfSpeed", &C::gfSpeed);
    // Writes by name are rounded and refresh the bar and the icons, just as calls to set_health
    // do.
    r.property("health", &C::health, nullptr, &C::set_health);
    r.field("combo", &C::combo);
    r.field("healthBar", &C::healthBar);
    r.field("timeBar", &C::timeBar);
    r.field("songPercent", &C::songPercent);
    r.field("ratingsData", &C::ratingsData);
    r.field("generatedMusic", &C::generatedMusic);
    r.field("endingSong", &C::endingSong);
    r.field("startingSong", &C::startingSong);
    r.field("updateTime", &C::updateTime);
    r.field("healthGain", &C::healthGain);
    r.field("healthLoss", &C::healthLoss);
    r.field("guitarHeroSustains", &C::guitarHeroSustains);
    r.field("instakillOnMiss", &C::instakillOnMiss);
    r.field("cpuControlled", &C::cpuControlled);
    r.field("practiceMode", &C::practiceMode);
    r.field("pressMissDamage", &C::pressMissDamage);
    r.field("botplaySine", &C::botplaySine);
    r.field("botplayTxt", &C::botplayTxt);
    r.field("iconP1", &C::iconP1);
    r.field("iconP2", &C::iconP2);
    r.field("camHUD", &C::camHUD);
    r.field("camGame", &C::camGame);
    r.field("camOther", &C::camOther);
    r.field("cameraSpeed", &C::cameraSpeed);
    r.field("songScore", &C::songScore);
    r.field("songHits", &C::songHits);
    r.field("songMisses", &C::songMisses);
    r.field("scoreTxt", &C::scoreTxt);
    r.field("timeTxt", &C::timeTxt);
    r.field("scoreTxtTween", &C::scoreTxtTween);
    r.field("defaultCamZoom", &C::defaultCamZoom);
    // Filled by the constructor and open to replacement by name; a replacement has to keep the
    // same order of directions.
    r.field("singAnimations", &C::singAnimations);
    r.field("inCutscene", &C::inCutscene);
    r.field("skipCountdown", &C::skipCountdown);
    r.field("songLength", &C::songLength);
    r.field("boyfriendCameraOffset", &C::boyfriendCameraOffset);
    r.field("opponentCameraOffset", &C::opponentCameraOffset);
    r.field("girlfriendCameraOffset", &C::girlfriendCameraOffset);
    r.field("storyDifficultyText", &C::storyDifficultyText);
    r.field("detailsText", &C::detailsText);
    r.field("detailsPausedText", &C::detailsPausedText);
    r.field("keysPressed", &C::keysPressed);
    r.field("boyfriendIdleTime", &C::boyfriendIdleTime);
    r.field("boyfriendIdled", &C::boyfriendIdled);
    r.field("luaArray", &C::luaArray);
    r.field("luaDebugGroup", &C::luaDebugGroup);
    r.field("introSoundsSuffix", &C::introSoundsSuffix);
    r.field("keysArray", &C::keysArray);
    r.field("songName", &C::songName);
    // The members registered through functionField hold callables as data of the instance, which
    // sets them apart from the methods further down.
    r.functionField("startCallback", &C::startCallback);
    r.functionField("endCallback", &C::endCallback);
    r.field("videoCutscene", &C::videoCutscene);
    r.field("dialogueCount", &C::dialogueCount);
    r.field("vorpaDialogue", &C::vorpaDialogue);
    r.field("startTimer", &C::startTimer);
    r.field("finishTimer", &C::finishTimer);
    r.field("countdownReady", &C::countdownReady);
    r.field("countdownSet", &C::countdownSet);
    r.field("countdownGo", &C::countdownGo);
    r.functionField("updateScore", &C::updateScore);
    r.functionField("updateScoreText", &C::updateScoreText);
    r.functionField("fullComboFunction", &C::fullComboFunction);
    r.field("noteTypes", &C::noteTypes);
    r.field("eventsPushed", &C::eventsPushed);
    r.field("totalColumns", &C::totalColumns);
    r.field("skipArrowStartTween", &C::skipArrowStartTween);
    r.field("canResync", &C::canResync);
    r.field("autoUpdateRPC", &C::autoUpdateRPC);
    r.field("paused", &C::paused);
    r.field("canReset", &C::canReset);
    r.field("startedCountdown", &C::startedCountdown);
    r.field("canPause", &C::canPause);
    r.field("freezeCamera", &C::freezeCamera);
    r.field("allowDebugKeys", &C::allowDebugKeys);
    r.functionField("updateIconsScale", &C::updateIconsScale);
    r.functionField("updateIconsPosition", &C::updateIconsPosition);
    r.field("iconsAnimations", &C::iconsAnimations);
    r.field("isDead", &C::isDead);
    r.field("gameOverTimer", &C::gameOverTimer);
    r.field("cameraTwn", &C::cameraTwn);
    r.field("transitioning", &C::transitioning);
    r.field("totalPlayed", &C::totalPlayed);
    r.field("totalNotesHit", &C::totalNotesHit);
    r.field("showCombo", &C::showCombo);
    r.field("showComboNum", &C::showComboNum);
    r.field("showRating", &C::showRating);
    r.field("comboGroup", &C::comboGroup);
    r.field("uiGroup", &C::uiGroup);
    r.field("noteGroup", &C::noteGroup);
    r.field("strumsBlocked", &C::strumsBlocked);
    r.field("lastStepHit", &C::lastStepHit);
    r.field("lastBeatHit", &C::lastBeatHit);
    r.field("ratingName", &C::ratingName);
    r.field("ratingPercent", &C::ratingPercent);
    r.field("ratingFC", &C::ratingFC);
    r.field("runtimeShaders", &C::runtimeShaders);
    // The braces after a method list defaults for its last parameters. Here the one value, false,
    // belongs to gfCheck, so a call by name may pass just the character.
    r.method("startCharacterPos", [](C* s, Character* character, bool gfCheck) { s->startCharacterPos(character, gfCheck); },
             {false});
    r.method("startCharacterScripts", &C::startCharacterScripts);
    r.method("addCharacterToList", &C::addCharacterToList);
    r.method("addBehindGF", &C::addBehindGF);
    r.method("addBehindBF", &C::addBehindBF);
    r.method("addBehindDad", &C::addBehindDad);
    r.method("getLuaObject", &C::getLuaObject);
    r.method("create", &C::create);
    r.method("onKeyPress", &C::onKeyPress);
    r.method("onKeyRelease", &C::onKeyRelease);
    r.method("keyPressed", &C::keyPressed);
    r.method("keyReleased", &C::keyReleased);
    r.method("keysCheck", &C::keysCheck);
    r.method("reloadHealthBarColors", &C::reloadHealthBarColors);
    r.method("invalidateNote", &C::invalidateNote);
    r.method("strumPlayAnim", &C::strumPlayAnim);
    r.method("spawnNoteSplashOnNote", &C::spawnNoteSplashOnNote);
    r.method("spawnNoteSplash", &C::spawnNoteSplash, {0.0, 0.0, 0, rt::Value(), rt::Value()});
    r.method("update", &C::update);
    r.method("moveCameraSection", &C::moveCameraSection);
    r.method("moveCamera", &C::moveCamera);
    r.method("moveCameraToGirlfriend", &C::moveCameraToGirlfriend);
    r.method("tweenCamIn", &C::tweenCamIn);
    r.method("generateSong", &C::generateSong);
    r.method("generateStaticArrows", &C::generateStaticArrows);
    r.method("clearNotesBefore", &C::clearNotesBefore);
    r.method("KillNotes", &C::KillNotes);
    r.method("finishSong", &C::finishSong, {false});
    r.method("endSong", &C::endSong);
    r.method("stepHit", &C::stepHit);
    r.method("beatHit", &C::beatHit);
    r.method("sectionHit", &C::sectionHit);
    r.method("characterBopper", &C::characterBopper);
    r.method("playerDance", &C::playerDance);
    r.method("setSongTime", &C::setSongTime);
    r.method("resyncVocals", &C::resyncVocals);
    r.method("goodNoteHit", &C::goodNoteHit);
    r.method("opponentNoteHit", &C::opponentNoteHit);
    r.method("noteMiss", &C::noteMiss);
    r.method("noteMissPress", &C::noteMissPress, {1});
    r.method("noteMissCommon", &C::noteMissCommon, {rt::Value()});
    r.method("popUpScore", &C::popUpScore, {rt::Value()});
    r.method("cachePopUpScore", &C::cachePopUpScore);
    // The two defaults apply in parameter order, so a call without arguments passes false and then
    // true.
    r.method("RecalculateRating", &C::RecalculateRating, {false, true});
    r.method("doScoreBop", &C::doScoreBop);
    r.method("startCountdown", &C::startCountdown);
    r.method("startAndEnd", &C::startAndEnd);
    r.method("startDialogue", &C::startDialogue, {rt::Value(), ""});
    r.method("startNextDialogue", &C::startNextDialogue);
    r.method("skipDialogue", &C::skipDialogue);
    r.method("startVideo", &C::startVideo, {false, true, false, true});
    r.method("cacheCountdown", &C::cacheCountdown);
    r.method("createCountdownSprite", &C::createCountdownSprite);
    r.method("startSong", &C::startSong);
    r.method("makeEvent", &C::makeEvent);
    r.method("eventPushed", &C::eventPushed);
    r.method("eventPushedUnique", &C::eventPushedUnique);
    r.method("eventEarlyTrigger", &C::eventEarlyTrigger);
    r.method("checkEventNote", &C::checkEventNote);
    r.method("triggerEvent", &C::triggerEvent);
    // The name seen from outside differs from the C++ method: calls to callOnScripts, callOnLuas
    // and callOnHScript land in the variants ending in With. The last four arguments have
    // defaults, so they can be left off.
    r.method("callOnScripts", &C::callOnScriptsWith, {rt::Value(), false, rt::Value(), rt::Value()});
    r.method("callOnLuas", &C::callOnLuasWith, {rt::Value(), false, rt::Value(), rt::Value()});
    r.method("callOnHScript", &C::callOnHScriptWith, {rt::Value(), false, rt::Value(), rt::Value()});
    r.method("setOnScripts", &C::setOnScripts, {rt::Value()});
    r.method("setOnLuas", &C::setOnLuas, {rt::Value()});
    r.method("setOnHScript", &C::setOnHScript, {rt::Value()});
    r.method("addTextToDebug", &C::addTextToDebug);
    r.method("startLuasNamed", &C::startLuasNamed);
    r.method("startHScriptsNamed", &C::startHScriptsNamed);
    r.method("initHScript", &C::initHScript);
    r.method("initLuaShader", &C::initLuaShader, {120});
    r.method("createRuntimeShader", &C::createRuntimeShader);
    r.method("destroy", &C::destroy);
    r.method("openSubState", &C::openSubState);
    r.method("closeSubState", &C::closeSubState);
    r.method("onFocus", &C::onFocus);
    r.method("onFocusLost", &C::onFocusLost);
    r.method("openChartEditor", &C::openChartEditor);
    r.method("resetRPC", &C::resetRPC, {false});
    r.method("openCharacterEditor", &C::openCharacterEditor);
    r.method("doDeathCheck", &C::doDeathCheck, {false});
    r.method("checkForAchievement", &C::checkForAchievement);
}
