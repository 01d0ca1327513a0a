/*
 * Writes the game's translated phrases and its credits as plain text. The phrases sit in a table
 * with one entry per language, and writeLanguages() turns each entry into its own file, so a new
 * language needs only a new entry. The credits are a single fixed text. Both writers are handed
 * out as steps and write only when their step is called.
 */
#include "Texts.h"

#include <string>
#include <utility>

namespace {

using Phrases = std::vector<std::pair<const char*, const char*>>;

// Holds bare pointers, so the strings must outlive the table; string literals do.
struct LanguageFile {
    const char* code;
    const char* name;  // shown as the language's name: the file's first line
    Phrases phrases;   // key in lookup form, text ("\n" for a line break)
};

// Both languages carry the same 28 keys in the same order, and nothing here checks that, so a key
// added to one has to be added to the other by hand. Numbers in braces are places for values:
// score_text uses {1} to {3}, and a translation has to keep them, though it may move them. The
// storyname_ keys end in the week file names used in Weeks.cpp, and the English texts repeat the
// story names given there. A doubled backslash puts a backslash and an n into the file, so a
// phrase of two lines still fills one line of it.
std::vector<LanguageFile> languages() {
    return {
        {"en-US",
         "English (US)",
         {{"now_loading", "Now Loading{1}"},
          {"week_score", "WEEK SCORE: {1}"},
          {"score_text", "Score: {1} | Misses: {2} | Rating: {3}"},
          {"score_text_instakill", "Score: {1} | Rating: {2}"},
          {"botplay", "Botplay"},
          {"difficulty_easy", "Easy"},
          {"difficulty_normal", "Normal"},
          {"difficulty_hard", "Hard"},
          {"storyname_tutorial", "Learn The Ropes"},
          {"storyname_week1", "Daddy Dearest"},
          {"storyname_week2", "Spooky Month"},
          {"storyname_week3", "Harbor Lights"},
          {"storyname_week4", "Mommy Must Murder"},
          {"storyname_week5", "Red Snow"},
          {"storyname_week6", "Hating Simulator"},
          {"storyname_week7", "Captain"},
          {"graphics_menu", "Graphics Settings"},
          {"gameplay_menu", "Gameplay Settings"},
          {"controls_rebinding", "Rebinding {1}"},
          {"controls_rebinding2", "Hold ESC to Cancel\\nHold Backspace to Delete"},
          {"switch_on_accept", "(Press Accept to Switch)"},
          {"switch_on_start", "(Press Start to Switch)"},
          {"note_delay", "Note/Beat Delay"},
          {"delay_beat_hit", "Beat Hit!"},
          {"delay_current_offset", "Current offset: {1} ms"},
          {"combo_offset", "Combo Offset"},
          {"combo_rating_offset", "Rating Offset:"},
          {"combo_numbers_offset", "Numbers Offset:"}}},
        {"es-ES",
         "Español (España)",
         {{"now_loading", "Cargando{1}"},
          {"week_score", "PUNTOS DE LA SEMANA: {1}"},
          {"score_text", "Puntos: {1} | Fallos: {2} | Nota: {3}"},
          {"score_text_instakill", "Puntos: {1} | Nota: {2}"},
          {"botplay", "Juego automático"},
          {"difficulty_easy", "Fácil"},
          {"difficulty_normal", "Normal"},
          {"difficulty_hard", "Difícil"},
          {"storyname_tutorial", "Aprende lo básico"},
          {"storyname_week1", "Papá querido"},
          {"storyname_week2", "Mes de sustos"},
          {"storyname_week3", "Luces del puerto"},
          {"storyname_week4", "Mamá al volante"},
          {"storyname_week5", "Nieve roja"},
          {"storyname_week6", "Simulador de odio"},
          {"storyname_week7", "Capitán"},
          {"graphics_menu", "Ajustes gráficos"},
          {"gameplay_menu", "Ajustes de juego"},
          {"controls_rebinding", "Cambiando {1}"},
          {"controls_rebinding2", "Mantén ESC para cancelar\\nMantén Retroceso para borrar"},
          {"switch_on_accept", "(Pulsa Aceptar para cambiar)"},
          {"switch_on_start", "(Pulsa Start para cambiar)"},
          {"note_delay", "Retraso de notas y pulso"},
          {"delay_beat_hit", "¡Pulso!"},
          {"delay_current_offset", "Desfase actual: {1} ms"},
          {"combo_offset", "Posición del combo"},
          {"combo_rating_offset", "Posición de la nota:"},
          {"combo_numbers_offset", "Posición de los números:"}}},
    };
}

void writeLanguages(const Context& context) {
    for (const LanguageFile& language : languages()) {
        // The bare name has to come first, since the first line of the file is read as the
        // language's name; the explanatory line follows it.
        std::string text = std::string(language.name) + "\n// Phrases: the key in lookup form, a colon, the text in double quotes.\n";
        // Gives lines such as botplay: "Botplay". The phrase is copied without escaping, so a
        // double quote inside it would reach the file as it is. Wrapping the key in std::string is
        // needed because two C strings cannot be joined with +.
        for (const auto& [key, phrase] : language.phrases) text += std::string(key) + ": \"" + phrase + "\"\n";
        context.out.text("shared/data/" + std::string(language.code) + ".lang", text);
    }
}

// Rows of "shown text::icon::description::link"; a line of one part is a section title, an empty
// line a gap.
void writeCredits(const Context& context) {
    // The adjacent literals join into one string, so each row needs its own newline. A person's
    // row has four parts split by double colons, which therefore cannot appear inside a part.
    context.out.text("shared/data/credits.txt",
                     "Grooba Team\n"
                     "Lead Programmer::programmer::The engine, the game's code and its tools::example.org/grooba/code\n"
                     "Lead Artist::artist::Characters, stages, menus and every sheet's poses::example.org/grooba/art\n"
                     "Composer::composer::The synthesiser and the tunes of every week::example.org/grooba/music\n"
                     "\n"
                     "Made at Build Time\n"
                     "contentgen::generator::Draws, composes and renders the default content::example.org/grooba/contentgen\n"
                     "assetgen::generator::Makes the engine's own pictures and sounds::example.org/grooba/assetgen\n"
                     "\n"
                     "Thanks\n"
                     "Players::players::For every note hit and missed::example.org/grooba\n");
}

}  // namespace

std::vector<Step> textSteps() { return {{"language files", writeLanguages}, {"credits", writeCredits}}; }
