#pragma once

#include <optional>
#include <string>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"

// The editors' check box: a 16 × 16 box picture with a caption to its right. A left press
// anywhere in the widget's rectangle (box and caption; left and top edges inside, right and
// bottom edges outside) flips `checked`, calls `onClick`, then sends "checkbox_click".
class VorpaUICheckBox : public OrbTypedSpriteGroup {
    RT_CLASS(VorpaUICheckBox);

public:
    static std::string CLICK_EVENT;

    // A null label shows nothing; a null text width is 100.
    explicit VorpaUICheckBox(double x = 0, double y = 0, const std::optional<std::string>& label = std::nullopt,
                             int32_t textWidth = 100, const rt::Value& callback = rt::Value());

    std::optional<std::string> name;
    rt::Ref<OrbSprite> box;
    rt::Ref<OrbText> text;
    bool checked = false;
    // () -> nothing, or null; called after every toggle by the mouse.
    rt::Value onClick;
    bool broadcastCheckBoxEvent = true;

    std::string get_label();
    std::string set_label(const std::optional<std::string>& value);
    // Shows frame "true" or "false"; no callback, no event.
    bool set_checked(bool value);
    // Loads the state picture into `box` with its two animations.
    virtual void boxGraphic();
    void update(double elapsed) override;

protected:
    // The group alone: the subclass's constructor calls `build`, so that the `boxGraphic` it
    // runs is the subclass's own.
    struct Deferred {};
    VorpaUICheckBox(Deferred, double x, double y) : OrbTypedSpriteGroup(x, y) {}
    // The box, then the caption centred on it, as members.
    void build(const std::optional<std::string>& label, int32_t textWidth);
    // `box` shows the 16 × 16 frames of the embedded picture under `key`, "false" first.
    void loadBox(const std::string& key);
};

// One entry of a radio group: a check box with a round picture that sends no event of its
// own (the group reports the choice).
class VorpaUIRadioItem : public VorpaUICheckBox {
    RT_CLASS(VorpaUIRadioItem);

public:
    explicit VorpaUIRadioItem(double x = 0, double y = 0, const std::optional<std::string>& label = std::nullopt,
                              int32_t textWidth = 100);

    // The round picture "vorpa-ui/radio".
    void boxGraphic() override;
};
