/*
 * Brings character data and note colouring from files and the chart onto the editor's sprites.
 * Character files named by the song are boiled down to an icon and a vocals name per player in
 * `characterData`, and the section heads are then drawn from that, so the data must be refreshed
 * before the heads. The heads remember the section and its girlfriend flag they were last drawn
 * for, to skip needless work. The colour shader of notes and strums follows one checkbox, which a
 * note type's settings may override for its own notes while the shaders are on.
 */
#include <cmath>
#include <string>

#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "objects/HealthIcon.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "shaders/RGBShaderReference.h"
#include "states/PlayState.h"
#include "runtime/Error.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// A note type's setting value as a whole number: true 1, false 0, a Float toward zero, else 0.
int32_t wholeNumber(const rt::Value& v) {
    if (v.isBool()) return v.rawBool() ? 1 : 0;
    if (v.isNumber()) {
        const double f = v.toFloat();
        // The caller asks just whether the result is zero, so any size from 1 up gives 1: 2.7 and
        // -3 give 1, 0.9 gives 0, an infinity gives 1 and NaN gives 0.
        return std::isfinite(f) ? (f >= 1 || f <= -1 ? 1 : 0) : (std::isnan(f) ? 0 : 1);
    }
    return 0;
}

// The parts "rgbShader" and "enabled" become "rgbShader.enabled". A property that is not a list
// gives an empty text, which matches no name looked for here.
std::string joinedPath(const rt::Value& property) {
    const rt::Array* parts = property.asArray();
    if (!parts) return {};
    std::string path;
    for (int32_t i = 0; i < parts->length(); ++i) path += (i ? "." : "") + parts->get(i).toString();
    return path;
}

}  // namespace

// An unreadable or broken file counts as none, with a trace line saying why.
rt::Value ChartingState::loadCharacterFile(const std::optional<std::string>& name) {
    if (!name) return {};
    const std::string path = Paths::getPath("characters/" + *name + ".json", "TEXT", std::nullopt, true);
    const std::optional<std::string> text = GameFiles::readText(path);
    if (!text) return {};
    try {
        return rt::Json::parse(*text);
    } catch (const std::exception& error) {
        GameLog::trace("Error reading character file \"" + path + "\": " + error.what());
        return {};
    }
}

// Fills "iconP1", "vocalsP1" and so on, the keys updateHeads builds from each icon's ID. A player
// field that is not text is treated like a character without a file.
void ChartingState::updateJsonData() {
    for (int32_t i = 1; i <= GRID_PLAYERS; ++i) {
        const std::string n = std::to_string(i);
        const rt::Value player = rt::getField(PlayState::SONG, "player" + n);
        const rt::Value data = player.isString() ? loadCharacterFile(player.toString()) : rt::Value();
        // A missing file, a missing field and a null field all end in the fallback; any other
        // value is stored as text.
        const auto key = [&data](const char* field, const char* fallback) {
            const rt::Value v = !data.isNull() && rt::hasField(data, field) ? rt::getField(data, field) : rt::Value();
            return v.isNull() ? rt::Value(fallback) : rt::Value(v.toString());
        };
        rt::deref(characterData).set("iconP" + n, key("healthicon", "face"));
        rt::deref(characterData).set("vocalsP" + n, key("vocals_file", ""));
    }
}

// Draws the heads for the current section. The check below compares just the section number and
// the girlfriend flag, so after a change of characters or of "mustHitSection" alone the caller
// must pass `ignoreCheck`.
void ChartingState::updateHeads(bool ignoreCheck) {
    const rt::Array* sections = rt::getField(PlayState::SONG, "notes").asArray();
    const rt::Value sec = sections ? sections->get(curSec) : rt::Value();
    const bool gf = !sec.isNull() && rt::getField(sec, "gfSection").toBool();
    if (!ignoreCheck && _lastGfSection == gf && _lastSec == curSec) return;

    // Each head first gets its own character back, which clears a "gf" icon left by an earlier
    // section.
    for (int32_t p = 0; p < GRID_PLAYERS && p < rt::deref(icons).length(); ++p)
        if (HealthIcon* icon = rt::deref(icons).get(p).as<HealthIcon>())
            icon->changeIcon(rt::deref(characterData).get("iconP" + std::to_string(icon->ID)).toString());
    if (rt::deref(icons).length() >= 2) {
        HealthIcon* a = rt::deref(icons).get(0).as<HealthIcon>();
        HealthIcon* b = rt::deref(icons).get(1).as<HealthIcon>();
        const bool mustHit = !sec.isNull() && rt::getField(sec, "mustHitSection").toBool();
        // The first head stands for a must-hit section, the second for the others; that side takes
        // the "gf" icon and the indicator.
        HealthIcon* side = mustHit ? a : b;
        if (gf && side) side->changeIcon("gf");
        // Placed after the icon change, so it uses the width the head has now: x 100 and width 40
        // put it at 120.
        if (side && mustHitIndicator) mustHitIndicator->x = side->x + side->width / 2;
    }
    _lastGfSection = gf;
    _lastSec = curSec;
}

// Writes the checkbox into the chart before applying it; applyNotesRGB alone refreshes the sprites
// without editing the chart.
void ChartingState::updateNotesRGB() {
    const bool off = noRGBCheckBox && noRGBCheckBox->checked;
    if (!PlayState::SONG.isNull()) rt::setField(PlayState::SONG, "disableNoteRGB", off);
    applyNotesRGB();
}

void ChartingState::applyNotesRGB() {
    const bool off = noRGBCheckBox && noRGBCheckBox->checked;
    for (const rt::Value& item : rt::deref(notes).items) {
        MetaNote* note = item.as<MetaNote>();
        if (!note || !note->rgbShader) continue;
        // The general state is set first, so a note type's own setting below can overrule it. With
        // the shaders off the loop moves on before that, and no type can switch them on again.
        note->rgbShader->set_enabled(!off);
        if (off) continue;
        const rt::Ref<rt::Array> config = NoteTypesConfig::loadNoteTypeData(note->noteType.value_or(""));
        if (!config) continue;
        for (const rt::Value& line : config->items)
            if (joinedPath(rt::getField(line, "property")) == "rgbShader.enabled")
                note->rgbShader->set_enabled(wholeNumber(rt::getField(line, "value")) != 0);
    }
    rt::deref(strumLineNotes).forEachMember([off](StrumNote* strum) {
        if (strum->rgbShader) strum->rgbShader->set_enabled(!off);
    });
}
