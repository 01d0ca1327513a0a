// Chart events: queuing and preparing them while the chart loads, firing them as the song
// clock reaches them, and the built-in events.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/FloatText.h"
#include "runtime/Numbers.h"
#include "runtime/Path.h"
#include "states/PlayState.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/play/PlayStateTweening.h"
#include "vorpalua/LuaUtils.h"

namespace {

std::string lower(std::string text) {
    // The cast matters: std::tolower is undefined for negative values other than EOF, and bytes
    // above 127 can be negative as plain char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The number at the start of the text (leading white space skipped); none without one.
std::optional<double> numberOf(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    const double value = rt::parseFloatPrefix(std::string_view(text).substr(start));
    // Not-a-number becomes an empty optional, so callers can tell a missing number from a typed 0
    // and pick their own default.
    if (std::isnan(value)) return std::nullopt;
    return value;
}

// Text without a number counts as 0, which is why characterType takes an unknown name to mean the
// player.
int32_t integerOf(const std::string& text) { return rt::parseInt(text).value_or(0); }

// Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double rounded(double x) { return std::floor(x + 0.5); }

// The character type of "Change Character": 0 player, 1 opponent, 2 girlfriend.
int32_t characterType(const std::string& who) {
    if (who == "gf" || who == "girlfriend") return 2;
    if (who == "dad" || who == "opponent") return 1;
    return integerOf(who);
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Plays a timed reaction ("hey" or "cheer").
void react(Character* character, const char* anim, double time) {
    character->playAnim(anim, true);
    character->specialAnim = true;
    character->heyTimer = time;
}

// Null becomes empty text, so an event without a value reaches the handlers as "".
std::string textOf(const rt::Value& value) { return value.isNull() ? std::string() : value.toString(); }

}  // namespace

// An entry has the shape [time, [[name, value1, value2], ...]], and i picks one event of the inner
// list. Anything of another shape is dropped silently. The note offset is added here once, so
// strumTime can be compared directly with the song position: time 1000 with an offset of 20 is
// queued for 1020.
void PlayState::makeEvent(const rt::Value& event, int32_t i) {
    const rt::Array* entry = event.asArray();
    const rt::Array* list = entry ? entry->get(1).asArray() : nullptr;
    const rt::Array* sub = list ? list->get(i).asArray() : nullptr;
    if (!sub) return;
    auto queued = rt::make<QueuedEvent>(entry->get(0).toFloat() + ClientPrefs::data->noteOffset, textOf(sub->get(0)),
                                        sub->get(1), sub->get(2));
    eventNotes->push(rt::Value(queued));
    // Prepared after queuing and before the script hook, so scripts hear of an event that is
    // already in the queue.
    eventPushed(queued);
    callOnScripts("onEventPushed",
                  {queued->event, textOf(queued->value1), textOf(queued->value2), queued->strumTime});
}

void PlayState::eventPushed(const rt::Ref<QueuedEvent>& event) {
    // Runs for every event, ahead of the search for a known name, because two events of one name
    // can need different things: two "Change Character" events may bring in two characters.
    eventPushedUnique(event);
    // After set-up the list of prepared names is gone; a late event starts a fresh one.
    if (!eventsPushed) eventsPushed = rt::make<rt::Array>();
    const rt::Value name(event->event);
    for (const rt::Value& pushed : eventsPushed->items)
        if (pushed == name) return;
    // Reached once per event name, since a name already in the list has returned above.
    stagesFunc([&event](BaseStage* stage) { stage->eventPushed(event); });
    eventsPushed->push(name);
}

void PlayState::eventPushedUnique(const rt::Ref<QueuedEvent>& event) {
    // Characters and sounds are requested while the event is being queued, so that this work need
    // not wait until the event fires in the middle of the song.
    if (event->event == "Change Character")
        addCharacterToList(textOf(event->value2), characterType(lower(textOf(event->value1))));
    else if (event->event == "Play Sound") Paths::sound(textOf(event->value1));
    stagesFunc([&event](BaseStage* stage) { stage->eventPushedUnique(event); });
}

double PlayState::eventEarlyTrigger(const rt::Ref<QueuedEvent>& event) {
    // Scripts are asked before the built-in value is used. A number, or text that starts with one,
    // is taken as the shift; null, 0 and text without a number all count as no answer, which
    // leaves 280 for "Kill Henchmen" and 0 for other events.
    const rt::Value answer =
        callOnScripts("eventEarlyTrigger", {event->event, event->value1, event->value2, event->strumTime}, true);
    if (!answer.isNull()) {
        const double shift = answer.isNumber() ? answer.toFloat() : numberOf(answer.toString()).value_or(0);
        if (shift != 0) return shift;
    }
    return event->event == "Kill Henchmen" ? 280 : 0;
}

void PlayState::checkEventNote() {
    // Works from the front and stops at the first event that is not due, so the queue must be in
    // ascending order of strumTime: an event behind a later one waits for it. The list is tested
    // again on each pass because a script may have replaced or emptied it meanwhile.
    while (eventNotes && eventNotes->length() > 0) {
        // This reference keeps the event alive while its handlers run, even if a script takes it
        // out of the queue.
        const rt::Ref<QueuedEvent> event(eventNotes->get(0).as<QueuedEvent>());
        if (event && Conductor::songPosition < event->strumTime) return;
        if (event) triggerEvent(event->event, textOf(event->value1), textOf(event->value2), event->strumTime);
        // Fired, then removed: the event itself, wherever a script's answer to it left it in the queue.
        if (!eventNotes) return;
        auto& items = eventNotes->items;
        // An entry that is no QueuedEvent was not fired; it matches the null pointer here and is
        // removed, so the loop can move on.
        const auto fired = std::find_if(items.begin(), items.end(),
                                        [&](const rt::Value& v) { return v.as<QueuedEvent>() == event.get(); });
        if (fired != items.end()) items.erase(fired);
    }
}

void PlayState::triggerEvent(const std::string& eventName, const std::string& value1, const std::string& value2,
                             double strumTime) {
    // Both values are parsed once for all events. Several branches write their defaults into these
    // two, and the stages receive the result at the end, while scripts get the original texts.
    std::optional<double> flValue1 = numberOf(value1);
    std::optional<double> flValue2 = numberOf(value2);

    if (eventName == "Hey!") {
        const std::string who = lower(TextUtil::trim(value1));
        // 0 means boyfriend, 1 girlfriend, and 2, for any other text, both of them.
        const int32_t target = who == "0" || who == "bf" || who == "boyfriend" ? 0
                               : who == "1" || who == "gf" || who == "girlfriend" ? 1
                                                                                  : 2;
        if (!flValue2 || *flValue2 <= 0) flValue2 = 0.6;
        if (target != 0) {
            // An opponent whose name starts with "gf" cheers in place of the separate girlfriend.
            if (dad && startsWith(dad->curCharacter, "gf")) react(dad.get(), "cheer", *flValue2);
            else if (gf) react(gf.get(), "cheer", *flValue2);
        }
        if (target != 1 && boyfriend) react(boyfriend.get(), "hey", *flValue2);
    } else if (eventName == "Set GF Speed") {
        // A missing number or one below 1 becomes 1. The rest is rounded: 2.4 gives 2, 2.5 gives
        // 3.
        if (!flValue1 || *flValue1 < 1) flValue1 = 1;
        gfSpeed = static_cast<int32_t>(rounded(*flValue1));
    } else if (eventName == "Add Camera Zoom") {
        // The limit is tested before the step is added, so one event can still pass it: 1.34 plus
        // the default 0.015 gives 1.355, and later events then do nothing until the zoom has
        // dropped below 1.35.
        if (ClientPrefs::data->camZooms && OrbG::camera->zoom < 1.35) {
            if (!flValue1) flValue1 = 0.015;
            if (!flValue2) flValue2 = 0.03;
            OrbG::camera->set_zoom(OrbG::camera->zoom + *flValue1);
            if (camHUD) camHUD->set_zoom(camHUD->zoom + *flValue2);
        }
    } else if (eventName == "Play Animation") {
        const std::string who = lower(TextUtil::trim(value2));
        Character* character = nullptr;
        if (who == "bf" || who == "boyfriend") {
            character = boyfriend.get();
        } else if (who == "gf" || who == "girlfriend") {
            character = gf.get();
        } else {
            // Without a known name the number decides: 1 is boyfriend, 2 girlfriend, and
            // everything else, a missing number included, the opponent.
            const double number = rounded(flValue2.value_or(0));
            character = number == 1 ? boyfriend.get() : number == 2 ? gf.get() : dad.get();
        }
        if (character) {
            character->playAnim(value1, true);
            character->specialAnim = true;
        }
    } else if (eventName == "Camera Follow Pos") {
        if (camFollow) {
            isCameraOnForcedPos = false;
            // One number is enough to pin the camera, and the missing coordinate then counts as 0.
            // With no number in either value the camera stays released.
            if (flValue1 || flValue2) {
                isCameraOnForcedPos = true;
                camFollow->x = flValue1.value_or(0);
                camFollow->y = flValue2.value_or(0);
            }
        }
    } else if (eventName == "Alt Idle Animation") {
        const std::string who = lower(TextUtil::trim(value1));
        Character* character = nullptr;
        if (who == "bf" || who == "boyfriend") character = boyfriend.get();
        else if (who == "gf" || who == "girlfriend") character = gf.get();
        else character = integerOf(who) == 1 ? boyfriend.get() : integerOf(who) == 2 ? gf.get() : dad.get();
        if (character) {
            character->idleSuffix = value2;
            character->recalculateDanceIdle();
        }
    } else if (eventName == "Screen Shake") {
        // The first value shakes the game camera and the second the HUD, each written as
        // "duration, intensity". "0.5, 0.02" shakes for half a second at 0.02; without a comma the
        // intensity is 0 and that camera stays still.
        const std::pair<const std::string*, OrbCamera*> targets[] = {{&value1, camGame.get()}, {&value2, camHUD.get()}};
        for (const auto& [value, camera] : targets) {
            const size_t comma = value->find(',');
            const double duration = numberOf(TextUtil::trim(value->substr(0, comma))).value_or(0);
            const double intensity =
                comma == std::string::npos ? 0 : numberOf(TextUtil::trim(value->substr(comma + 1))).value_or(0);
            if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration);
        }
    } else if (eventName == "Change Character") {
        switch (characterType(lower(TextUtil::trim(value1)))) {
            case 0:
                if (boyfriend && boyfriend->curCharacter != value2) {
                    // An event that was never queued, such as one fired directly, may name a
                    // character that is not in the map yet.
                    if (!boyfriendMap->exists(value2)) addCharacterToList(value2, 0);
                    // The old character is only faded out and stays in the map, so a later event
                    // can bring it back. Its alpha must be read before that, as the new character
                    // takes it over.
                    const double alpha = boyfriend->alpha;
                    boyfriend->set_alpha(0.00001);
                    boyfriend = rt::Ref<Character>(boyfriendMap->get(value2).as<Character>());
                    if (boyfriend) boyfriend->set_alpha(alpha);
                    if (boyfriend && iconP1) iconP1->changeIcon(boyfriend->healthIcon.value_or("face"));
                }
                setOnScripts("boyfriendName", boyfriend ? boyfriend->curCharacter : std::string());
                break;
            case 1:
                if (dad && dad->curCharacter != value2) {
                    if (!dadMap->exists(value2)) addCharacterToList(value2, 1);
                    // Only "gf" itself or a name starting with "gf-" counts here, which is
                    // stricter than the "gf" prefix tested for "Hey!".
                    const auto girlfriendLike = [](const Character& c) {
                        return startsWith(c.curCharacter, "gf-") || c.curCharacter == "gf";
                    };
                    // Must be worked out before dad is replaced, because it describes the opponent
                    // who is leaving.
                    const bool wasGf = girlfriendLike(*dad);
                    const double alpha = dad->alpha;
                    dad->set_alpha(0.00001);
                    dad = rt::Ref<Character>(dadMap->get(value2).as<Character>());
                    if (dad) {
                        if (!girlfriendLike(*dad)) {
                            // The girlfriend is shown again only when a girlfriend-like opponent
                            // leaves. A swap between two other opponents leaves her visibility
                            // alone, so one hidden for another reason stays hidden.
                            if (wasGf && gf) gf->set_visible(true);
                        } else if (gf) {
                            gf->set_visible(false);
                        }
                        dad->set_alpha(alpha);
                        if (iconP2) iconP2->changeIcon(dad->healthIcon.value_or("face"));
                    }
                }
                setOnScripts("dadName", dad ? dad->curCharacter : std::string());
                break;
            case 2:
                // In a song without a girlfriend this does nothing, and gfName is not sent to
                // scripts either.
                if (gf) {
                    if (gf->curCharacter != value2) {
                        if (!gfMap->exists(value2)) addCharacterToList(value2, 2);
                        const double alpha = gf->alpha;
                        gf->set_alpha(0.00001);
                        gf = rt::Ref<Character>(gfMap->get(value2).as<Character>());
                        if (gf) gf->set_alpha(alpha);
                    }
                    setOnScripts("gfName", gf ? gf->curCharacter : std::string());
                }
                break;
            default:
                break;
        }
        reloadHealthBarColors();
        // The singer that now sings is the one to give back should a script take it away.
        rememberOwned(*this);
    } else if (eventName == "Change Scroll Speed") {
        if (songSpeedType != "constant") {
            if (!flValue1) flValue1 = 1;
            if (!flValue2) flValue2 = 0;
            // The value is a factor on the chart's speed and the player's setting, not a speed
            // itself: 2.4 * 1 * 1.5 gives 3.6.
            const double newValue = rt::getField(SONG, "speed").toFloat() *
                                    ClientPrefs::getGameplaySetting("scrollspeed").toFloat() * *flValue1;
            if (*flValue2 <= 0) {
                set_songSpeed(newValue);
            } else {
                const rt::Ref<OwnerLink<PlayState>> link = _link;
                // The duration is divided by the playback rate to keep pace with the song: 2
                // seconds at rate 2 take 1 second. The callback goes through the link, so a tween
                // that ends after the state is destroyed touches nothing.
                songSpeedTween = OrbTween::tween(
                    rt::Value(this), PlayStateTweening::record({{"songSpeed", newValue}}), *flValue2 / playbackRate,
                    PlayStateTweening::options(PlayStateTweening::ease("linear"), 0,
                                               PlayStateTweening::onDone("songSpeedTweenDone", [link] {
                                                   PlayState* self = link->target;
                                                   if (!self) return;
                                                   self->songSpeedTween = nullptr;
                                               })));
            }
        }
    } else if (eventName == "Set Property") {
        try {
            const std::string trimmed = TextUtil::trim(value2);
            rt::Value value;
            // Tried in order: boolean, number, text. A leading number is enough, so "2 left" is
            // stored as 2; plain text is stored untrimmed.
            if (trimmed == "true" || trimmed == "false") value = trimmed == "true";
            else if (flValue2) value = *flValue2;
            else value = value2;
            // The first part names an object the way scripts name them (script variables first).
            const std::vector<std::string> split = LuaUtils::split(value1, '.');
            // With a dot the last part names the field to set, as "zoom" in "camHUD.zoom"; without
            // one the field is looked up on this state.
            if (split.size() > 1) LuaUtils::setVarInArray(LuaUtils::getPropertyLoop(split), split.back(), value);
            else LuaUtils::setVarInArray(rt::Value(this), value1, value);
        } catch (const rt::Error& error) {
            // A bad name in a chart ends as a debug line, and the event still goes on to the
            // stages and scripts below.
            std::string message = error.what();
            if (const size_t line = message.find('\n'); line != std::string::npos) message = message.substr(0, line + 1);
            addTextToDebug("ERROR (\"Set Property\" Event) - " + message, 0xFFFF0000);
        }
    } else if (eventName == "Play Sound") {
        // A missing volume means full volume; a typed 0 is kept.
        if (!flValue2) flValue2 = 1;
        OrbG::sound->play(rt::Value(Paths::sound(value1)), *flValue2);
    }
    // Reached for every name, so an event that no branch above knows can be carried out by a stage
    // or a script.
    stagesFunc([&](BaseStage* stage) { stage->eventCalled(eventName, value1, value2, flValue1, flValue2, strumTime); });
    callOnScripts("onEvent", {eventName, value1, value2, strumTime});
}
