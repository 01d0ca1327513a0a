/*
 * Builds the note-splash editor's screen and keeps its colour replacement settings in step with
 * the edited config. On create, the skin name yields a splash, the splash's config replaces the
 * blank one, parseRGB unpacks its colours, and only then are the tabs built from those values.
 * Property widgets write straight into config, while colour edits go to one array and one enabled
 * flag per channel, from which setConfigRGB rebuilds the config's "rgb" field. Widget callbacks
 * reach the editor through _link, whose target is cleared when the editor ends. Messages to the
 * user share one fading text line.
 */
#include "states/editors/notesplash/NoteSplashEditorState.h"

#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/NoteSplashConfig.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "states/MenuFx.h"

namespace {

using C = NoteSplashEditorState;

// Returns a new array on each call, so the three channels never share storage and an edit to one
// cannot show up in another.
rt::Ref<rt::Array> zeros() { return rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0, 0}); }

// Reads an entry, giving 0 past the end, so a list shorter than three still fills every stepper.
// The index must not be negative.
int32_t at(const rt::Array& list, int32_t i) { return i < list.length() ? list.get(i).toInt() : 0; }

// Pads with zeros up to the index before writing: putting 9 at index 2 of an empty list gives [0,
// 0, 9].
void put(rt::Array& list, int32_t i, int32_t value) {
    while (list.length() <= i) list.push(rt::Value(0));
    list.set(i, rt::Value(value));
}

rt::Ref<OrbText> label(double x, double y, const char* text, int32_t size = 8) {
    return rt::make<OrbText>(x, y, 0, std::string(text), size);
}

}  // namespace

// Static, so the chosen skin outlives the editor and the next one opens on it. It is empty until
// the first create fills it in.
std::optional<std::string> NoteSplashEditorState::imageSkin;

// reloadImage starts as an action that does nothing, so the field holds something callable from
// the outset.
NoteSplashEditorState::NoteSplashEditorState()
    : config(NoteSplashConfig::createConfig()),
      redShader(zeros()),
      greenShader(zeros()),
      blueShader(zeros()),
      reloadImage(menufx::action("reloadImage", [] {})),
      copiedOffset(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0})) {}

// Cleared here as well as in destroy, so an editor that is deleted without destroy having run
// leaves no dangling pointer in the link.
NoteSplashEditorState::~NoteSplashEditorState() { _link->target = nullptr; }

void NoteSplashEditorState::create() {
    if (!imageSkin) imageSkin = NoteSplash::defaultNoteSplash + NoteSplash::getSplashSkinPostfix();
    OrbG::mouse->set_visible(true);
    DiscordClient::changePresence("Note Splash Editor", std::nullopt);

    auto bg = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("menuDesat")));
    bg->scrollFactor->set(0, 0);
    bg->set_color(0xFF505050);
    add(bg.get());

    UI = rt::make<VorpaUIBox>(0, 0, 0, 0, rt::make<rt::Array>(std::initializer_list<rt::Value>{"Animation"}));
    UI->set_canMinimize(false);
    UI->set_y(UI->y + 20);
    UI->set_x(OrbG::width - 300);
    UI->resize(290, 240);
    properUI = rt::make<VorpaUIBox>(0, 0, 0, 0, rt::make<rt::Array>(std::initializer_list<rt::Value>{"Properties"}));
    properUI->set_canMinimize(false);
    properUI->resize(280, 210);
    properUI->set_y(properUI->y + 20);
    // Placed from UI's position, so UI has to be positioned first. The two boxes end up side by
    // side with a 5 pixel gap.
    properUI->set_x(UI->x - properUI->get_width() - 5);
    add(properUI.get());
    add(UI.get());
    shaderUI = rt::make<VorpaUIBox>(0, 0, 0, 0, rt::make<rt::Array>(std::initializer_list<rt::Value>{"Shader"}));
    shaderUI->set_canMinimize(false);
    shaderUI->resize(160, 180);
    shaderUI->set_x(OrbG::width - shaderUI->get_width() - 10);
    // Hangs 10 pixels below the Animation box, so it depends on that box's final position and
    // height.
    shaderUI->set_y(UI->y + UI->get_height() + 10);
    add(shaderUI.get());

    auto hint = rt::make<OrbText>(properUI->x - properUI->get_width() + 15, UI->y, 0, std::string("Press F1 for Help"), 24);
    add(hint.get());

    for (int32_t i = 0; i < 4; ++i) {
        auto strum = rt::make<StrumNote>(-273, 50, i, 1);
        strum->playerPosition();
        strum->set_y((OrbG::height - strum->get_height()) * 0.5);
        strum->ID = i;
        strums->add(strum.get());
    }
    add(strums.get());
    // Added after the strums so that splashes are drawn on top of them.
    add(splashes.get());

    splash = rt::make<NoteSplash>(0, 0, imageSkin);
    splash->inEditor = true;
    // Hidden at first: the splash is created here for its config and stays invisible until
    // something raises its alpha.
    splash->set_alpha(0);
    splashes->add(splash.get());
    // Must come before parseRGB and the tabs, which read their starting values from config. A
    // splash without a config leaves the blank one from the constructor in place.
    if (!splash->config.isNull()) config = splash->config;

    // Fills the channel arrays and flags before addShadersTab reads them. In the other order the
    // tab would show zeros, and its closing chooseChannel call would write the unparsed state back
    // over the config's colours.
    parseRGB();
    addPropertiesTab();
    addAnimTab();
    addShadersTab();

    errorText = rt::make<OrbText>(0, 0, 0, std::string("ERROR!"), 16);
    errorText->set_color(0xFFFF0000);
    errorText->set_y(OrbG::height - errorText->get_height());
    errorText->set_alpha(0);
    add(errorText.get());

    curText = rt::make<OrbText>(0, 0, 0, std::string("Copied Offsets: [0, 0]\nCurrent Animation: NONE"), 24);
    curText->setBorderStyle(OrbTextBorderStyle::OUTLINE, 0xFF000000);
    // Measured with the two-line placeholder already set, so there is room for both lines above
    // the bottom edge.
    curText->set_y(OrbG::height - curText->get_height());
    curText->set_x(curText->x + 5);
    add(curText.get());

    MusicBeatState::create();
}

// Cuts the link and ends the file dialog's listeners first, so late callbacks do not find an
// editor that is being torn down. NoteSplash::configs is static and would otherwise carry its
// entries beyond this screen. The music volume is put back to full only if music exists.
void NoteSplashEditorState::destroy() {
    _link->target = nullptr;
    _listeners.end(_file);
    NoteSplash::configs->clear();
    MusicBeatState::destroy();
    if (OrbG::sound->music) OrbG::sound->music->set_volume(1);
}

void NoteSplashEditorState::addPropertiesTab() {
    VorpaUITab& tab = rt::deref(properUI->getTab(std::string("Properties")));
    imageInputText = rt::make<VorpaUIInputText>(60, 10, 120, imageSkin.value_or(""), 8);
    auto reload = rt::make<VorpaUIButton>(185, 6.8, std::string("Reload Image"), linkedAction(_link, "reload", [](C& s) {
        // Looks the field up at click time, so an action assigned to reloadImage after this button
        // was made is the one that runs.
        if (!s.reloadImage.isNull()) rt::callValue(s.reloadImage);
    }));
    scaleNumericStepper = rt::make<VorpaUINumericStepper>(20, 57.5, 0.1, 1, 0, 4, 2, 60);
    const rt::Value scale = config.isNull() ? rt::Value(1) : rt::getField(config, "scale");
    // A null config shows 1, while a config whose scale is not a number shows 0.
    scaleNumericStepper->set_value(scale.isNumber() ? scale.toFloat() : 0);
    auto save = rt::make<VorpaUIButton>(20, 130, std::string("Save"), linkedAction(_link, "save", [](C& s) { s.saveSplash(); }));
    templateButton = rt::make<VorpaUIButton>(20, 155, std::string("Template"));
    auto convert = rt::make<VorpaUIButton>(180, 155, std::string("Convert TXT"),
                                           linkedAction(_link, "convert", [](C& s) { s.loadTxt(); }));

    auto allowRGB = rt::make<VorpaUICheckBox>(20, 105, std::string(), 1);
    allowRGB->set_checked(!config.isNull() && rt::getField(config, "allowRGB") == rt::Value(true));
    // The callback is stored in the box itself, so the raw pointer lives as long as it is needed.
    // Capturing a Ref would make the box hold itself alive.
    VorpaUICheckBox* rgbBox = allowRGB.get();
    allowRGB->onClick = linkedAction(_link, "allowRGB", [rgbBox](C& s) {
        if (!s.config.isNull()) rt::setField(s.config, "allowRGB", rt::Value(rgbBox->checked));
    });
    auto allowPixel = rt::make<VorpaUICheckBox>(allowRGB->x + 110, allowRGB->y, std::string(), 1);
    allowPixel->set_checked(!config.isNull() && rt::getField(config, "allowPixel") == rt::Value(true));
    VorpaUICheckBox* pixelBox = allowPixel.get();
    allowPixel->onClick = linkedAction(_link, "allowPixel", [pixelBox](C& s) {
        if (!s.config.isNull()) rt::setField(s.config, "allowPixel", rt::Value(pixelBox->checked));
    });

    const auto imageLabel = label(20, 10, "Image:");
    const auto scaleLabel = label(20, 40, "Scale:");
    const auto animationsLabel = label(130, 40, "Animations:");
    const auto rgbLabel = label(allowRGB->x + 20, allowRGB->y + 2.5, "Allow RGB?");
    const auto pixelLabel = label(allowPixel->x + 20, allowPixel->y + 2.5, "Allow Pixel?");
    // The local Refs keep the widgets alive until this loop has handed them to the tab's menu.
    for (OrbSprite* widget : std::initializer_list<OrbSprite*>{
             imageLabel.get(), imageInputText.get(), reload.get(), scaleLabel.get(), scaleNumericStepper.get(),
             animationsLabel.get(), save.get(), templateButton.get(), convert.get(), rgbLabel.get(), allowRGB.get(),
             pixelLabel.get(), allowPixel.get()})
        tab.menu->add(widget);
}

void NoteSplashEditorState::addShadersTab() {
    VorpaUITab& tab = rt::deref(shaderUI->getTab(std::string("Shader")));
    const auto title = label(40, 10, "Replacing Color:");
    const auto red = label(25, 30, "Red:");
    const auto green = label(25, 50, "Green:");
    const auto blue = label(25, 70, "Blue:");
    for (int32_t i = 0; i < 3; ++i) {
        // Rows fall at y = 30, 50 and 70, level with the Red, Green and Blue labels above.
        colourSteppers_[i] = rt::make<VorpaUINumericStepper>(60, 30 + 20 * i, 1, at(rt::deref(redShader), i), 0, 255);
        colourSteppers_[i]->onValueChange = linkedAction(_link, "colour", [i](C& s) {
            // The channel is looked up at the time of the change, so the same three steppers serve
            // whichever one is picked. With "Green" picked, setting the second stepper to 128
            // stores 128 at index 1 of greenShader, and setConfigRGB then carries it into the
            // config.
            put(s.chosenChannel(), i, static_cast<int32_t>(s.colourSteppers_[i]->value));
            s.setConfigRGB();
        });
    }
    for (OrbSprite* widget : std::initializer_list<OrbSprite*>{title.get(), red.get(), green.get(), blue.get(),
                                                              colourSteppers_[0].get(), colourSteppers_[1].get(),
                                                              colourSteppers_[2].get()})
        tab.menu->add(widget);

    // This label, the drop-down and the checkbox are added to the state and not to the tab, so
    // their coordinates are offset by the box's position by hand. They would not follow if the box
    // were moved later.
    auto replaceLabel = label(shaderUI->x + 20, shaderUI->y + 135, "Color to Replace:");
    add(replaceLabel.get());
    changeShader = rt::make<VorpaUIDropDownMenu>(
        shaderUI->x + 20, shaderUI->y + 150, rt::make<rt::Array>(std::initializer_list<rt::Value>{"Red", "Green", "Blue"}),
        linkedAction(_link, "chooseChannel", [](C& s) { s.chooseChannel(); }));
    add(changeShader.get());
    defaultButton = rt::make<VorpaUICheckBox>(shaderUI->x + 30, shaderUI->y + 115, std::string("Do not replace"), 100);
    defaultButton->text->set_y(defaultButton->text->y + 2.5);
    defaultButton->onClick = linkedAction(_link, "doNotReplace", [](C& s) { s.applyDoNotReplace(true); });
    add(defaultButton.get());

    changeShader->set_selectedLabel(std::string("Red"));
    // Runs last because it uses the steppers, the drop-down and the checkbox, which must all exist
    // by then.
    chooseChannel();
}

// Gives red while there is no drop-down yet, and blue for any label other than "Red" or "Green".
// The reference points into the current array, so don't keep it across resetRGB or parseRGB, which
// put new arrays in place.
rt::Array& NoteSplashEditorState::chosenChannel() const {
    const std::string chosen = changeShader ? changeShader->selectedLabel.value_or("") : std::string("Red");
    return rt::deref(chosen == "Green" ? greenShader : chosen == "Red" ? redShader : blueShader);
}

// Unlike chosenChannel, this needs the drop-down to exist and returns null for an unknown label,
// in which case applyDoNotReplace changes no flag.
bool* NoteSplashEditorState::chosenEnabled() {
    const std::string chosen = changeShader->selectedLabel.value_or("");
    if (chosen == "Red") return &redEnabled;
    if (chosen == "Green") return &greenEnabled;
    if (chosen == "Blue") return &blueEnabled;
    return nullptr;
}

// Loads the picked channel into the shared widgets. The checkbox shows the opposite of the enabled
// flag, and passing false below refreshes the box and the config without writing that flag back.
void NoteSplashEditorState::chooseChannel() {
    const rt::Array& list = chosenChannel();
    for (int32_t i = 0; i < 3; ++i) colourSteppers_[i]->set_value(at(list, i));
    const std::string chosen = changeShader->selectedLabel.value_or("");
    const bool enabled = chosen == "Green" ? greenEnabled : chosen == "Red" ? redEnabled : blueEnabled;
    defaultButton->set_checked(!enabled);
    applyDoNotReplace(false);
}

// With apply true, as on a click, the checkbox state is stored in the picked channel's flag. With
// false only the display follows it. Either way the box is dimmed to 0.6 while the channel is not
// replaced, and the config is rebuilt.
void NoteSplashEditorState::applyDoNotReplace(bool apply) {
    shaderUI->set_alpha(defaultButton->checked ? 0.6 : 1);
    if (apply)
        if (bool* enabled = chosenEnabled()) *enabled = !defaultButton->checked;
    setConfigRGB();
}

// Swaps in new arrays instead of zeroing the old ones, so a holder of an old array keeps its
// values. The enabled flags are left alone.
void NoteSplashEditorState::resetRGB() {
    redShader = zeros();
    greenShader = zeros();
    blueShader = zeros();
}

// Unpacks the config's "rgb" list, where position decides the channel and null means "do not
// replace". For [null, {r: 10, g: 20, b: 30}, null] only green is enabled, holding 10, 20, 30, and
// the others stay at zero. Without a list all three are disabled. Entries after the third are
// ignored.
void NoteSplashEditorState::parseRGB() {
    resetRGB();
    const rt::Array* rgb = config.isNull() ? nullptr : rt::getField(config, "rgb").asArray();
    if (!rgb) {
        resetRGB();
        redEnabled = greenEnabled = blueEnabled = false;
        return;
    }
    bool* enabled[] = {&redEnabled, &greenEnabled, &blueEnabled};
    rt::Ref<rt::Array>* lists[] = {&redShader, &greenShader, &blueShader};
    for (int32_t i = 0; i < rgb->length() && i < 3; ++i) {
        const rt::Value entry = rgb->get(i);
        *enabled[i] = !entry.isNull();
        if (entry.isNull()) continue;
        *lists[i] = rt::make<rt::Array>(std::initializer_list<rt::Value>{
            rt::getField(entry, "r").toInt(), rt::getField(entry, "g").toInt(), rt::getField(entry, "b").toInt()});
    }
}

// The reverse of parseRGB, building the whole "rgb" value anew from flags and arrays. With every
// channel disabled it stores null instead of a list of nulls, and parseRGB reads that back as all
// disabled.
void NoteSplashEditorState::setConfigRGB() {
    if (config.isNull()) config = NoteSplashConfig::createConfig();
    if (!redEnabled && !greenEnabled && !blueEnabled) {
        rt::setField(config, "rgb", rt::Value());
        return;
    }
    auto rgb = rt::make<rt::Array>();
    const bool enabled[] = {redEnabled, greenEnabled, blueEnabled};
    const rt::Array* lists[] = {redShader.get(), greenShader.get(), blueShader.get()};
    for (int32_t i = 0; i < 3; ++i) {
        if (!enabled[i]) {
            // A disabled channel still takes its place, because position is what identifies the
            // channel. Green alone at 0, 255, 0 gives [null, {r: 0, g: 255, b: 0}, null].
            rgb->push(rt::Value());
            continue;
        }
        const rt::Array& list = rt::deref(lists[i]);  // a script may have taken it away
        rgb->push(rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
            {"r", at(list, 0)}, {"g", at(list, 1)}, {"b", at(list, 2)}})));
    }
    rt::setField(config, "rgb", rt::Value(rgb));
}

void NoteSplashEditorState::showError(const std::string& text) { showMessage(text, true); }

// Shows the text in red for errors and white otherwise, at full opacity for a second, then fades
// it over another. It needs errorText, so it can be used only once create has made it.
void NoteSplashEditorState::showMessage(const std::string& text, bool isError) {
    errorText->set_color(isError ? 0xFFFF0000 : 0xFFFFFFFF);
    errorText->set_alpha(1);
    errorText->set_text(text);
    // Stops the previous message's fade, which would otherwise go on lowering the alpha of the new
    // one.
    OrbTween::cancelTweensOf(rt::Value(errorText));
    OrbTween::tween(rt::Value(errorText), menufx::fields({{"alpha", 0}}), 1,
                    menufx::fields({{"startDelay", 1}}));
}

bool NoteSplashEditorState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState NoteSplashEditorState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("note splash editor", failure, *this);
}

bool NoteSplashEditorState::unsavedWork() { return hasUnsavedEdits(); }

void NoteSplashEditorState::saveWork() { saveSplash(); }

std::optional<std::string> NoteSplashEditorState::backUpWork() {
    // The config's text is built even when nothing is unsaved, since arguments are evaluated
    // before the call; the flag is passed along with it. With no skin chosen the name is
    // "note-splash-new".
    return EditorRecovery::backUp(hasUnsavedEdits(), "note-splash-" + imageSkin.value_or("new"), skinText(config));
}

// Registers the members that scripts reach by name, so renaming a string here breaks scripts that
// use it. The channel helpers, the colour steppers and the message methods are not registered.
RT_REFLECT(NoteSplashEditorState, "states.editors.NoteSplashEditorState", MusicBeatState) {
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.staticField("imageSkin", &C::imageSkin);
    r.field("strums", &C::strums);
    r.field("splashes", &C::splashes);
    r.field("config", &C::config);
    r.field("tipText", &C::tipText);
    r.field("errorText", &C::errorText);
    r.field("curText", &C::curText);
    r.field("splash", &C::splash);
    r.field("UI", &C::UI);
    r.field("properUI", &C::properUI);
    r.field("shaderUI", &C::shaderUI);
    r.field("animDropDown", &C::animDropDown);
    r.field("curAnim", &C::curAnim);
    r.field("addButton", &C::addButton);
    r.field("curAnimText", &C::curAnimText);
    r.field("numericStepperData", &C::numericStepperData);
    r.field("templateButton", &C::templateButton);
    r.field("imageInputText", &C::imageInputText);
    r.field("scaleNumericStepper", &C::scaleNumericStepper);
    r.field("redEnabled", &C::redEnabled);
    r.field("blueEnabled", &C::blueEnabled);
    r.field("greenEnabled", &C::greenEnabled);
    r.field("redShader", &C::redShader);
    r.field("greenShader", &C::greenShader);
    r.field("blueShader", &C::blueShader);
    r.field("changeShader", &C::changeShader);
    r.field("defaultButton", &C::defaultButton);
    // Registered as a function field, unlike its neighbours, because it holds a callable that the
    // reload button invokes.
    r.functionField("reloadImage", &C::reloadImage);
    r.field("holdingArrowsTime", &C::holdingArrowsTime);
    r.field("holdingArrowsElapsed", &C::holdingArrowsElapsed);
    r.field("copiedOffset", &C::copiedOffset);
    r.field("_file", &C::_file);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("destroy", &C::destroy);
    r.method("addPropertiesTab", &C::addPropertiesTab);
    r.method("addAnimTab", &C::addAnimTab);
    r.method("addShadersTab", &C::addShadersTab);
    r.method("parseRGB", &C::parseRGB);
    r.method("resetRGB", &C::resetRGB);
    r.method("setConfigRGB", &C::setConfigRGB);
    r.method("playStrumAnim", &C::playStrumAnim);
    r.method("loadTxt", &C::loadTxt);
    // The default null argument lets this and the other dialog handlers be called without an
    // event.
    r.method("onLoadComplete", &C::onLoadComplete, {rt::Value()});
    r.method("onLoadCancel", &C::onLoadCancel, {rt::Value()});
    r.method("onLoadError", &C::onLoadError, {rt::Value()});
    r.method("saveSplash", &C::saveSplash);
    r.method("onSaveComplete", &C::onSaveComplete, {rt::Value()});
    r.method("onSaveCancel", &C::onSaveCancel, {rt::Value()});
    r.method("onSaveError", &C::onSaveError, {rt::Value()});
    r.staticMethod("parseTxt", &C::parseTxt);
}
