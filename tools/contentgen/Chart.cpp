#include "Chart.h"

#include <cctype>
#include <string_view>

namespace {

constexpr int kSectionSteps = 16;
constexpr int kSustainFrom = 4;  // notes this many steps long or longer are held

// Easy keeps the notes on beats, normal those on eighths, hard every note.
bool kept(const SungNote& note, int difficulty) {
    const int grid = difficulty == 0 ? 4 : difficulty == 1 ? 2 : 1;
    return note.step % grid == 0;
}

// Stage events through the middle of the song, one per phrase, following who sings it:
// "Zurudizod Spotlight" turns on at the opponent ("1"), then lights the opponent ("2") or the
// player ("3"), and turns off ("0"); "Harbor Glow" turns on in a new colour ("1") at each phrase,
// bursts ("2") halfway through it, and turns off ("0"); "Kill Henchmen" and "Trigger BG Ghouls"
// fire once per phrase.
nlohmann::json stageEvents(const Composition& song) {
    nlohmann::json events = nlohmann::json::array();
    const std::string& name = song.plan.stageEvent;
    if (name.empty()) return events;
    const auto sectionMs = [&song](size_t section) { return song.timeAt(int(section) * kSectionSteps) * 1000; };
    const size_t sections = song.playerSections.size(), first = sections * 2 / 5 | 1, last = sections * 4 / 5 | 1;
    const auto fire = [&](double ms, const std::string& value) { events.push_back({ms, {{name, value, ""}}}); };
    for (size_t s = first; s <= last; s += 2) {
        if (name == "Kill Henchmen" || name == "Trigger BG Ghouls") {
            fire(sectionMs(s), "");
        } else if (s == last) {
            fire(sectionMs(s), "0");
        } else if (name == "Harbor Glow") {
            fire(sectionMs(s), "1");
            fire(sectionMs(s + 1), "2");
        } else {
            fire(sectionMs(s), s == first ? "1" : song.playerSections[s] ? "3" : "2");
        }
    }
    return events;
}

// The street stages act on note types. On the street the opponent's sections in the first half of
// every four open with a can routine (light, kick, knee) and the player's in the second half with
// the gun (cock, fire).
// On the fight stage every note is a move, chosen by lane: the player's punches, blocks and
// dodges, the opponent's punches that the player takes or dodges.
std::string noteType(const Composition& song, const SungNote& note, size_t section, int indexInSection) {
    static const char* const kCan[] = {"weekend-1-lightcan", "weekend-1-kickcan", "weekend-1-kneecan"};
    static const char* const kGun[] = {"weekend-1-cockgun", "weekend-1-firegun"};
    static const char* const kPlayerMoves[] = {"weekend-1-punchlow", "weekend-1-punchhigh", "weekend-1-blockhigh",
                                               "weekend-1-dodgelow"};
    static const char* const kOpponentMoves[] = {"weekend-1-punchhighdodged", "weekend-1-punchlowblocked",
                                                 "weekend-1-hithigh", "weekend-1-idle"};
    if (song.plan.stage == "harborDarevu") return (note.player ? kPlayerMoves : kOpponentMoves)[note.lane & 3];
    if (song.plan.stage != "harborStreets" || (section % 4 < 2) == note.player) return "";
    if (note.player) return indexInSection < 2 ? kGun[indexInSection] : "";
    return indexInSection < 3 ? kCan[indexInSection] : "";
}

}  // namespace

nlohmann::json speakerChart(const Composition& song) {
    nlohmann::json sections = nlohmann::json::array();
    for (size_t s = 0; s < song.playerSections.size(); ++s)
        sections.push_back({{"sectionNotes", nlohmann::json::array()}, {"sectionBeats", 4}, {"mustHitSection", false}});
    for (size_t beat = 0; beat < song.chordRoots.size() && beat * 4 < size_t(song.steps); ++beat) {
        const int lane = (song.chordRoots[beat] + int(beat)) % 4;
        sections[beat / 4]["sectionNotes"].push_back({song.timeAt(int(beat) * 4) * 1000, lane, 0});
    }
    return {{"song", "picospeaker"}, {"notes", sections}, {"bpm", song.plan.bpm}, {"format", "vorpa_v1"}};
}

std::string songPath(const std::string& name) {
    std::string path;
    for (char c : name) {
        if (std::string_view(".,'\"%?!").find(c) != std::string_view::npos) continue;
        const bool separator = std::string_view("~&;:<>#").find(c) != std::string_view::npos || std::isspace(static_cast<unsigned char>(c));
        path += separator ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    }
    return path;
}

nlohmann::json chart(const Composition& song, int difficulty) {
    nlohmann::json sections = nlohmann::json::array();
    for (size_t s = 0; s < song.playerSections.size(); ++s) {
        const double bpm = song.sectionBpm[s];
        const bool changed = bpm != (s == 0 ? song.plan.bpm : song.sectionBpm[s - 1]);
        sections.push_back({{"sectionNotes", nlohmann::json::array()},
                            {"sectionBeats", 4},
                            {"mustHitSection", bool(song.playerSections[s])},
                            {"gfSection", false},
                            {"altAnim", false},
                            {"changeBPM", changed},
                            {"bpm", bpm}});
    }
    std::vector<int> sectionNotes(song.playerSections.size(), 0);
    for (const SungNote& note : song.melody) {
        if (!kept(note, difficulty)) continue;
        const double start = song.timeAt(note.step) * 1000;
        const size_t section = size_t(note.step / kSectionSteps);
        const std::string type = noteType(song, note, section, sectionNotes[section]++);
        // The street's can and gun moves are single strikes: held, each piece would strike again.
        const bool strike = !type.empty() && song.plan.stage == "harborStreets";
        const double sustain = note.length >= kSustainFrom && !strike ? song.timeAt(note.step + note.length) * 1000 - start : 0;
        sections[section]["sectionNotes"].push_back({start, note.lane + (note.player ? 0 : 4), sustain, type});
    }
    nlohmann::json record = {{"song", song.plan.name},
            {"notes", sections},
            {"events", stageEvents(song)},
            {"bpm", song.plan.bpm},
            {"needsVoices", true},
            {"speed", 1.3 + 0.35 * difficulty + 0.1 * song.plan.style},
            {"stage", song.plan.stage},
            {"player1", song.plan.player1},
            {"player2", song.plan.player2},
            {"gfVersion", song.plan.gfVersion},
            {"offset", 0},
            {"format", "vorpa_v1"}};
    // Pixel stages die in pixel style: their character, sound and music.
    if (song.plan.stage == "school" || song.plan.stage == "schoolEvil") {
        record["gameOverChar"] = "bf-pixel-dead";
        record["gameOverSound"] = "zrk_loss_sfx-pixel";
        record["gameOverLoop"] = "gameOver-pixel";
        record["gameOverEnd"] = "gameOverEnd-pixel";
    }
    return record;
}
