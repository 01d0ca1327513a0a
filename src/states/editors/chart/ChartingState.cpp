/*
 * Gives the chart editor its starting data and makes its members reachable from scripts by name.
 * The static grid settings, event list and key list are shared by every editor instance, while the
 * constructor builds fresh lists and points for each one. The reflection block then ties a script
 * name to each registered field and method, and supplies the values for arguments that a script
 * call leaves out. Most fields are registered plainly, so a write to one of them runs no editor
 * code; curQuant goes through its setter.
 */
#include "states/editors/chart/ChartingState.h"

#include <initializer_list>

#include "orb/OrbSubState.h"
#include "runtime/ClassInfo.h"

namespace {

// Builds one event entry, with the name at index 0 and the description at index 1. Both become
// std::string first, so the list holds strings and not pointers to the literals.
rt::Ref<rt::Array> pair(const char* name, const char* description) {
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{std::string(name), std::string(description)});
}

// Turns the table into a runtime list of [name, description] entries in the order written here, so
// moving a row moves the event in the list. Each call builds a new list with new entries.
rt::Ref<rt::Array> builtInEvents() {
    const auto list = rt::make<rt::Array>();
    // Neighbouring literals join into one string, so a description breaks only at its \n and not
    // where the source line ends. A comma lost between two literals would therefore merge them
    // without any visible sign.
    for (const auto& [name, description] : std::initializer_list<std::pair<const char*, const char*>>{
             {"", "Nothing. Yep, that's right."},
             {"Zurudizod Spotlight", "Used in Zur Udizod,\nValue 1: 0/1 = ON/OFF,\n2 = Target Dad\n3 = Target BF"},
             {"Hey!",
              "Plays the \"Hey!\" animation from Rozodov,\nValue 1: BF = Only Boyfriend, GF = Only Girlfriend,\n"
              "Something else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
             {"Set GF Speed",
              "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\n"
              "Used on Fresh during the beatbox parts.\n\nWarning: Value must be integer!"},
             {"Harbor Glow",
              "Exclusive to Week 3\nValue 1: 0/1/2 = OFF/ON/Reset Gradient\n \nNo, i won't add it to other weeks."},
             {"Kill Henchmen", "For Mom's songs, don't use this please, i love them :("},
             {"Add Camera Zoom",
              "Used on GALA on that one \"hard\" part\nValue 1: Camera zoom add (Default: 0.015)\n"
              "Value 2: UI zoom add (Default: 0.03)\nLeave the values blank if you want to use Default."},
             {"BG Freaks Expression", "Should be used only in \"school\" Stage!"},
             {"Trigger BG Ghouls", "Should be used only in \"schoolEvil\" Stage!"},
             {"Play Animation",
              "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes to Idle\n\n"
              "Value 1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
             {"Camera Follow Pos",
              "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, for getting it "
              "back\nto normal, leave both values blank."},
             {"Alt Idle Animation",
              "Sets a specified postfix after the idle animation name.\nYou can use this to trigger 'idle-alt' if you "
              "set\nValue 2 to -alt\n\nValue 1: Character to set (Dad, BF or GF)\nValue 2: New postfix (Leave it blank "
              "to disable)"},
             {"Screen Shake",
              "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, 0.05\".\n"
              "The first number (1) is the duration.\nThe second number (0.05) is the intensity."},
             {"Change Character", "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
             {"Change Scroll Speed",
              "Value 1: Scroll Speed Multiplier (1 is default)\nValue 2: Time it takes to change fully in seconds."},
             {"Set Property", "Value 1: Variable name\nValue 2: New value"},
             {"Play Sound", "Value 1: Sound file name\nValue 2: Volume (Default: 1), ranges from 0 to 1"},
         })
        list->push(pair(name, description));
    return list;
}

// Takes any runtime values, not just numbers: the constructor also nests lists with it for
// wavData.
rt::Ref<rt::Array> numbers(std::initializer_list<rt::Value> values) { return rt::make<rt::Array>(values); }

}  // namespace

// ChartingGridSprite reads this anew whenever it needs the cell size. After a change, its row
// pitch follows at the next draw, while the width and height it has already worked out stay until
// they are recomputed.
int32_t ChartingState::GRID_SIZE = 40;
// Times GRID_PLAYERS this gives 4 * 2 = 8, which is also the number of entries in keysArray. The
// lists do not follow these settings by themselves, so a change here leaves keysArray at eight.
int32_t ChartingState::GRID_COLUMNS_PER_PLAYER = 4;
int32_t ChartingState::GRID_PLAYERS = 2;
bool ChartingState::SHOW_EVENT_COLUMN = true;
// Built during static initialisation, so builtInEvents must not depend on anything that start-up
// code sets up later. It is one list for the whole class: an entry added to it is seen by whoever
// reads this static afterwards, in later editor instances too.
rt::Ref<rt::Array> ChartingState::defaultEvents = builtInEvents();
// Eight consecutive codes, 49 to 56, in rising order; a key's position in the list is its code
// minus 49.
rt::Ref<rt::Array> ChartingState::keysArray = numbers({49, 50, 51, 52, 53, 54, 55, 56});

// Sets up plain data: lists and points, but no sprite or widget. The reset flag is merely stored
// here and not acted on.
ChartingState::ChartingState(bool reset) : _shouldReset(reset) {
    // Rises from 4 to 192 and has eleven entries, as many as quantColors. The two line up by
    // position: 16 at index 3 stands beside 0xFFFFAF00. An entry added to or taken from one list
    // needs its counterpart in the other.
    quantizations = numbers({4, 8, 12, 16, 20, 24, 32, 48, 64, 96, 192});
    // With full alpha these literals exceed the range of a signed 32-bit integer and would be
    // unsigned. The casts keep the same bits as a signed value: 0xFFDF0000 is stored as -2162688,
    // so a comparison with a colour has to use the same signed form.
    quantColors = numbers({int32_t(0xFFDF0000), int32_t(0xFF4040CF), int32_t(0xFFAF00AF), int32_t(0xFFFFAF00),
                           int32_t(0xFFFFFFFF), int32_t(0xFFFFA0FF), int32_t(0xFFFF6030), int32_t(0xFF00CFCF),
                           int32_t(0xFF00CF00), int32_t(0xFF9F9F9F), int32_t(0xFF3F3F3F)});
    mainBoxPosition = OrbPoint::get(920, 40);
    infoBoxPosition = OrbPoint::get(1000, 360);
    // Rising factors with the neutral 1.0 at index 2. The whole ones are written with a decimal
    // point too, so that the list holds floating-point values throughout instead of a mix with
    // integers.
    zoomList = numbers({0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0, 24.0});
    selectionStart = OrbPoint::get();
    // A function and not a shared value, because each call has to make new arrays. If both halves
    // of wavData held the same list, writing samples into one would change the other as well.
    const auto zeros = [] { return numbers({numbers({0.0}), numbers({0.0})}); };
    // Nested two by two, with a single 0.0 in each innermost list, so wavData[1][0][0] can be read
    // before any waveform has been computed.
    wavData = numbers({zeros(), zeros()});
}

RT_REFLECT(ChartingState, "states.editors.ChartingState", MusicBeatState) {
    using C = ChartingState;
    // Without an argument the editor is created with reset on: no argument gives true, while an
    // explicit false gives false. The test for presence comes first, so the value is read only
    // when there is one.
    r.construct([](rt::Args a) { return rt::make<ChartingState>(!a.has(0) || a.value(0).toBool()); });
    // Static fields belong to the class, so what a script writes to them outlives the editor
    // instance that was open at the time.
    r.staticField("defaultEvents", &C::defaultEvents);
    r.staticField("keysArray", &C::keysArray);
    r.staticField("SHOW_EVENT_COLUMN", &C::SHOW_EVENT_COLUMN);
    r.staticField("GRID_COLUMNS_PER_PLAYER", &C::GRID_COLUMNS_PER_PLAYER);
    r.staticField("GRID_PLAYERS", &C::GRID_PLAYERS);
    r.staticField("GRID_SIZE", &C::GRID_SIZE);

    r.field("BACKUP_EXT", &C::BACKUP_EXT);
    // The string is the name scripts use. The C++ member may be renamed freely, but changing the
    // string breaks scripts that refer to it.
    r.field("quantizations", &C::quantizations);
    r.field("quantColors", &C::quantColors);
    // Registered as a property so that an assignment from a script runs set_curQuant instead of
    // just storing the number. The empty slot before the setter is the getter's: reads take the
    // field as it is.
    r.property("curQuant", &C::curQuant, nullptr, &C::set_curQuant);
    r.field("sectionFirstNoteID", &C::sectionFirstNoteID);
    r.field("sectionFirstEventID", &C::sectionFirstEventID);
    // Writing this changes the number alone. Nothing in the registration calls loadSection, so a
    // script that wants to move to another section has to call that method.
    r.field("curSec", &C::curSec);
    r.field("chartEditorSave", &C::chartEditorSave);
    r.field("mainBox", &C::mainBox);
    r.field("mainBoxPosition", &C::mainBoxPosition);
    r.field("infoBox", &C::infoBox);
    r.field("infoBoxPosition", &C::infoBoxPosition);
    r.field("upperBox", &C::upperBox);
    r.field("camUI", &C::camUI);
    r.field("prevGridBg", &C::prevGridBg);
    r.field("gridBg", &C::gridBg);
    r.field("nextGridBg", &C::nextGridBg);
    r.field("waveformSprite", &C::waveformSprite);
    r.field("scrollY", &C::scrollY);
    r.field("zoomList", &C::zoomList);
    r.field("curZoom", &C::curZoom);
    r.field("mustHitIndicator", &C::mustHitIndicator);
    r.field("eventIcon", &C::eventIcon);
    r.field("icons", &C::icons);
    // Open to scripts, so an element need not be a MetaNote. chartsprites::sprite gives null for
    // such an element, and the result has to be tested before use.
    r.field("events", &C::events);
    r.field("notes", &C::notes);
    r.field("behindRenderedNotes", &C::behindRenderedNotes);
    r.field("curRenderedNotes", &C::curRenderedNotes);
    r.field("movingNotes", &C::movingNotes);
    r.field("eventLockOverlay", &C::eventLockOverlay);
    r.field("vortexIndicator", &C::vortexIndicator);
    r.field("strumLineNotes", &C::strumLineNotes);
    r.field("dummyArrow", &C::dummyArrow);
    r.field("isMovingNotes", &C::isMovingNotes);
    r.field("movingNotesLastData", &C::movingNotesLastData);
    r.field("movingNotesLastY", &C::movingNotesLastY);
    r.field("vocals", &C::vocals);
    r.field("opponentVocals", &C::opponentVocals);
    r.field("timeLine", &C::timeLine);
    r.field("infoText", &C::infoText);
    r.field("autoSaveIcon", &C::autoSaveIcon);
    r.field("outputTxt", &C::outputTxt);
    r.field("selectionStart", &C::selectionStart);
    r.field("selectionBox", &C::selectionBox);
    // Holds the constructor's argument, but stays writable afterwards, so its value need not be
    // the one the editor was created with.
    r.field("_shouldReset", &C::_shouldReset);
    r.field("bg", &C::bg);
    r.field("theme", &C::theme);
    r.field("copiedNotes", &C::copiedNotes);
    r.field("copiedEvents", &C::copiedEvents);
    r.field("_keysPressedBuffer", &C::_keysPressedBuffer);
    r.field("tipBg", &C::tipBg);
    r.field("fullTipText", &C::fullTipText);
    r.field("vortexEnabled", &C::vortexEnabled);
    r.field("waveformEnabled", &C::waveformEnabled);
    r.field("waveformTarget", &C::waveformTarget);
    r.field("gridColors", &C::gridColors);
    r.field("gridColorsOther", &C::gridColorsOther);
    r.field("noteSelectionSine", &C::noteSelectionSine);
    r.field("selectedNotes", &C::selectedNotes);
    r.field("ignoreClickForThisFrame", &C::ignoreClickForThisFrame);
    r.field("outputAlpha", &C::outputAlpha);
    r.field("songFinished", &C::songFinished);
    r.field("fileDialog", &C::fileDialog);
    r.field("lastFocus", &C::lastFocus);
    r.field("autoSaveTime", &C::autoSaveTime);
    r.field("autoSaveCap", &C::autoSaveCap);
    r.field("backupLimit", &C::backupLimit);
    r.field("lastBeatHit", &C::lastBeatHit);
    r.field("cachedSectionRow", &C::cachedSectionRow);
    // In a list of section start times, chartsprites::sectionOfTime counts the entries after the
    // first that are at or before a time: with 0, 2000 and 4000, the time 2000 gives section 1. An
    // element that is not a number reads as 0, and SectionLookup counts step by step when the
    // times do not rise.
    r.field("cachedSectionTimes", &C::cachedSectionTimes);
    r.field("cachedSectionCrochets", &C::cachedSectionCrochets);
    r.field("cachedSectionBPMs", &C::cachedSectionBPMs);
    r.field("playbackRate", &C::playbackRate);
    r.field("showPreviousSection", &C::showPreviousSection);
    r.field("showNextSection", &C::showNextSection);
    r.field("showNoteTypeLabels", &C::showNoteTypeLabels);
    r.field("forceDataUpdate", &C::forceDataUpdate);
    r.field("characterData", &C::characterData);
    r.field("_lastSec", &C::_lastSec);
    r.field("_lastGfSection", &C::_lastGfSection);
    r.field("playbackSlider", &C::playbackSlider);
    r.field("mouseSnapCheckBox", &C::mouseSnapCheckBox);
    r.field("ignoreProgressCheckBox", &C::ignoreProgressCheckBox);
    r.field("hitsoundPlayerStepper", &C::hitsoundPlayerStepper);
    r.field("hitsoundOpponentStepper", &C::hitsoundOpponentStepper);
    r.field("metronomeStepper", &C::metronomeStepper);
    r.field("instVolumeStepper", &C::instVolumeStepper);
    r.field("instMuteCheckBox", &C::instMuteCheckBox);
    r.field("playerVolumeStepper", &C::playerVolumeStepper);
    r.field("playerMuteCheckBox", &C::playerMuteCheckBox);
    r.field("opponentVolumeStepper", &C::opponentVolumeStepper);
    r.field("opponentMuteCheckBox", &C::opponentMuteCheckBox);
    r.field("gameOverCharDropDown", &C::gameOverCharDropDown);
    r.field("gameOverSndInputText", &C::gameOverSndInputText);
    r.field("gameOverLoopInputText", &C::gameOverLoopInputText);
    r.field("gameOverRetryInputText", &C::gameOverRetryInputText);
    r.field("noRGBCheckBox", &C::noRGBCheckBox);
    r.field("noteTextureInputText", &C::noteTextureInputText);
    r.field("noteSplashesInputText", &C::noteSplashesInputText);
    r.field("eventDropDown", &C::eventDropDown);
    r.field("value1InputText", &C::value1InputText);
    r.field("value2InputText", &C::value2InputText);
    r.field("selectedEventText", &C::selectedEventText);
    r.field("eventDescriptionText", &C::eventDescriptionText);
    r.field("eventsList", &C::eventsList);
    r.field("curEventSelected", &C::curEventSelected);
    r.field("susLengthLastVal", &C::susLengthLastVal);
    r.field("susLengthStepper", &C::susLengthStepper);
    r.field("strumTimeStepper", &C::strumTimeStepper);
    r.field("noteTypeDropDown", &C::noteTypeDropDown);
    r.field("noteTypes", &C::noteTypes);
    r.field("mustHitCheckBox", &C::mustHitCheckBox);
    r.field("gfSectionCheckBox", &C::gfSectionCheckBox);
    r.field("altAnimSectionCheckBox", &C::altAnimSectionCheckBox);
    r.field("changeBpmCheckBox", &C::changeBpmCheckBox);
    r.field("changeBpmStepper", &C::changeBpmStepper);
    r.field("beatsPerSecStepper", &C::beatsPerSecStepper);
    r.field("songNameInputText", &C::songNameInputText);
    r.field("allowVocalsCheckBox", &C::allowVocalsCheckBox);
    r.field("bpmStepper", &C::bpmStepper);
    r.field("scrollSpeedStepper", &C::scrollSpeedStepper);
    r.field("audioOffsetStepper", &C::audioOffsetStepper);
    r.field("stageDropDown", &C::stageDropDown);
    r.field("playerDropDown", &C::playerDropDown);
    r.field("opponentDropDown", &C::opponentDropDown);
    r.field("girlfriendDropDown", &C::girlfriendDropDown);
    r.field("lockedEvents", &C::lockedEvents);
    r.field("showLastGridButton", &C::showLastGridButton);
    r.field("showNextGridButton", &C::showNextGridButton);
    r.field("noteTypeLabelsButton", &C::noteTypeLabelsButton);
    r.field("vortexEditorButton", &C::vortexEditorButton);
    r.field("overwriteSavedSomething", &C::overwriteSavedSomething);
    // This and currentUndo are separate plain fields, so a script can change one without the other
    // being adjusted.
    r.field("undoActions", &C::undoActions);
    r.field("currentUndo", &C::currentUndo);
    r.field("wavData", &C::wavData);

    // Where a registered method is virtual, the call through its member pointer picks the override
    // of the actual object, so a subclass gets its own version without being registered again.
    r.method("destroy", &C::destroy);
    r.method("update", &C::update);
    r.method("create", &C::create);
    r.method("openSubState", &C::openSubState);
    r.method("closeSubState", &C::closeSubState);
    r.method("UIEvent", &C::UIEvent);
    // A member pointer does not carry C++ default arguments, so they are given again in the
    // braces: a script that leaves out the optional argument gets false. These values have to be
    // kept in step with the declaration by hand.
    r.method("showOutput", &C::showOutput, {false});
    r.method("openEditorPlayState", &C::openEditorPlayState);
    r.method("goToPlayState", &C::goToPlayState);
    // The same setter that an assignment to curQuant runs, so both ways from a script have the
    // same effect.
    r.method("set_curQuant", &C::set_curQuant);
    r.method("updateVortexColor", &C::updateVortexColor);
    r.method("updateUpperBoxBg", &C::updateUpperBoxBg);
    r.method("updateGridVisibility", &C::updateGridVisibility);
    r.method("_cacheSections", &C::_cacheSections);
    r.method("changeTheme", &C::changeTheme, {true});
    r.method("loadCharacterFile", &C::loadCharacterFile);
    r.method("updateJsonData", &C::updateJsonData);
    r.method("updateHeads", &C::updateHeads, {false});
    r.method("updateNotesRGB", &C::updateNotesRGB);
    r.method("updateScrollY", &C::updateScrollY);
    r.method("createGrids", &C::createGrids);
    // An empty value stands for an argument that was not given, which lets the method tell a call
    // without a section from one that asks for section 0.
    r.method("loadSection", &C::loadSection, {rt::Value()});
    r.method("reloadNotes", &C::reloadNotes);
    r.method("softReloadNotes", &C::softReloadNotes, {false});
    r.method("createNote", &C::createNote, {rt::Value()});
    r.method("createEvent", &C::createEvent);
    r.method("positionNoteXByData", &C::positionNoteXByData, {rt::Value()});
    r.method("positionNoteYOnTime", &C::positionNoteYOnTime);
    r.method("getMinNoteTime", &C::getMinNoteTime);
    r.method("getMaxNoteTime", &C::getMaxNoteTime);
    r.method("getCurChartSection", &C::getCurChartSection);
    r.method("resetSelectedNotes", &C::resetSelectedNotes);
    r.method("onSelectNote", &C::onSelectNote);
    r.method("updateSelectedEventText", &C::updateSelectedEventText);

    // Editing: undo, clipboard, re-timing, mouse and keys
    r.method("addUndoAction", &C::addUndoAction);
    r.method("actionPushNotes", &C::actionPushNotes);
    r.method("actionRemoveNotes", &C::actionRemoveNotes);
    r.method("actionReplaceNotes", &C::actionReplaceNotes);
    r.method("undo", &C::undo);
    r.method("redo", &C::redo);
    r.method("makeNoteDataCopy", &C::makeNoteDataCopy);
    // One default for each optional argument, in their order: if a call passes only the first of
    // them, as false, the three arrive as false, true, true.
    r.method("pasteCopiedNotesToSection", &C::pasteCopiedNotesToSection, {true, true, true});
    r.method("adaptNotesToNewTimes", &C::adaptNotesToNewTimes);
    r.method("moveSelectedNotes", &C::moveSelectedNotes);
    r.method("stopMovingNotes", &C::stopMovingNotes);
    r.method("updateSelectionBox", &C::updateSelectionBox);

    // Files, music, waveform and lists
    r.method("loadChart", &C::loadChart);
    r.method("onChartLoaded", &C::onChartLoaded);
    r.method("openNewChart", &C::openNewChart);
    r.method("prepareReload", &C::prepareReload);
    r.method("updateChartData", &C::updateChartData);
    r.method("saveChart", &C::saveChart, {true});
    // The defaults differ in kind: the first is an empty value, the second a plain false. Their
    // order has to match that of the optional parameters.
    r.method("overwriteCheck", &C::overwriteCheck, {rt::Value(), false});
    r.method("updateAutoSave", &C::updateAutoSave);
    r.method("loadMusic", &C::loadMusic, {false});
    r.method("setSongPlaying", &C::setSongPlaying);
    // The default is empty and not a number, so which pitch applies without an argument is decided
    // inside setPitch.
    r.method("setPitch", &C::setPitch, {rt::Value()});
    r.method("updateAudioVolume", &C::updateAudioVolume);
    r.method("onSongComplete", &C::onSongComplete);
    r.method("updateWaveform", &C::updateWaveform);
    // The first default is a real factor, 1.0, while the other two are empty and leave the choice
    // to the method.
    r.method("waveformData", &C::waveformData, {1.0, rt::Value(), rt::Value()});
    r.method("loadFileList", &C::loadFileList, {rt::Value(), rt::Value()});
    r.method("reloadNotesDropdowns", &C::reloadNotesDropdowns);
    r.method("addFileTab", &C::addFileTab);

    // Menus and pages
    r.method("addChartingTab", &C::addChartingTab);
    // The page builders can be called like any other method. The registration does not keep a
    // script from running one a second time or in another order.
    r.method("addDataTab", &C::addDataTab);
    r.method("addEventsTab", &C::addEventsTab);
    r.method("addNoteTab", &C::addNoteTab);
    r.method("addSectionTab", &C::addSectionTab);
    r.method("addSongTab", &C::addSongTab);
    r.method("addEditTab", &C::addEditTab);
    r.method("addViewTab", &C::addViewTab);
}
