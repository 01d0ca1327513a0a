/*
 * Holds the table of weeks and their songs and turns it into playable content. Each song is
 * composed once from its plan, and its charts and audio tracks all come from that one composition,
 * so notes and music agree. A few more songs stand outside the weeks and go through the same path.
 * A last step writes one description file per week and the list that orders them. The steps share
 * no state: each song step carries its own plan, and the week files are built from a fresh copy of
 * the table.
 */
#include "Weeks.h"

#include "Audio.h"
#include "Chart.h"
#include "Composer.h"
#include "Synth.h"

namespace {

// `plan` drives the composing, while `icon` and `colour` go only into the week's description file.
struct WeekSong {
    SongPlan plan;
    std::string icon;
    std::vector<int> colour;
};

// The table fills these fields by position, so their order here must match the entries in weeks().
// `file` names the week's JSON file and is what the next week gives as its `weekBefore`.
struct Week {
    std::string file, storyName, weekName, weekBefore, background;
    std::vector<std::string> menuCharacters;  // opponent, player, girlfriend
    std::vector<WeekSong> songs;
};

// The order here becomes the order of weekList.txt. Each week names the one above it as
// `weekBefore`, and the tutorial, being first, names none, so moving or inserting a week means
// mending the link of the week after it. Plans are also filled by position, and one that stops
// early leaves the remaining fields at their defaults. Every song has its own name, from which its
// folder is made; two songs with the same name would write to the same files.
std::vector<Week> weeks() {
    return {
        {"tutorial", "Learn The Ropes", "Tutorial", "", "stage", {"gf", "bf", "gf"},
         {{{"Tutorial", 100, 60, false, 0, 11, 62, "bf", "gf", "gf", "stage"}, "gf", {165, 0, 77}}}},
        {"week1", "Daddy Dearest", "Week 1", "tutorial", "stage", {"dad", "bf", "gf"},
         {{{"Rozodov", 110, 57, true, 1, 21, 70, "bf", "dad", "gf", "stage"}, "dad", {146, 113, 253}},
          {{"Fresh", 120, 62, false, 1, 22, 76, "bf", "dad", "gf", "stage"}, "dad", {146, 113, 253}},
          {{"Zur Udizod", 150, 55, true, 2, 23, 84, "bf", "dad", "gf", "stage", "Zurudizod Spotlight"}, "dad", {146, 113, 253}}}},
        {"week2", "Spooky Month", "Week 2", "week1", "halloween", {"spooky", "bf", "gf"},
         {{{"Creepers", 130, 57, true, 1, 41, 70, "bf", "spooky", "gf", "spooky"}, "spooky", {34, 51, 68}},
          {{"Eastgate", 140, 52, true, 1, 42, 78, "bf", "spooky", "gf", "spooky"}, "spooky", {34, 51, 68}},
          {{"Phantom", 156, 50, true, 2, 43, 86, "bf", "spooky", "gf", "spooky"}, "spooky", {34, 51, 68}}}},
        {"week3", "Harbor Lights", "Week 3", "week2", "harbor", {"vira", "bf", "gf"},
         {{{"Vira", 125, 59, true, 1, 51, 72, "bf", "vira", "gf", "harbor"}, "vira", {148, 22, 83}},
          {{"Harbor Nice", 135, 61, false, 1, 54, 74, "bf", "vira", "gf", "harbor"}, "vira", {148, 22, 83}},
          {{"Blasted", 145, 54, true, 2, 52, 80, "bf", "vira", "gf", "harbor", "Harbor Glow"}, "vira", {148, 22, 83}},
          {{"Harbor", 160, 56, true, 2, 53, 88, "bf", "vira", "gf", "harbor"}, "vira", {148, 22, 83}}}},
        {"week4", "Mommy Must Murder", "Week 4", "week3", "limo", {"mom", "bf", "gf"},
         {{{"Gala", 140, 61, false, 1, 61, 72, "bf", "mom", "gf-car", "limo"}, "mom", {216, 85, 142}},
          {{"Silk Ribbons", 150, 58, true, 2, 62, 80, "bf", "mom", "gf-car", "limo", "Kill Henchmen"}, "mom", {216, 85, 142}},
          {{"Freeway", 170, 56, true, 2, 63, 86, "bf", "mom", "gf-car", "limo"}, "mom", {216, 85, 142}}}},
        {"week5", "Red Snow", "Week 5", "week4", "christmas", {"parents-christmas", "bf", "gf"},
         {{{"Cinnamon", 120, 62, false, 1, 71, 72, "bf", "parents-christmas", "gf-christmas", "mall"}, "parents", {160, 93, 168}},
          {{"Gingerbread", 140, 60, false, 1, 72, 78, "bf", "parents-christmas", "gf-christmas", "mall"}, "parents", {160, 93, 168}},
          {{"Frost Nightmare", 135, 50, true, 2, 73, 84, "bf", "parents-christmas", "gf-christmas", "mallEvil"}, "parents", {160, 93, 168}}}},
        {"week6", "Hating Simulator", "Week 6", "week5", "school", {"vevoza", "bf", "gf"},
         {{{"Vevoza", 144, 64, false, 1, 81, 70, "bf-pixel", "vevoza", "gf-pixel", "school"}, "vevoza-pixel", {255, 120, 191}},
          {{"Blossoms", 150, 62, false, 1, 82, 78, "bf-pixel", "vevoza", "gf-pixel", "school"}, "vevoza-pixel", {255, 120, 191}},
          {{"Brambles", 160, 50, true, 2, 83, 86, "bf-pixel", "spirit", "gf-pixel", "schoolEvil", "Trigger BG Ghouls"}, "spirit",
           {255, 60, 110}}}},
        // The battlefield's songs shift tempo partway, as its marching soldiers do.
        {"week7", "Captain", "Week 7", "week6", "tank", {"captain", "bf", "gf"},
         {{{"Grumble", 100, 55, true, 1, 91, 74, "bf", "captain", "gf-gunners", "tank"}, "captain", {225, 225, 225}},
          {{"Cannons", 120, 53, true, 2, 92, 80, "bf", "captain", "gf-gunners", "tank", "", {{9, 130}}}, "captain", {225, 225, 225}},
          {{"Overload", 150, 52, true, 2, 93, 86, "bf", "captain", "vira-speaker", "tank", "", {{13, 165}, {29, 175}}}, "captain",
           {225, 225, 225}}}},
        // The rainy streets: three songs on the street, then the fight; the stages give the
        // notes their can, gun and fight types.
        {"weekend1", "Street Rain", "Weekend 1", "week7", "harborStreets", {"deduvez", "vira-player", "vedo"},
         {{{"Deduvez", 115, 57, true, 1, 111, 72, "vira-player", "deduvez", "vedo", "harborStreets"}, "deduvez", {84, 160, 170}},
          {{"Glow Up", 132, 55, true, 2, 112, 78, "vira-player", "deduvez", "vedo", "harborStreets", "", {{11, 140}}}, "deduvez",
           {84, 160, 170}},
          {{"Scorch", 150, 52, true, 2, 113, 84, "vira-player", "deduvez", "vedo", "harborStreets"}, "deduvez", {84, 160, 170}},
          {{"Darevu", 160, 50, true, 2, 114, 80, "vira-player", "deduvez", "vedo", "harborDarevu"}, "deduvez", {84, 160, 170}}}},
    };
}

// Composes one song, renders its tracks and writes its charts: one source for music and notes.
void writeSong(const Context& context, const SongPlan& plan) {
    // compose() is called once and its result reused below, so every difficulty and every track
    // follows the same melody and timing.
    const Composition song = compose(plan);
    const std::string folder = songPath(plan.name);
    // Writes one chart per difficulty. The middle one has no suffix, so its file is just
    // folder/folder.json, while the other two add a dash and their name from kDifficulties.
    for (int d = 0; d < 3; ++d) {
        const std::string suffix = d == 1 ? "" : std::string("-") + kDifficulties[d];
        context.out.json("shared/data/" + folder + "/" + folder + suffix + ".json", chart(song, d));
    }
    // Only a song whose girlfriend is "vira-speaker" gets this extra chart; in the tables that is
    // Overload alone.
    if (plan.gfVersion == "vira-speaker") context.out.json("shared/data/" + folder + "/picospeaker.json", speakerChart(song));
    // The channel count has to match the buffer: the instrumental is interleaved stereo, so 2, and
    // each voice is mono, so 1. All three tracks are as long as the song, so they can be started
    // together and stay aligned.
    writeOgg(context.out, "songs/" + folder + "/Inst.ogg", synth::instrumental(song), 2, 0.1f);
    writeOgg(context.out, "songs/" + folder + "/Voices-Player.ogg", synth::voice(song, true, 0), 1, 0.0f);
    // The opponent "dad" sings an octave below the written melody, at half the frequency; other
    // opponents sing it as written. Only the sound changes, since the charts come from the same
    // composition either way.
    writeOgg(context.out, "songs/" + folder + "/Voices-Opponent.ogg", synth::voice(song, false, plan.player2 == "dad" ? -1 : 0), 1,
             0.0f);
}

// Songs that song selection and the second main menu offer by folder name, outside the weeks.
std::vector<SongPlan> freeplaySongs() {
    return {{"Nocturnal Protocol", 128, 58, true, 1, 31, 72, "bf", "dad", "gf", "stage"},
            {"The Lion's Mouth", 165, 53, true, 2, 32, 80, "bf", "dad", "gf", "stage"},
            {"Morning Patrol", 112, 64, false, 1, 33, 68, "bf", "dad", "gf", "stage"}};
}

void writeWeekFiles(const Context& context) {
    std::string list;
    for (const Week& week : weeks()) {
        // Starting from an explicit array keeps a week without songs as an empty list; a default
        // JSON value would be written as null.
        nlohmann::json songs = nlohmann::json::array();
        // Each song becomes a three-part array, for example ["Tutorial", "gf", [165, 0, 77]]. The
        // order of the parts carries their meaning, as they have no keys.
        for (const WeekSong& s : week.songs) songs.push_back({s.plan.name, s.icon, s.colour});
        context.out.json("shared/weeks/" + week.file + ".json",
                         {{"songs", songs},
                          {"weekCharacters", week.menuCharacters},
                          {"weekBackground", week.background},
                          {"weekBefore", week.weekBefore},
                          {"storyName", week.storyName},
                          {"weekName", week.weekName},
                          {"startUnlocked", true},
                          {"hiddenUntilUnlocked", false},
                          {"hideStoryMode", false},
                          {"hideFreeplay", false},
                          {"difficulties", ""}});
        // One name per line without the .json ending, in table order. The list is written after
        // the loop, once it holds every week.
        list += week.file + "\n";
    }
    context.out.text("shared/weeks/weekList.txt", list);
}

}  // namespace

// Gives 31 steps: 27 week songs, three others and the week files. The song lambdas keep their own
// copy of the plan, because the tables are temporaries that are gone before any step runs. The
// week files use nothing the song steps produce, so their place at the end is not a dependency.
std::vector<Step> weekSteps() {
    std::vector<Step> steps;
    for (const Week& week : weeks())
        for (const WeekSong& s : week.songs)
            steps.push_back({"song " + s.plan.name, [plan = s.plan](const Context& context) { writeSong(context, plan); }});
    for (const SongPlan& plan : freeplaySongs())
        steps.push_back({"song " + plan.name, [plan](const Context& context) { writeSong(context, plan); }});
    steps.push_back({"week files", writeWeekFiles});
    return steps;
}
