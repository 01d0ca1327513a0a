#include "objects/Note.h"

#include "backend/ClientPrefs.h"
#include "backend/TextUtil.h"
#include "states/PlayState.h"

namespace {

rt::Ref<rt::Array> strings(std::initializer_list<const char*> items) {
    auto list = rt::make<rt::Array>();
    for (const char* item : items) list->push(item);
    return list;
}

}  // namespace

rt::Ref<rt::Array> Note::defaultNoteTypes =
    strings({"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"});
rt::Ref<rt::Array> Note::globalRgbShaders = rt::make<rt::Array>();
int32_t Note::SUSTAIN_SIZE = 44;
double Note::swagWidth = 112.0;
rt::Ref<rt::Array> Note::colArray = strings({"purple", "blue", "green", "red"});
std::string Note::defaultNoteSkin = "noteSkins/NOTE_assets";
std::optional<std::string> Note::_lastValidChecked;

Note::Note(rt::NoInit) : OrbSprite(rt::NoInit{}) {}

std::string Note::getNoteSkinPostfix() {
    const std::optional<std::string>& skin = ClientPrefs::data->noteSkin;
    if (skin == ClientPrefs::defaultData->noteSkin) return "";
    std::string postfix = "-" + TextUtil::toLower(TextUtil::trim(skin.value_or("")));
    for (char& c : postfix)
        if (c == ' ') c = '_';
    return postfix;
}

std::array<uint32_t, 3> Note::settingColors(int32_t lane) {
    const rt::Ref<rt::Array>& setting =
        PlayState::get_isPixelStage() ? ClientPrefs::data->arrowRGBPixel : ClientPrefs::data->arrowRGB;
    const rt::Array* entry = setting ? setting->get(lane).asArray() : nullptr;
    if (!entry || lane < 0 || lane > entry->length()) return {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    return {uint32_t(entry->get(0).toInt()), uint32_t(entry->get(1).toInt()), uint32_t(entry->get(2).toInt())};
}

rt::Ref<RGBPalette> Note::initializeGlobalRGBShader(int32_t noteData) {
    if (!globalRgbShaders->get(noteData).as<RGBPalette>()) {
        auto palette = rt::make<RGBPalette>();
        const std::array<uint32_t, 3> colors = settingColors(noteData);
        palette->set_r(colors[0]);
        palette->set_g(colors[1]);
        palette->set_b(colors[2]);
        globalRgbShaders->set(noteData, palette);
    }
    return globalRgbShaders->get(noteData).as<RGBPalette>();
}

RT_REFLECT(Note, "objects.Note", OrbSprite) {
    using C = Note;
    r.staticField("defaultNoteTypes", &C::defaultNoteTypes);
    r.staticField("globalRgbShaders", &C::globalRgbShaders);
    r.staticField("SUSTAIN_SIZE", &C::SUSTAIN_SIZE);
    r.staticField("swagWidth", &C::swagWidth);
    r.staticField("colArray", &C::colArray);
    r.staticField("defaultNoteSkin", &C::defaultNoteSkin);
    r.staticField("_lastValidChecked", &C::_lastValidChecked);
    r.staticMethod("getNoteSkinPostfix", &C::getNoteSkinPostfix);
    r.staticMethod("initializeGlobalRGBShader", &C::initializeGlobalRGBShader);
}
