#pragma once

#include <optional>
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "objects/Alphabet.h"
#include "objects/AttachedText.h"
#include "objects/CheckboxThingie.h"
#include "options/Option.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// The generic options page, opened over the options list: a list of option rows moved through
// with up and down, each value changed with accept (check boxes), left and right (numbers and
// choices, continuously while held) or reset, with the selected row's description below. A page
// subclass sets its titles, adds its rows with `addOption` and then calls `build`.
class BaseOptionsMenu : public MusicBeatSubstate {
    RT_CLASS(BaseOptionsMenu);

public:
    BaseOptionsMenu() = default;

    rt::Ref<Option> curOption;
    int32_t curSelected = 0;
    // The rows (Option) in display order.
    rt::Ref<rt::Array> optionsArray;
    rt::Ref<OrbTypedGroup<Alphabet>> grpOptions;
    rt::Ref<OrbTypedGroup<CheckboxThingie>> checkboxGroup;
    rt::Ref<OrbTypedGroup<AttachedText>> grpTexts;
    rt::Ref<OrbSprite> descBox;
    rt::Ref<OrbText> descText;
    std::optional<std::string> title;
    std::optional<std::string> rpcTitle;
    rt::Ref<OrbSprite> bg;
    // Frames after opening during which accept, left, right and reset are ignored.
    int32_t nextAccept = 5;
    // Seconds left or right has been held on the current row.
    double holdTime = 0;
    // Running value of a number row while left or right is pressed or held.
    double holdValue = 0;
    // The key-binding mode of a KEYBIND row is open.
    bool bindingKey = false;
    // Seconds the cancel or erase control has been held in the key-binding mode.
    double holdingEsc = 0;
    rt::Ref<OrbSprite> bindingBlack;
    rt::Ref<Alphabet> bindingText;
    rt::Ref<Alphabet> bindingText2;
    // Widest value text of a KEYBIND row, pixels.
    int32_t MAX_KEYBIND_WIDTH = 320;

    rt::Ref<Option> addOption(const rt::Ref<Option>& option);
    virtual void changeSelection(int32_t change = 0);
    // Rebuilds the row's value text from its template.
    void updateTextFrom(Option& option);
    void reloadCheckboxes();
    void update(double elapsed) override;
    // One frame of the key-binding mode: cancel, erase or capture.
    void bindingKeyUpdate(double elapsed);
    // Rebuilds a KEYBIND row's value text (the selected row by default) with `text`, or with the
    // display name of its binding when none is given.
    void updateBind(const std::optional<std::string>& text = std::nullopt, rt::Ref<Option> option = nullptr);
    void closeBinding();
    void playstationCheck(Alphabet& text);

protected:
    // Builds the page from the rows added so far; the subclass calls it last in its constructor.
    void build();

private:
    Option& row(int32_t index) const;
    void updateHeldValue(Option& option, double elapsed);
    void resetSelected();
    void openBinding();
    // Stores a binding name in the selected row for the current input mode.
    void storeBinding(const std::string& name);
    static bool keyboardMode();
};
