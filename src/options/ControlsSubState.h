#pragma once

#include <cstdint>
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "objects/Alphabet.h"
#include "objects/AttachedSprite.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "runtime/Array.h"

// The key binding page: section headers, one row per named action with two key columns, and a
// row that resets the bindings, in keyboard or gamepad mode. Accept on a key column starts the
// binding mode, which takes the next key or button as that column's binding (a short tap of the
// cancel or erase control binds it too); holding the cancel control leaves without a change and
// holding the erase control empties the column. Changes go straight into the live binding maps.
class ControlsSubState : public MusicBeatSubstate {
    RT_CLASS(ControlsSubState);

public:
    ControlsSubState();

    int32_t curSelected = 0;
    // The second key column is selected.
    bool curAlt = false;
    // Rows: [shown in gamepad mode], [+ label], [+ action, long name].
    rt::Ref<rt::Array> options = rt::make<rt::Array>();
    // For each selectable row, its index in `options` and its row position.
    rt::Ref<rt::Array> curOptions = rt::make<rt::Array>();
    rt::Ref<rt::Array> curOptionsValid = rt::make<rt::Array>();
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbTypedGroup<Alphabet>> grpDisplay;
    rt::Ref<OrbTypedGroup<AttachedSprite>> grpBlacks;
    rt::Ref<OrbTypedGroup<Alphabet>> grpOptions;
    rt::Ref<OrbTypedGroup<Alphabet>> grpBinds;
    rt::Ref<AttachedSprite> selectSpr;
    uint32_t gamepadColor = 0xFFFD7194;
    uint32_t keyboardColor = 0xFF7192FD;
    bool onKeyboardMode = true;
    rt::Ref<OrbSprite> controllerSpr;
    int32_t lastID = 0;
    bool binding = false;
    // Seconds the cancel or erase control has been held in the binding mode.
    double holdingEsc = 0;
    rt::Ref<OrbSprite> bindingBlack;
    rt::Ref<Alphabet> bindingText;
    rt::Ref<Alphabet> bindingText2;
    // Seconds after opening during which input is ignored.
    double timeForMoving = 0.1;

    static std::string defaultKey;

    void createTexts();
    void addCenteredText(const rt::Ref<Alphabet>& text, const rt::Ref<rt::Array>& option, int32_t id);
    void addKeyText(const rt::Ref<Alphabet>& text, const rt::Ref<rt::Array>& option, int32_t id);
    void playstationCheck(Alphabet& text);
    void updateText(int32_t move = 0);
    void updateAlt(bool doSwap = false);
    void swapMode();
    void update(double elapsed) override;
    // Replaces key text number `slot` by one showing `text`.
    void updateBind(int32_t slot, const std::string& text);
    void closeBinding();

private:
    void browse();
    void startBinding();
    void resetToDefaults();
    void bindingStep(double elapsed);
    void storeBinding(int32_t code);
    // The selected action row, its action and its binding list in the map of the mode.
    rt::Array& selectedRow() const;
    rt::Ref<rt::Array> selectedBindings() const;
    rt::Ref<Alphabet> keyText(double x, double y, const std::string& name);
};
