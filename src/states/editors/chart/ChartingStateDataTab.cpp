// The Data page: the chart's optional presentation fields (game-over character and sounds, note
// recolouring, note and splash textures). Empty game-over fields leave the chart; empty texture
// fields become null.
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// Builds the widgets that edit presentation fields of PlayState::SONG and redraws the notes when
// their texture changes. The handlers, wrapped by chartEdit, write straight into that shared song
// value. Blank game-over fields go through removeField, while the note texture goes to
// applyNoteTexture, which stores it, looks for the image and then calls reloadNoteTextures. The
// follow-up table uses the same "noteTexture" key as the edit itself, so the two names have to
// change together.
void removeField(const char* field) {
    if (rt::Record* chart = PlayState::SONG.asRecord()) chart->remove(field);
    else rt::setField(PlayState::SONG, field, rt::Value());
}

// The new text is the second argument; a call with fewer arguments counts as empty text, which
// clears the field.
std::string newText(std::span<const rt::Value> args) { return args.size() > 1 ? args[1].toString() : ""; }

}  // namespace

void ChartingState::addDataTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(mainBox).getTab("Data")).menu);

    // The field's text as typed, or the field gone when the text is blank.
    const auto gameOverField = [this](const char* field, const char* step) {
        // The lambda keeps only the pointer in field, so callers must pass text that outlives the
        // widget, as the string literals below do.
        return chartEdit(field, 2, step, [field](ChartingState&, std::span<const rt::Value> args) {
            const std::string text = newText(args);
            // Trimming only decides whether the text is blank: "   " removes the field, while "
            // boom " is stored with its spaces.
            if (TextUtil::trim(text).empty()) removeField(field);
            else rt::setField(PlayState::SONG, field, rt::Value(text));
        });
    };
    gameOverCharDropDown = rt::make<VorpaUIDropDownMenu>(
        10, 25, rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value("")}),
        chartEdit("gameOverChar", 2, "Game Over Character", [](ChartingState&, std::span<const rt::Value> args) {
            const std::string label = newText(args);
            // The list starts with one empty entry, and picking it takes the field out of the
            // chart instead of storing an empty name.
            if (label.empty()) removeField("gameOverChar");
            else rt::setField(PlayState::SONG, "gameOverChar", rt::Value(label));
            GameLog::trace("selected " + label);
        }),
        100);
    gameOverSndInputText = rt::make<VorpaUIInputText>(10, 65, 120, "", 8);
    gameOverSndInputText->onChange = gameOverField("gameOverSound", "Game Over Death Sound");
    gameOverLoopInputText = rt::make<VorpaUIInputText>(10, 105, 120, "", 8);
    gameOverLoopInputText->onChange = gameOverField("gameOverLoop", "Game Over Loop Music");
    gameOverRetryInputText = rt::make<VorpaUIInputText>(10, 145, 120, "", 8);
    gameOverRetryInputText->onChange = gameOverField("gameOverEnd", "Game Over Retry Music");

    noRGBCheckBox = rt::make<VorpaUICheckBox>(10, 180, "Disable Note RGB", 100,
                                              chartEdit("updateNotesRGB", 0, "Disable Note RGB", [](ChartingState& s, auto) {
        // The state is read from the box, not from the arguments, and a null song is skipped
        // because it has no field to set.
        if (!PlayState::SONG.isNull()) rt::setField(PlayState::SONG, "disableNoteRGB", rt::deref(s.noRGBCheckBox).checked);
    }, [](ChartingState& s, auto) { s.applyNotesRGB(); }));

    noteTextureInputText = rt::make<VorpaUIInputText>(10, 220, 120, "", 8);
    // Hooked to unfocus, not onChange like the other text fields, because this edit looks up a
    // file and reloads every note.
    noteTextureInputText->unfocus = chartEdit("noteTexture", 0, "Note Texture", [](ChartingState& s, auto) {
        s.applyNoteTexture(rt::deref(s.noteTextureInputText).text);
    });
    // The texture is checked and the notes drawn with it as it is typed; undone or redone, the
    // notes take the texture the chart then names.
    chartEditFollowUps_["noteTexture"] = [](ChartingState& s, auto) { s.reloadNoteTextures(); };
    noteSplashesInputText = rt::make<VorpaUIInputText>(150, 220, 120, "", 8);
    noteSplashesInputText->onChange = chartEdit("splashSkin", 2, "Note Splashes Texture", [](ChartingState&, std::span<const rt::Value> args) {
        const std::string text = newText(args);
        // The text is stored untrimmed, and no image lookup or redraw follows here, unlike for the
        // note texture.
        rt::setField(PlayState::SONG, "splashSkin", TextUtil::trim(text).empty() ? rt::Value() : rt::Value(text));
    });

    page.add(caption(10, 25, 120, "Game Over Character:").get());
    page.add(caption(10, 65, 180, "Game Over Death Sound (sounds/):").get());
    page.add(caption(10, 105, 180, "Game Over Loop Music (music/):").get());
    page.add(caption(10, 145, 180, "Game Over Retry Music (music/):").get());
    page.add(gameOverSndInputText.get());
    page.add(gameOverLoopInputText.get());
    page.add(gameOverRetryInputText.get());
    page.add(noRGBCheckBox.get());
    page.add(caption(10, 220, 100, "Note Texture:").get());
    page.add(caption(150, 220, 120, "Note Splashes Texture:").get());
    page.add(noteTextureInputText.get());
    page.add(noteSplashesInputText.get());
    // Added after the other widgets so that its open list is drawn over the fields beneath it.
    page.add(gameOverCharDropDown.get());
}

void ChartingState::applyNoteTexture(const std::string& typed) {
    // Must be read before the write below, or the old and new names could no longer be compared. A
    // null field counts as changed, so leaving the box blank on such a chart still reloads the
    // default texture.
    const rt::Value current = rt::getField(PlayState::SONG, "arrowSkin");
    const bool changed = current.isNull() || current.toString() != typed;
    const std::string trimmed = TextUtil::trim(typed);
    rt::setField(PlayState::SONG, "arrowSkin", trimmed.empty() ? rt::Value() : rt::Value(trimmed));
    if (!changed) return;

    const std::string path = "images/" + typed + ".png";
    // Blank text skips the lookup because it stands for the default texture. For a missing image
    // the notes keep their present graphics.
    if (!trimmed.empty() && !Paths::fileExists(path, "IMAGE")) {
        showOutput("ERROR: \"" + path + "\" not found.", true);
        return;
    }
    reloadNoteTextures();
    showOutput(trimmed.empty() ? "Reloaded notes to default texture" : "Reloaded notes to: \"" + path + "\"");
}

// Reloads each note with its own texture and fits it to the grid again, since a new image may have
// other dimensions.
void ChartingState::reloadNoteTextures() {
    for (const rt::Value& entry : rt::deref(notes).items) {
        MetaNote* note = entry.as<MetaNote>();
        if (!note) continue;
        note->reloadNote(note->texture);
        // The longer side becomes GRID_SIZE and the 0 lets the other side follow in proportion: a
        // 160 by 80 note gets a width of GRID_SIZE and half that height.
        if (note->get_width() > note->get_height()) note->setGraphicSize(GRID_SIZE, 0);
        else note->setGraphicSize(0, GRID_SIZE);
        // Has to follow the resize, so that the hitbox matches the new size.
        note->updateHitbox();
    }
}
