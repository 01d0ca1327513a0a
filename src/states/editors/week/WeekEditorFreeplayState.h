#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "objects/Alphabet.h"
#include "objects/HealthIcon.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/EditorLink.h"
#include "states/editors/content/EditorStatusLine.h"

// The week editor's song-selection side: per song of the week its health icon and the colour
// the song menu shows behind it, and whether the week is hidden from song selection. It edits
// the very record the story side holds; loading and saving are the story side's.
class WeekEditorFreeplayState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(WeekEditorFreeplayState);

public:
    explicit WeekEditorFreeplayState(rt::Ref<rt::Record> week = nullptr);
    ~WeekEditorFreeplayState() override;

    rt::Ref<rt::Record> weekFile;
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbTypedGroup<Alphabet>> grpSongs;
    // Of HealthIcon, one per song in song order.
    rt::Ref<rt::Array> iconArray = rt::make<rt::Array>();
    int32_t curSelected = 0;
    rt::Ref<VorpaUIBox> UI_box;
    rt::Ref<VorpaUINumericStepper> bgColorStepperR;
    rt::Ref<VorpaUINumericStepper> bgColorStepperG;
    rt::Ref<VorpaUINumericStepper> bgColorStepperB;
    rt::Ref<VorpaUIInputText> iconInputText;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    // An error that ends one of the editor's frames is shown and the editor goes on; errors that
    // keep coming leave for the hub with the unsaved work written to a backup.
    bool repairScriptDamage(const rt::Error& failure) override;
    NextState leaveAfterFailure(const rt::Error& failure) override;
    bool unsavedWork() override;
    void saveWork() override;
    std::optional<std::string> backUpWork() override;
    void UIEvent(const std::string& id, const rt::Value& sender) override;
    void addEditorBox();
    void addFreeplayUI();
    void changeSelection(int32_t change = 0);
    // The steppers' values into the selected song's colour (an edit when it differs), and the
    // background tinted with it.
    void updateBG();

    // The three colour values of a pasted text ("r,g,b"), or none with fewer than three.
    static std::optional<std::array<int32_t, 3>> parseColor(const std::string& text);

    // The line along the bottom of the screen that reports unreadable files and failed saves.
    EditorStatusLine statusLine;

private:
    // The selected song's entry, or null when the week has none there.
    rt::Array* selectedSong() const;
    // The clipboard's "r,g,b" into the steppers.
    void pasteColor();
    void copyColor() const;
    // The background tinted with the steppers' colour.
    void tintBG();

    rt::Ref<OwnerLink<WeekEditorFreeplayState>> _link = rt::make<OwnerLink<WeekEditorFreeplayState>>(this);
    EditorRecovery recovery_;
};
