#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"
#include "orb/text/OrbTextFormat.h"
#include "platform/events/EventListener.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/EReg.h"

namespace platform {
class Stage;
}

// The editors' single-line text field: a black box with a white inner box, a selection bar, the
// text and a blinking caret. A click on the inner box gives it the keyboard (`focusOn`, one field
// in the whole program); the stage's key events then edit its text (VorpaUIInputTextKeys.cpp),
// and the engine's volume keys are off until no field has it.
// Every text it takes goes through `filter`: forced case, then the character filter. Each edit is
// reported to `onChange` (old text, new text) and, while `broadcastInputTextEvent`, as the widget
// event CHANGE_EVENT.
//
// Positions (caret, anchor, boundaries) count UTF-16 code units, as the game's strings do.
class VorpaUIInputText : public OrbTypedSpriteGroup {
    RT_CLASS(VorpaUIInputText);

public:
    static constexpr int32_t CASE_ANY = 0;
    static constexpr int32_t CASE_UPPER = 1;
    static constexpr int32_t CASE_LOWER = 2;

    static constexpr int32_t FILTER_NONE = 0;
    static constexpr int32_t FILTER_LETTERS = 1;
    static constexpr int32_t FILTER_DIGITS = 2;
    static constexpr int32_t FILTER_LETTERS_DIGITS = 3;
    static constexpr int32_t FILTER_HEX = 4;
    static constexpr int32_t FILTER_CUSTOM = 5;

    static constexpr int32_t ACCENT_NONE = -1;
    static constexpr int32_t ACCENT_GRAVE = 0;
    static constexpr int32_t ACCENT_ACUTE = 1;
    static constexpr int32_t ACCENT_CIRCUMFLEX = 2;
    static constexpr int32_t ACCENT_TILDE = 3;

    static std::string CHANGE_EVENT;
    static rt::Ref<VorpaUIInputText> focusOn;
    // Key codes of the dead keys: tilde (circumflex with Shift) and acute (grave with Shift).
    static int32_t KEY_TILDE;
    static int32_t KEY_ACUTE;
    // Key codes the key handler drops when Control is not held: Shift, Control, Escape.
    static rt::Ref<rt::Array> onKeyDown_ignore;

    explicit VorpaUIInputText(double x = 0, double y = 0, int32_t width = 100, const std::string& text = "",
                              int32_t size = 8);
    ~VorpaUIInputText() override;

    std::optional<std::string> name;
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbSprite> behindText;
    rt::Ref<OrbSprite> selection;
    rt::Ref<OrbText> textObj;
    rt::Ref<OrbSprite> caret;
    rt::Value onChange;
    int32_t fieldWidth = 0;
    int32_t maxLength = 0;
    bool passwordMask = false;
    std::string text;
    int32_t forceCase = CASE_ANY;
    int32_t filterMode = FILTER_NONE;
    rt::Ref<rt::EReg> customFilterPattern;
    rt::Ref<OrbTextFormat> selectedFormat;
    int32_t selectIndex = -1;
    int32_t caretIndex = -1;
    double _caretTime = 0;
    int32_t _nextAccent = ACCENT_NONE;
    bool inInsertMode = false;
    rt::Value onPressEnter;
    rt::Value unfocus;
    // For each shown character, the width of the shown text up to and including it.
    std::vector<double> _boundaries;
    bool broadcastInputTextEvent = true;

    std::string set_text(const std::string& value);
    // Forced case, then the filter mode's pattern removed; an unknown mode raises.
    std::string filter(const std::string& value) const;
    int32_t set_filterMode(int32_t value);
    int32_t set_forceCase(int32_t value);
    rt::Ref<rt::EReg> set_customFilterPattern(rt::Ref<rt::EReg> value);
    // Cuts the text to a positive limit and reports a change, whether or not anything was cut.
    int32_t set_maxLength(int32_t value);
    bool set_passwordMask(bool value);
    int32_t set_fieldWidth(int32_t value);
    int32_t set_caretIndex(int32_t value);
    // The field that loses the keyboard (while it exists) hears `unfocus`, then its caret resets.
    static rt::Ref<VorpaUIInputText> set_focusOn(rt::Ref<VorpaUIInputText> value);
    static rt::Ref<VorpaUIInputText> get_focusOn() { return focusOn; }

    void resetCaret();
    // Scrolls the text to the caret and lays out caret, selection bar and selected format.
    void updateCaret();
    void update(double elapsed) override;
    void setGraphicSize(double width = 0, double height = 0) override;
    void updateHitbox() override;
    void destroy() override;

    // Keyboard editing (VorpaUIInputTextKeys.cpp).
    void onKeyDown(const rt::Ref<platform::KeyboardEvent>& event);
    void _typeLetter(int32_t code);
    void deleteSelection();
    static int32_t getAccentCharCode(int32_t kind);

protected:
    // The group at (x, y) with the fields' initial values; `construct` then makes the parts, so
    // that a subclass's overrides (its own `setGraphicSize`) are in place when they are sized.
    struct Deferred {};
    VorpaUIInputText(double x, double y, Deferred);
    void construct(int32_t width, const std::string& text, int32_t size);

    // Sizes the parts to the field's size (setGraphicSize, once per field however its parts
    // lead back to it).
    virtual void sizeParts(double width, double height);

    // onChange (old, new), then the widget event.
    void reportChange(const std::string& oldText, const std::string& newText);
    // The text in code units, kept with `text`.
    const std::u16string& units() const { return units_; }
    int32_t length() const { return int32_t(units_.size()); }
    bool hasSelection() const { return selectIndex >= 0 && selectIndex != caretIndex; }

private:
    // What the stage's key listener reaches the field through; cut when the field goes.
    struct Link : rt::Object {
        VorpaUIInputText* field = nullptr;
    };
    rt::Ref<Link> link_;
    // While the parts are sized or their hitboxes updated.
    bool sizing_ = false;
    rt::Ref<platform::EventListener> keyListener_;
    rt::Ref<platform::Stage> stage_;
    std::u16string units_;

    void listen(bool add);
    double boundaryAt(int32_t index) const;
    // Sets the text from code units.
    void setUnits(const std::u16string& value);
    // Where a click at the mouse's x puts the caret.
    void placeCaretAtMouse();

    // Keyboard editing helpers (VorpaUIInputTextKeys.cpp). Each returns whether the handler
    // ends with a caret update.
    bool controlKey(int32_t code);
    bool plainKey(int32_t code, int32_t charCode, int32_t prev, int32_t cur, const rt::Ref<platform::KeyboardEvent>& event);
    bool otherKey(int32_t charCode, int32_t prev, int32_t cur);
    // False when the clipboard holds no text.
    bool paste();
    void deleteWordBefore();
    void deleteWordAfter();
    void wordLeft();
    void wordRight();
    // Keeps or starts the selection anchor while Shift is held, else drops it.
    void shiftRule();
    static bool shiftHeld();
    static bool ignored(int32_t code);
};
