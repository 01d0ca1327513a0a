/*
 * Describes a cast of figures as data and turns each into a sprite sheet, a character JSON and,
 * where wanted, a health icon and a story-menu figure. Maker functions return a CharacterDef by
 * value; variants call another maker and overwrite fields, so a change to a base reaches them.
 * characterStep wraps a maker in a Step, which builds the definition again when run and passes it
 * to the writers. Frames come from a Move's pose function, whose Pose drawPosed paints on a canvas
 * sized by frameSize.
 */
#include "Characters.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>

#include "Figure.h"
#include "Sheet.h"

namespace {

// One animation of a character: the name the game plays, its frames' prefix and how it moves.
struct Move {
    // The prefix names the frames in the sheet and is repeated as "name" in the JSON, which is how
    // an entry finds its pictures; anim is free to differ from it.
    std::string anim, prefix;
    int frames, fps;
    bool loop;
    // The formulas below count frames from 0 to frames - 1, so a curve divided by frames - 1 ends
    // exactly on the last frame. Changing a frame count means changing the divisor as well.
    std::function<Pose(int frame)> pose;
};

// The makers fill this struct by position, so a field inserted or moved here shifts the values in
// their brace lists.
struct CharacterDef {
    std::string name, sheet;  // file name and sheet key under "images/characters/"
    Look look;
    std::vector<Move> moves;
    double singDuration;
    bool flipX;
    std::vector<int> position, cameraPosition, healthColour;
    std::string icon;  // health icon name; empty: the character has none of its own
    std::string menuName;  // story-menu figure name; empty: none
    // Whether a prop is set also decides the frame's proportions in frameSize and where the feet
    // stand in drawPosed.
    std::function<void(cairo_t*, double width, double height)> prop;  // drawn behind the figure
    bool pixel = false;  // drawn small without smoothing and shown at the pixel stages' zoom
    // The JSON still names the icon; the flag just keeps characterStep from writing the same
    // picture file again with this character's look.
    bool sharedIcon = false;  // shows another character's icon, which that character writes
};

// pixelVersion divides a figure's height by this and the JSON's scale multiplies by it, so the
// size on screen is kept: a height of 360 is drawn at 60 and shown at 360 again.
constexpr double kPixelZoom = 6;

// The four sing directions with their arm and lean, the way the pose reads from the stage.
struct Direction {
    // The lower-case word ends up in the frame prefix and the upper-case one in the animation
    // name, as in "BF sing left" and "singLEFT".
    const char* word;   // "left", ...
    const char* upper;  // "LEFT", ...
    double leanX, stretch, frontArm, tilt;
};
const Direction kDirections[] = {
    {"left", "LEFT", -0.07, 0, 0.5, -0.12},
    {"down", "DOWN", 0, -1.2, 0.15, 0.15},
    {"up", "UP", 0, 1.2, 0.95, -0.2},
    {"right", "RIGHT", 0.07, 0, -0.45, 0.12},
};

// The idle bob and the sing, miss and cheer poses every singer shares. Screen-left and
// screen-right leans stay on their side whichever way the figure faces.
std::vector<Move> singerMoves(const std::string& tag, bool facingLeft) {
    // A sign that mirrors what depends on the facing: -1 for a figure facing left, 1 for one
    // facing right.
    const double side = facingLeft ? -1 : 1;
    std::vector<Move> moves;
    // The idle has to stay the first move, because girlfriend() removes it by erasing the first
    // element.
    moves.push_back({"idle", tag + " idle dance", 6, 24, false, [](int f) {
                         Pose p;
                         // Half a sine wave: 0 at frames 0 and 5 and about -0.76 at frames 2 and
                         // 3, so the body dips and is back where it began.
                         p.stretch = -std::sin(f / 5.0 * 3.14159) * 0.8;
                         p.frontArm = 0.08 + 0.04 * f;
                         return p;
                     }});
    for (const Direction& d : kDirections) {
        // The direction and side are copied into the lambda, and the lambda is copied into the
        // moves below, because the moves are called long after these locals are gone.
        const auto pose = [d, side](int f, bool sad) {
            Pose p;
            // The pose is strongest on frame 0 and eases off: a lean of 0.07 goes to 0.0595 and
            // 0.049, a stretch of 1.2 to 0.96 and 0.72.
            p.leanX = d.leanX * (1 - 0.15 * f);
            p.stretch = d.stretch * (1 - 0.2 * f);
            // The front arm reaches toward the screen side of the direction.
            const bool sideways = d.leanX != 0;
            // A lean toward the side the figure faces gives a positive product and a forward arm.
            // For "left" (-0.07), a figure facing left gets 0.07 and the arm 0.5; one facing right
            // gets -0.07 and the arm -0.45.
            p.frontArm = sideways ? (d.leanX * side > 0 ? 0.5 : -0.45) : d.frontArm;
            // Unlike the lean, the tilt is relative to the figure, so it is mirrored with the
            // facing.
            p.headTilt = d.tilt * side;
            // A sung note closes the mouth from 1 over 0.75 to 0.5; a miss keeps it shut.
            p.mouth = sad ? 0 : 1 - 0.25 * f;
            p.sad = sad;
            return p;
        };
        moves.push_back({std::string("sing") + d.upper, tag + " sing " + d.word, 3, 24, false,
                         [pose](int f) { return pose(f, false); }});
        // A miss reuses the direction's body pose and differs in the mouth and the sad face, so
        // the two stay alike when the table is tuned.
        moves.push_back({std::string("sing") + d.upper + "miss", tag + " miss " + d.word, 3, 24, false,
                         [pose](int f) { return pose(f, true); }});
    }
    return moves;
}

// Shared by the stage cheers and the menu's confirm, which differ in their names alone.
Move cheer(const std::string& anim, const std::string& prefix) {
    return {anim, prefix, 6, 24, false, [](int f) {
                Pose p;
                // The arm switches between 0.85 and 0.9 on even and odd frames, which reads as
                // waving.
                p.frontArm = 0.85 + 0.05 * (f % 2);
                p.backArm = 0.9;
                p.stretch = 0.8;
                p.mouth = 0.7;
                // The eyes are open for frames 0 to 2 and closed for 3 to 5.
                p.eyesClosed = f > 2;
                return p;
            }};
}

void speaker(cairo_t* cr, double width, double height) {
    // The box covers the bottom 30% of the frame and is centred. drawPosed lifts the figure by the
    // same 0.3, so the two numbers must change together.
    const double w = width * 0.7, h = height * 0.3, x = (width - w) / 2, y = height - h;
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.28);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.06, 0.05, 0.1);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int i = 0; i < 2; ++i) {
        // The two cones are centred at 27% and 73% of the box's width, equally far from its sides.
        // Their rims use the line width of 6 set for the box.
        cairo_arc(cr, x + w * (0.27 + 0.46 * i), y + h * 0.52, h * 0.32, 0, 2 * 3.14159);
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.12);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.6);
        cairo_stroke(cr);
    }
}

CharacterDef boyfriend() {
    // The values follow the fields: name, sheet, look, moves, sing duration, flip, position,
    // camera position, health colour, icon, menu name, prop. The two empty braces are the look and
    // the moves, filled in below.
    CharacterDef c{"bf", "BOYFRIEND", {}, {}, 4, true, {0, 350}, {0, 0}, {49, 176, 209}, "bf", "bf", nullptr};
    c.look = {{1, 0.86, 0.72}, {0.2, 0.45, 0.85}, {0.95, 0.2, 0.25}, {0.2, 0.4, 0.9}, {0.9, 0.9, 0.95}, {0.25, 0.7, 0.95}, 360};
    c.look.cap = true;
    c.moves = singerMoves("BF", true);
    c.moves.push_back(cheer("hey", "BF HEY"));
    c.moves.push_back({"scared", "BF shaking", 4, 24, true, [](int f) {
                           Pose p;
                           // The lean flips sign on each frame. With an even number of frames the
                           // loop also flips where it starts over, so the shaking has no pause.
                           p.leanX = f % 2 ? 0.01 : -0.01;
                           p.sad = true;
                           p.frontArm = 0.7;
                           return p;
                       }});
    // Catching the girlfriend thrown to him on the battlefield.
    c.moves.push_back({"bfCatch", "BF catches", 8, 24, false, [](int f) {
                           Pose p;
                           // Both arms rise from 0.55 to 0.67 by frame 4 and then hold, while the
                           // body sinks under the weight and is up again at frame 7.
                           p.frontArm = p.backArm = 0.55 + 0.03 * std::min(f, 4);
                           p.stretch = -0.6 * std::sin(f / 7.0 * 3.14159);
                           p.mouth = f < 4 ? 0.6 : 0.2;
                           return p;
                       }});
    return c;
}

CharacterDef boyfriendDead() {
    CharacterDef c = boyfriend();
    c.name = "bf-dead";
    c.sheet = "BOYFRIEND_DEAD";
    // Without a name no icon is drawn for this character, and writeCharacter puts "bf" into the
    // JSON instead. Clearing the menu name likewise skips the menu figure.
    c.icon.clear();
    c.menuName.clear();
    // Falls to its knees, then breathes; on retry it jumps up.
    c.moves = {{"firstDeath", "BF dies", 24, 24, false, [](int f) {
                    Pose p;
                    p.sad = true;
                    // The fall reaches -2.5 at frame 12 and the rest of the move holds it. The
                    // loop below starts from the same -2.5 and the same head tilt of 0.3, so the
                    // change between the two does not jump.
                    p.stretch = -std::min(f, 12) / 12.0 * 2.5;
                    p.headTilt = 0.3 * std::min(f, 12) / 12.0;
                    p.frontArm = p.backArm = 0.05;
                    return p;
                }},
               {"deathLoop", "BF Dead Loop", 8, 24, true, [](int f) {
                    Pose p;
                    p.sad = true;
                    // One full wave over eight frames: frame 8 would equal frame 0, so the loop
                    // closes smoothly. Dividing by 7 would show the same pose twice in a row.
                    p.stretch = -2.5 + 0.15 * std::sin(f / 8.0 * 6.2832);
                    p.headTilt = 0.3;
                    p.frontArm = p.backArm = 0.05;
                    return p;
                }},
               {"deathConfirm", "BF Dead confirm", 10, 24, false, [](int f) {
                    Pose p;
                    // Starts at the loop's depth of -2.5 and rises by 0.35 a frame to 0.65 at
                    // frame 9, a little above standing height.
                    p.stretch = -2.5 + f * 0.35;
                    p.frontArm = 0.9;
                    p.backArm = 0.9;
                    p.mouth = 0.8;
                    return p;
                }}};
    return c;
}

CharacterDef dad() {
    CharacterDef c{"dad", "DADDY_DEAREST", {}, {}, 6.1, false, {0, 0}, {0, 0}, {175, 102, 206}, "dad", "dad", nullptr};
    c.look = {{0.85, 0.78, 0.95}, {0.15, 0.1, 0.2}, {0.5, 0.25, 0.65}, {0.25, 0.12, 0.35}, {0.12, 0.1, 0.15}, {0.9, 0.2, 0.3}, 680};
    // This and the flag passed to singerMoves state the same facing. If just one is changed, the
    // arms and head tilt are mirrored against the figure.
    c.look.facingLeft = false;
    c.moves = singerMoves("Dad", false);
    return c;
}

// The car, Christmas, gunner, pixel and street versions start from this definition, so edits to
// her look, moves or prop carry over unless the version overwrites them.
CharacterDef girlfriend() {
    CharacterDef c{"gf", "GF_assets", {}, {}, 4, false, {0, 0}, {0, 0}, {165, 0, 77}, "gf", "gf", speaker};
    c.look = {{1, 0.85, 0.75}, {0.4, 0.1, 0.12}, {0.9, 0.15, 0.3}, {0.9, 0.15, 0.3}, {0.55, 0.05, 0.15}, {1, 0.8, 0.3}, 380};
    c.look.longHair = true;
    c.look.dress = true;
    c.look.microphone = false;
    c.look.facingLeft = false;
    c.moves = singerMoves("GF", false);
    // This relies on singerMoves placing the idle first.
    c.moves.erase(c.moves.begin());  // she dances left and right instead of idling
    for (int side = 0; side < 2; ++side) {
        c.moves.push_back({side ? "danceRight" : "danceLeft", side ? "GF dance right" : "GF dance left", 8, 24, false,
                           [side](int f) {
                               Pose p;
                               const double s = side ? 1 : -1;
                               // The sway is 0 at frames 0 and 7, so the left and right dances
                               // both begin and end upright and can follow each other without a
                               // jerk.
                               p.leanX = s * 0.04 * std::sin(f / 7.0 * 3.14159);
                               p.headTilt = s * 0.15 * std::sin(f / 7.0 * 3.14159);
                               // The arms swap between the dances: 0.2 in front and 0.4 behind on
                               // the left, 0.4 and 0.2 on the right.
                               p.frontArm = 0.3 + 0.1 * s;
                               p.backArm = 0.3 - 0.1 * s;
                               p.mouth = 0.15;
                               return p;
                           }});
    }
    c.moves.push_back(cheer("cheer", "GF Cheer"));
    c.moves.push_back({"scared", "GF FEAR", 4, 24, true, [](int f) {
                           Pose p;
                           p.leanX = f % 2 ? 0.012 : -0.012;
                           p.sad = true;
                           p.frontArm = p.backArm = 0.75;
                           return p;
                       }});
    // The passing train's wind: hair and dress blown sideways, then settling.
    c.moves.push_back({"hairBlow", "GF hair blowing", 4, 24, true, [](int f) {
                           Pose p;
                           // The lean flutters between -0.03 and -0.04 while the wind lasts.
                           p.leanX = -0.03 - 0.01 * (f % 2);
                           p.headTilt = -0.2;
                           p.frontArm = 0.9;
                           p.eyesClosed = true;
                           return p;
                       }});
    c.moves.push_back({"hairFall", "GF hair landing", 8, 24, false, [](int f) {
                           Pose p;
                           // Lean and head tilt start at hairBlow's -0.03 and -0.2 and fade to 0
                           // at frame 7, so the landing continues from the blown pose.
                           p.leanX = -0.03 * (1 - f / 7.0);
                           p.headTilt = -0.2 * (1 - f / 7.0);
                           p.frontArm = 0.3;
                           return p;
                       }});
    c.moves.push_back({"sad", "GF sad", 6, 24, false, [](int f) {
                           Pose p;
                           p.sad = true;
                           // She sinks from -0.5 to -1 and does not come back up within the move.
                           p.stretch = -0.5 - 0.1 * f;
                           return p;
                       }});
    return c;
}

// Two kids in pumpkin-orange costumes would not fit one figure; one kid in a costume sings.
CharacterDef spookyKid() {
    CharacterDef c{"spooky", "spooky_kids_assets", {}, {}, 4, false, {0, 200}, {0, 0}, {213, 126, 0}, "spooky", "spooky", nullptr};
    c.look = {{0.95, 0.9, 0.85}, {0.3, 0.2, 0.1}, {1, 0.55, 0.1}, {0.25, 0.2, 0.3}, {0.15, 0.1, 0.1}, {0.35, 0.75, 0.3}, 430};
    c.look.cap = true;
    c.look.facingLeft = false;
    c.moves = singerMoves("spooky", false);
    return c;
}

// viraSpeaker starts from this definition and viraPlayer borrows its look, so her colours are set
// here for all of them.
CharacterDef vira() {
    CharacterDef c{"vira", "Vira_Assets", {}, {}, 4, false, {0, 300}, {0, 0}, {183, 216, 85}, "vira", "vira", nullptr};
    c.look = {{0.98, 0.85, 0.75}, {0.85, 0.45, 0.2}, {0.95, 0.95, 0.9}, {0.2, 0.25, 0.2}, {0.3, 0.8, 0.35}, {0.95, 0.4, 0.6}, 380};
    c.look.facingLeft = false;
    c.moves = singerMoves("Vira", false);
    return c;
}

// The limousine's singer, and the girlfriend riding on it (no speaker under her there).
CharacterDef mom() {
    CharacterDef c{"mom", "Mom_Assets", {}, {}, 4, false, {0, 0}, {0, 0}, {216, 85, 142}, "mom", "mom", nullptr};
    c.look = {{1, 0.85, 0.78}, {0.95, 0.75, 0.3}, {0.85, 0.2, 0.45}, {0.2, 0.15, 0.25}, {0.85, 0.2, 0.45}, {1, 0.85, 0.3}, 640};
    c.look.longHair = true;
    c.look.dress = true;
    c.look.facingLeft = false;
    c.moves = singerMoves("Mom", false);
    return c;
}

CharacterDef girlfriendOnCar() {
    CharacterDef c = girlfriend();
    c.name = "gf-car";
    c.sheet = "gfCar";
    // The icon name is still "gf", whose picture the girlfriend's own step writes.
    c.sharedIcon = true;
    c.menuName.clear();
    // Removing the speaker also gives her the narrower and lower frame of a figure standing alone.
    c.prop = nullptr;
    c.position = {0, 230};
    return c;
}

// The mall's singing parents, and the girlfriend in her winter clothes.
CharacterDef parents() {
    CharacterDef c = mom();
    c.name = "parents-christmas";
    c.sheet = "mom_dad_christmas_assets";
    // A new icon name with sharedIcon left false makes the step draw an icon from this altered
    // look, cap included.
    c.icon = "parents";
    c.menuName = "parents-christmas";
    c.look.top = {0.75, 0.1, 0.15};
    c.look.cap = true;
    c.look.accent = {0.95, 0.95, 0.95};
    // The moves copied from mom() carry "Mom" in their frame prefixes, so they are built again
    // with this character's own tag.
    c.moves = singerMoves("Parents Christmas", false);
    return c;
}

CharacterDef girlfriendChristmas() {
    CharacterDef c = girlfriend();
    c.name = "gf-christmas";
    c.sheet = "gfChristmas";
    c.sharedIcon = true;
    c.menuName.clear();
    // Just the clothes change. The moves keep their "GF" prefixes, which cannot clash with the
    // girlfriend's because each version has a sheet of its own.
    c.look.top = c.look.bottom = {0.2, 0.55, 0.3};
    return c;
}

// The school's pixel cast: small figures drawn without smoothing, shown six times larger.
CharacterDef pixelVersion(CharacterDef c, const std::string& name, const std::string& sheet) {
    c.name = name;
    c.sheet = sheet;
    c.pixel = true;
    // The figure is drawn at a sixth of its height and not shrunk afterwards. writeCharacter sees
    // the pixel flag and writes a scale of 6 to make up for it.
    c.look.height /= kPixelZoom;
    c.menuName.clear();
    // A character without a prop stays without one, so frameSize keeps choosing the same
    // proportions as for the full-size figure.
    if (c.prop) c.prop = [](cairo_t* cr, double width, double height) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        speaker(cr, width, height);
    };
    // Offsets are halved and cut to whole numbers: the boyfriend's {0, 350} becomes {0, 175}.
    for (int& p : c.position) p = int(p * 0.5);
    return c;
}

CharacterDef boyfriendPixel() {
    CharacterDef c = pixelVersion(boyfriend(), "bf-pixel", "bfPixel");
    // The separate name gives the pixel figure its own icon file; under "bf" it would write over
    // the smooth one.
    c.icon = "bf-pixel";
    return c;
}
CharacterDef boyfriendPixelDead() {
    // boyfriendDead() has already cleared the icon name, so this version writes no icon either.
    CharacterDef c = pixelVersion(boyfriendDead(), "bf-pixel-dead", "bfPixelsDEAD");
    return c;
}
CharacterDef girlfriendPixel() {
    CharacterDef c = pixelVersion(girlfriend(), "gf-pixel", "gfPixel");
    c.sharedIcon = true;
    return c;
}
CharacterDef vevoza() {
    // The last value sets the pixel flag. The look below is already given at its small size, so
    // this character must not go through pixelVersion, which would divide the height again.
    CharacterDef c{"vevoza", "vevoza", {}, {}, 4, false, {150, 360}, {0, 0}, {255, 170, 111}, "vevoza-pixel", "vevoza", nullptr, true};
    c.look = {{1, 0.88, 0.75}, {0.95, 0.7, 0.3}, {0.35, 0.5, 0.85}, {0.2, 0.25, 0.4}, {0.15, 0.1, 0.1}, {0.95, 0.5, 0.3}, 65};
    c.look.facingLeft = false;
    c.moves = singerMoves("Vevoza", false);
    return c;
}

CharacterDef spirit() {
    // The pixel flag, position and height come along with the copy; the colours not set below stay
    // as they were.
    CharacterDef c = vevoza();
    c.name = "spirit";
    c.sheet = "spirit";
    c.icon = "spirit";
    c.menuName.clear();
    c.look.skin = {0.85, 0.2, 0.25};
    c.look.hair = {0.2, 0.05, 0.08};
    c.look.top = c.look.bottom = {0.3, 0.05, 0.1};
    c.moves = singerMoves("Spirit", false);
    return c;
}

// The battlefield's captain, and the girlfriend on her speaker among the gunners.
CharacterDef captain() {
    CharacterDef c{"captain", "captainCaptain", {}, {}, 4, false, {0, 240}, {0, 0}, {225, 225, 225}, "captain", "captain", nullptr};
    c.look = {{0.95, 0.92, 0.9}, {0.1, 0.1, 0.1}, {0.3, 0.35, 0.25}, {0.2, 0.22, 0.18}, {0.1, 0.1, 0.1}, {0.3, 0.35, 0.25}, 460};
    c.look.cap = true;
    c.look.facingLeft = false;
    c.moves = singerMoves("Captain", false);
    return c;
}

CharacterDef girlfriendGunners() {
    CharacterDef c = girlfriend();
    c.name = "gf-gunners";
    c.sheet = "gfGunners";
    c.sharedIcon = true;
    c.menuName.clear();
    c.look.top = c.look.bottom = {0.45, 0.5, 0.3};
    return c;
}

// Vira on the speaker among the gunners, shooting at the soldiers who come running: "shoot1" and
// "shoot2" to the left, "shoot3" and "shoot4" to the right; each shot's last three frames cycle.
CharacterDef viraSpeaker() {
    CharacterDef c = vira();
    c.name = "vira-speaker";
    c.sheet = "viraSpeaker";
    // The speaker in the frame now lifts her, so the offset that places the standing figure is
    // dropped.
    c.position = {0, 0};
    c.sharedIcon = true;
    c.menuName.clear();
    c.prop = speaker;
    // She does not sing here, so the copied moves are replaced by the four shots.
    c.moves.clear();
    for (int shot = 1; shot <= 4; ++shot) {
        const double side = shot <= 2 ? -1 : 1;
        // Even shots hold the arms 0.1 further from the middle than odd ones, which tells the two
        // shots to the same side apart.
        const double high = shot % 2 ? 0 : 0.1;
        c.moves.push_back({"shoot" + std::to_string(shot), "Vira shoot " + std::to_string(shot), 8, 24, false,
                           [side, high](int f) {
                               Pose p;
                               // The kick rises to 1 at frame 2 and is back near 0 at frame 4.
                               // Frames 5, 6 and 7 then alternate 0.15, 0 and 0.15 as the small
                               // shake that cycles.
                               const double kick = f < 5 ? std::sin(f / 4.0 * 3.14159) : 0.15 * (f % 2);
                               p.leanX = -side * 0.03 * kick;
                               // Shot 1 rests at 0.5 - 0.1 = 0.4 and drops to 0.3 at full kick;
                               // shot 4 rests at 0.7 and drops to 0.6. The lean above goes against
                               // the aim, as a recoil does.
                               p.frontArm = 0.5 + side * (0.1 + high) - 0.1 * kick;
                               p.backArm = 0.5 + side * (0.12 + high);
                               p.headTilt = side * 0.1;
                               p.mouth = 0.3 * kick;
                               return p;
                           }});
    }
    return c;
}

// A held gesture of two frames: the body shifted and stretched, the front arm raised.
Move gesture(const std::string& anim, const std::string& prefix, double leanX, double stretch, double arm,
             bool sad = false) {
    // The arguments are captured by value, because the pose function is called after gesture has
    // returned.
    return {anim, prefix, 2, 24, false, [=](int f) {
                Pose p;
                // The second frame leans a fifth further, so -0.1 becomes -0.12. With a lean of 0
                // both frames are the same picture.
                p.leanX = leanX * (1 + 0.2 * f);
                p.stretch = stretch;
                p.frontArm = arm;
                // The back arm follows at 60% of the front one: 0.9 gives 0.54.
                p.backArm = arm * 0.6;
                p.mouth = sad ? 0 : 0.5;
                p.sad = sad;
                return p;
            }};
}

// The fight stage's moves, shared by both fighters; `taunt` names the one move they differ in.
void addFightMoves(std::vector<Move>& moves, const std::string& tag, const std::string& taunt) {
    moves.push_back(gesture("block", tag + " block", 0, -0.3, 0.9));
    moves.push_back(gesture("cringe", tag + " cringe", -0.03, -0.8, 0.2, true));
    moves.push_back(gesture("dodge", tag + " dodge", -0.08, -1.2, 0.3));
    moves.push_back(gesture("fakeout", tag + " fakeout", 0.04, 0.3, 0.6));
    moves.push_back(gesture("hitHigh", tag + " hit high", -0.06, 0.2, 0.1, true));
    moves.push_back(gesture("hitLow", tag + " hit low", -0.04, -1, 0.1, true));
    moves.push_back(gesture("hitSpin", tag + " hit spin", -0.1, -0.5, 0.8, true));
    moves.push_back(gesture(taunt, tag + " " + taunt, 0.02, 0.6, 0.95));
    moves.push_back(gesture("uppercutPrep", tag + " uppercut prep", -0.03, -1.4, 0.15));
    moves.push_back(gesture("uppercut", tag + " uppercut swing", 0.06, 1.4, 1));
    moves.push_back(gesture("uppercutHit", tag + " uppercut hit", -0.1, 1, 0.9, true));
    // The variants differ by 0.05 in the arm: high punches use 0.6 and 0.65, low ones 0.5 and
    // 0.55.
    for (int variant = 1; variant <= 2; ++variant) {
        const std::string n = std::to_string(variant);
        moves.push_back(gesture("punchHigh" + n, tag + " punch high " + n, 0.07, 0.4, 0.55 + 0.05 * variant));
        moves.push_back(gesture("punchLow" + n, tag + " punch low " + n, 0.07, -0.6, 0.45 + 0.05 * variant));
    }
}

// The street week's player: sings, cocks and fires his gun, takes the spray can, and fights.
CharacterDef viraPlayer() {
    CharacterDef c{"vira-player", "Vira_Street", {}, {}, 4, true, {0, 300}, {0, 0}, {183, 216, 85}, "vira", "vira-player", nullptr};
    // Her colours come from the opponent version, but she stands on the other side here, so the
    // facing is turned to match the true given to singerMoves.
    c.look = vira().look;
    c.look.facingLeft = true;
    // The icon "vira" is written by the step of vira().
    c.sharedIcon = true;
    c.moves = singerMoves("Vira street", true);
    c.moves.push_back(gesture("cock", "Vira cock", 0, 0.2, 0.7));
    c.moves.push_back(gesture("shoot", "Vira shoot gun", 0.05, 0.3, 0.5));
    c.moves.push_back(gesture("shootMISS", "Vira missed shot", -0.08, -0.6, 0.2, true));
    c.moves.push_back(gesture("intro1", "Vira intro 1", 0, 0, 0.3));
    c.moves.push_back(gesture("intro2", "Vira intro 2", 0.04, 0.5, 0.6));
    addFightMoves(c.moves, "Vira", "taunt");
    return c;
}

// The street week's opponent: sings, lights, kicks and knees the spray can, laughs, and fights.
CharacterDef deduvez() {
    CharacterDef c{"deduvez", "Deduvez_Assets", {}, {}, 4, false, {0, 280}, {0, 0}, {84, 160, 170}, "deduvez", "deduvez", nullptr};
    c.look = {{0.9, 0.75, 0.62}, {0.15, 0.15, 0.18}, {0.2, 0.5, 0.55}, {0.15, 0.15, 0.2}, {0.1, 0.1, 0.1}, {0.95, 0.55, 0.2}, 420};
    c.look.cap = true;
    c.look.facingLeft = false;
    c.moves = singerMoves("Deduvez", false);
    c.moves.push_back(gesture("lightCan", "Deduvez light can", 0, 0, 0.5));
    c.moves.push_back(gesture("kickCan", "Deduvez kick can", 0.05, 0.4, 0.3));
    c.moves.push_back(gesture("kneeCan", "Deduvez knee can", 0.07, 0.2, 0.4));
    c.moves.push_back(gesture("laughCutscene", "Deduvez laugh", 0, 0.3, 0.2));
    // Passes a different name from the player's "taunt" for the one move that is not shared by
    // name.
    addFightMoves(c.moves, "Deduvez", "pissed");
    return c;
}

// The girlfriend of the street week, sitting on the stage's speaker prop: dances, raises a knife
// when the player is losing, cheers combos.
CharacterDef vedo() {
    CharacterDef c = girlfriend();
    c.name = "vedo";
    c.sheet = "Vedo_Assets";
    c.icon = "gf";
    c.sharedIcon = true;
    c.menuName = "vedo";
    c.prop = nullptr;
    c.look.top = c.look.bottom = {0.75, 0.2, 0.2};
    c.look.hair = {0.85, 0.35, 0.15};
    std::vector<Move> moves;
    // Keeps the two dances and drops the rest of the girlfriend's moves, singing included. The
    // dances keep their "GF" prefixes in the new sheet.
    for (Move& m : c.moves)
        if (m.anim == "danceLeft" || m.anim == "danceRight") moves.push_back(m);
    moves.push_back(gesture("raiseKnife", "Vedo raise knife", 0, 0.2, 0.9));
    moves.push_back(gesture("lowerKnife", "Vedo lower knife", 0, 0, 0.3));
    moves.push_back(gesture("idleKnife", "Vedo knife blink", 0, 0.1, 0.9));
    moves.push_back(cheer("combo50", "Vedo combo 50"));
    moves.push_back(cheer("combo100", "Vedo combo 100"));
    moves.push_back(gesture("laughCutscene", "Vedo laugh", 0, 0.3, 0.4));
    c.moves = moves;
    return c;
}

// The player's three ways of dying on the street stages.
CharacterDef viraDeath(const std::string& name, const std::string& sheet, double fall) {
    CharacterDef c = viraPlayer();
    c.name = name;
    c.sheet = sheet;
    c.menuName.clear();
    // The sheet name doubles as the tag of the frame prefixes. fall sets how deep the body goes,
    // and the first two moves both use it so that the loop picks up where the fall ends.
    c.moves = {gesture("firstDeath", sheet + " dies", -0.05, -fall, 0.1, true),
               {"deathLoop", sheet + " loop", 4, 24, true, [fall](int f) {
                    Pose p;
                    p.sad = true;
                    // Four frames make one full wave: with a fall of 2.5 the stretch goes -2.5,
                    // -2.35, -2.5, -2.65 and then starts over.
                    p.stretch = -fall + 0.15 * std::sin(f / 4.0 * 6.2832);
                    return p;
                }},
               gesture("deathConfirm", sheet + " confirm", 0, 0.8, 0.9)};
    return c;
}

// Frames are as large as the tallest pose needs, the figure's feet on the bottom edge.
void frameSize(const CharacterDef& c, int& width, int& height) {
    const bool onSpeaker = bool(c.prop);
    width = int(c.look.height * (onSpeaker ? 1.1 : 0.9));
    height = int(c.look.height * (onSpeaker ? 1.6 : 1.3));
}

void drawPosed(cairo_t* cr, const CharacterDef& c, const Pose& pose, int width, int height) {
    if (c.pixel) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (!c.prop) {
        drawFigure(cr, c.look, pose, width, height);
        return;
    }
    // The prop goes first so that the figure covers it.
    c.prop(cr, width, height);
    // The base rises by the speaker's 30% less 2% of the figure's height, so the feet overlap the
    // box and leave no gap. For a height of 380 in a frame 608 high that is 608 - 182.4 + 7.6 =
    // 433.2, with the box starting at 425.6.
    drawFigure(cr, c.look, pose, width, height - height * 0.3 + c.look.height * 0.02);
}

// Makes just enough of a character for drawPosed, which reads the look, the prop and the pixel
// flag. The empty braces leave the flag false, so the drawing is smooth.
CharacterDef standingOnSpeaker(const Look& look) {
    CharacterDef c{};
    c.look = look;
    c.prop = speaker;
    return c;
}

void writeCharacter(const Context& context, const CharacterDef& c) {
    int width, height;
    frameSize(c, width, height);
    Sheet sheet;
    nlohmann::json animations = nlohmann::json::array();
    for (const Move& m : c.moves) {
        sheet.animation(m.prefix, m.frames, width, height, [&c, &m, width, height](cairo_t* cr, int f) {
            drawPosed(cr, c, m.pose(f), width, height);
        });
        animations.push_back({{"anim", m.anim},
                              {"name", m.prefix},
                              {"fps", m.fps},
                              {"loop", m.loop},
                              {"indices", nlohmann::json::array()},
                              {"offsets", {0, 0}}});
    }
    // The path here and "image" in the JSON point to the same sheet; the JSON leaves out
    // "shared/images/". It is written after the loop because the moves share one sheet.
    sheet.write(context.out, "shared/images/characters/" + c.sheet);
    // A character without an icon name is given "bf" here. The flip is written twice, as the
    // game's flag and as the editor's mark of a player character.
    context.out.json("shared/characters/" + c.name + ".json",
                     {{"animations", animations},
                      {"image", "characters/" + c.sheet},
                      {"scale", c.pixel ? kPixelZoom : 1},
                      {"sing_duration", c.singDuration},
                      {"healthicon", c.icon.empty() ? "bf" : c.icon},
                      {"position", c.position},
                      {"camera_position", c.cameraPosition},
                      {"flip_x", c.flipX},
                      {"no_antialiasing", c.pixel},
                      {"healthbar_colors", c.healthColour},
                      {"vocals_file", ""},
                      {"_editor_isPlayer", c.flipX}});
}

// The drawn extent of a picture: the smallest box around its pixels that are not clear.
struct Extent {
    // right and bottom lie one past the last drawn pixel, so right - left is the width without
    // adding 1.
    int left, top, right, bottom;
};
Extent drawnExtent(cairo_surface_t* picture) {
    // Cairo may still hold back drawing; the flush has to come before the pixels are read
    // directly.
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    // Starts inside out, so the first drawn pixel sets all four sides. A picture that is fully
    // clear comes back in this state, with left greater than right.
    Extent e{width, height, 0, 0};
    // The surface must be ARGB32: each pixel is a 32-bit number with its alpha in the top eight
    // bits. The stride counts bytes, so the row is found on the byte pointer before the cast.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) {
                e.left = std::min(e.left, x);
                e.top = std::min(e.top, y);
                e.right = std::max(e.right, x + 1);
                e.bottom = std::max(e.bottom, y + 1);
            }
    return e;
}

// Two 150-pixel faces side by side: the normal face and the losing one. The game cuts the
// sheet into two frames at its middle, so each face, cap brim and hair included, is fitted
// inside its own half with a clear border: nothing of one face shows in the other's frame,
// even where the game smooths the sheet as it scales it.
// Pixel icons are drawn at a sixth of the size and enlarged without smoothing.
void writeIcon(const Context& context, const std::string& name, const Look& look, bool pixel) {
    // A pixel face is 25 pixels wide with a border of 1, which becomes 6 after enlarging; a smooth
    // one is 150 with a border of 4.
    const double size = pixel ? 150 / kPixelZoom : 150;
    const double border = pixel ? 1 : 4;
    // Both faces drawn alone on room to spare, to find how far they reach.
    const auto drawFace = [&](cairo_t* cr, bool losing) {
        if (pixel) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        drawHead(cr, look, size, losing);
    };
    // The scratch picture is three faces wide and the drawing starts one face in, so a brim or
    // hair may reach a full face to the left or upward without being cut off and measured too
    // small.
    const int room = int(3 * size);
    Extent reach{room, room, 0, 0};
    for (const bool losing : {false, true}) {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, room, room);
        cairo_t* cr = cairo_create(scratch);
        cairo_translate(cr, size, size);
        drawFace(cr, losing);
        cairo_destroy(cr);
        const Extent e = drawnExtent(scratch);
        // Grows the box to hold both faces, since the losing one may reach further than the normal
        // one.
        reach = {std::min(reach.left, e.left), std::min(reach.top, e.top), std::max(reach.right, e.right),
                 std::max(reach.bottom, e.bottom)};
        cairo_surface_destroy(scratch);
    }
    // The same fit for both faces, so that the head keeps its size and place between frames.
    const double width = reach.right - reach.left, height = reach.bottom - reach.top;
    // Capped at 1, so a small face is not enlarged. A smooth face has 150 - 8 = 142 pixels of
    // room; a reach 160 wide is scaled by 0.8875.
    const double fit = std::min({1.0, (size - 2 * border) / width, (size - 2 * border) / height});
    // Subtracting size undoes the shift of the scratch drawing: a reach from 130 to 320 has its
    // middle at 225, which is 75 in the face's own coordinates.
    const double middleX = (reach.left + reach.right) / 2.0 - size, middleY = (reach.top + reach.bottom) / 2.0 - size;

    cairo_surface_t* faces = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(2 * size), int(size));
    cairo_t* draw = cairo_create(faces);
    for (const bool losing : {false, true}) {
        // The restore at the end of each turn lifts the clip. Clips only ever narrow, so without
        // it the second half would be cut against the first and nothing would show.
        cairo_save(draw);
        cairo_rectangle(draw, losing ? size : 0, 0, size, size);
        cairo_clip(draw);
        // The transforms act on the drawing in reverse order: the middle of the reach moves to the
        // origin, is scaled there and then lands in the middle of its half.
        cairo_translate(draw, (losing ? size : 0) + size / 2, size / 2);
        cairo_scale(draw, fit, fit);
        cairo_translate(draw, -middleX, -middleY);
        drawFace(draw, losing);
        cairo_restore(draw);
    }
    cairo_destroy(draw);
    writePicture(context.out, "shared/images/icons/icon-" + name + ".png", 300, 150, [faces, size](cairo_t* cr) {
        // Enlarges six times for pixel icons and by 1 otherwise. The scale must be set before the
        // source, because cairo fixes a source to the coordinates in force when it is set.
        cairo_scale(cr, 150 / size, 150 / size);
        cairo_set_source_surface(cr, faces, 0, 0);
        // The filter belongs to the pattern made by the line above, so it is set after it; nearest
        // keeps the enlarged pixels as hard-edged blocks.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
    // The callback paints from this surface, so it is released after writePicture has returned.
    cairo_surface_destroy(faces);
}

// The story-menu figure: a smaller copy of the character bobbing, and a confirm cheer. Its sheet
// and frame names carry the name with a capital first letter ("Menu_Dad", "M Dad Idle"), the
// names the menu character editor starts from.
void writeMenuCharacter(const Context& context, const CharacterDef& c) {
    // Works on a copy, so the caller's definition keeps its height and pixel flag. The common
    // height of 260 gives frames of 234 x 338, or 286 x 416 with a speaker.
    CharacterDef small = c;
    small.look.height = 260;
    small.pixel = false;
    int width, height;
    frameSize(small, width, height);
    std::string title = c.name;
    // toupper is undefined for negative values, which a plain char can have, hence the cast. "dad"
    // becomes "Dad" and "vira-player" becomes "Vira-player"; the name must not be empty.
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    const std::string tag = "M " + title;
    Sheet sheet;
    sheet.animation(tag + " Idle", 6, width, height, [&small, width, height](cairo_t* cr, int f) {
        Pose p;
        // The same dip as the idle in singerMoves, over the same six frames.
        p.stretch = -std::sin(f / 5.0 * 3.14159) * 0.8;
        drawPosed(cr, small, p, width, height);
    });
    const Move confirm = cheer("confirm", tag + " Confirm");
    sheet.animation(confirm.prefix, confirm.frames, width, height, [&small, &confirm, width, height](cairo_t* cr, int f) {
        drawPosed(cr, small, confirm.pose(f), width, height);
    });
    const std::string image = "Menu_" + title;
    sheet.write(context.out, "shared/images/menucharacters/" + image);
    // The JSON file is named after menuName while the sheet and frames are named after the
    // character. The confirm frames are drawn for everyone, but the JSON names them for "bf"
    // alone.
    context.out.json("shared/images/menucharacters/" + c.menuName + ".json",
                     {{"image", image},
                      {"scale", 1},
                      {"position", {0, 0}},
                      {"idle_anim", tag + " Idle"},
                      {"confirm_anim", c.name == "bf" ? tag + " Confirm" : ""},
                      {"flipX", false}});
}

Step characterStep(std::function<CharacterDef()> make) {
    // The maker runs once here for the step's name and again when the step runs, so it has to
    // return the same definition each time.
    const CharacterDef probe = make();
    return {"character " + probe.name, [make](const Context& context) {
                const CharacterDef c = make();
                writeCharacter(context, c);
                // The icon needs a name and must not be shared, or several steps would write the
                // same file with different looks.
                if (!c.icon.empty() && !c.sharedIcon) writeIcon(context, c.icon, c.look, c.pixel);
                if (!c.menuName.empty()) writeMenuCharacter(context, c);
            }};
}

}  // namespace

// Gives callers outside the same overlap of feet and speaker that the character sheets use. The
// caller chooses the frame size, and the speaker scales with it.
void drawOnSpeaker(cairo_t* cr, const Look& look, const Pose& pose, int width, int height) {
    drawPosed(cr, standingOnSpeaker(look), pose, width, height);
}

namespace {

std::optional<CharacterDef> findCharacter(const std::string& name) {
    // Builds these characters one after another until a name matches. Others, such as "mom", are
    // not found even though they have steps; to look one up, add its maker here.
    for (const auto& make : {boyfriend, dad, girlfriend, vevoza, spirit, vira, captain})
        if (CharacterDef c = make(); c.name == name) return c;
    return std::nullopt;
}

}  // namespace

Look characterLook(const std::string& name) {
    const std::optional<CharacterDef> c = findCharacter(name);
    // An unknown name quietly yields the boyfriend's look, whereas characterFrameSize throws for
    // it.
    return c ? c->look : boyfriend().look;
}

std::pair<int, int> characterFrameSize(const std::string& name) {
    const std::optional<CharacterDef> c = findCharacter(name);
    if (!c) throw std::runtime_error("no character " + name);
    int width = 0, height = 0;
    // Uses the same function as writeCharacter, so the result is the size of a frame in that
    // character's sheet.
    frameSize(*c, width, height);
    return {width, height};
}

std::vector<Step> characterSteps() {
    // The order does not matter for shared icons, because a definition refers to them by name
    // alone. The deaths are wrapped in lambdas since characterStep takes a maker without
    // arguments.
    std::vector<Step> steps = {characterStep(boyfriend), characterStep(boyfriendDead), characterStep(dad),
                               characterStep(girlfriend), characterStep(spookyKid), characterStep(vira),
                               characterStep(mom), characterStep(girlfriendOnCar), characterStep(parents),
                               characterStep(girlfriendChristmas), characterStep(boyfriendPixel),
                               characterStep(boyfriendPixelDead), characterStep(girlfriendPixel), characterStep(vevoza),
                               characterStep(spirit), characterStep(captain), characterStep(girlfriendGunners),
                               characterStep(viraSpeaker),
                               characterStep(viraPlayer), characterStep(deduvez), characterStep(vedo),
                               characterStep([] { return viraDeath("vira-dead", "Vira_Dead", 2.5); }),
                               characterStep([] { return viraDeath("vira-explosion-dead", "Vira_Explosion", 3); }),
                               characterStep([] { return viraDeath("vira-darevu", "Vira_Gutpunch", 1.5); })};
    // The character editor's reference outlines of an opponent and of the boyfriend, in black.
    steps.push_back({"editor silhouettes", [](const Context& context) {
                         using Make = CharacterDef (*)();
                         // The makers are given one function pointer type, so that both pairs have
                         // the same type and can stand in one list.
                         for (const auto& [file, make] : {std::pair<const char*, Make>{"silhouetteDad", dad},
                                                          std::pair<const char*, Make>{"silhouetteBF", boyfriend}}) {
                             CharacterDef c = make();
                             // With every colour of the look black and no cap, the neutral default
                             // pose becomes a plain dark shape.
                             c.look.skin = c.look.hair = c.look.top = c.look.bottom = c.look.shoes = c.look.accent = {0, 0, 0};
                             c.look.cap = false;
                             int width, height;
                             // The height is untouched, so the picture is as large as one frame of
                             // the real sheet and the outline matches it in scale.
                             frameSize(c, width, height);
                             writePicture(context.out, std::string("shared/images/editors/") + file + ".png", width, height,
                                          [&c, width, height](cairo_t* cr) { drawPosed(cr, c, Pose{}, width, height); });
                         }
                     }});
    steps.push_back({"icon face", [](const Context& context) {
                         Look face = boyfriend().look;
                         face.cap = false;
                         face.skin = face.hair = {0.75, 0.75, 0.78};
                         // Takes the same path as the characters' icons, which gives the grey face
                         // its losing half and its border as well.
                         writeIcon(context, "face", face, false);
                     }});
    return steps;
}
