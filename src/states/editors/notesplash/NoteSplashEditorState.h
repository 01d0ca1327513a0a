#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "objects/NoteSplash.h"
#include "objects/StrumNote.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"
#include "platform/net/FileReference.h"
#include "runtime/Array.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/EditorLink.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/UnsavedMark.h"

// The note-splash editor: one splash skin (its image, its animations per note direction with
// frame rates, indices and offsets, its scale and the colours that replace the image's red,
// green and blue), previewed on four receptors. Arrow keys move the current animation's
// offsets; a click on a receptor or Space spawns a splash; F1 shows the help. Its widgets act
// through their own callbacks only.
class NoteSplashEditorState : public MusicBeatState, public EditorWork {
    RT_CLASS(NoteSplashEditorState);

public:
    // The image of the skin being edited; kept between visits.
    static std::optional<std::string> imageSkin;

    NoteSplashEditorState();
    ~NoteSplashEditorState() override;

    rt::Ref<OrbTypedSpriteGroup> strums = rt::make<OrbTypedSpriteGroup>();
    rt::Ref<OrbTypedSpriteGroup> splashes = rt::make<OrbTypedSpriteGroup>();
    rt::Value config;
    rt::Ref<OrbText> tipText;
    rt::Ref<OrbText> errorText;
    rt::Ref<OrbText> curText;
    rt::Ref<NoteSplash> splash;
    rt::Ref<VorpaUIBox> UI;
    rt::Ref<VorpaUIBox> properUI;
    rt::Ref<VorpaUIBox> shaderUI;
    rt::Ref<VorpaUIDropDownMenu> animDropDown;
    std::optional<std::string> curAnim;
    rt::Ref<VorpaUIButton> addButton;
    rt::Ref<VorpaUIInputText> curAnimText;
    rt::Ref<VorpaUINumericStepper> numericStepperData;
    rt::Ref<VorpaUIButton> templateButton;
    rt::Ref<VorpaUIInputText> imageInputText;
    rt::Ref<VorpaUINumericStepper> scaleNumericStepper;
    bool redEnabled = true;
    bool blueEnabled = true;
    bool greenEnabled = true;
    rt::Ref<rt::Array> redShader;
    rt::Ref<rt::Array> greenShader;
    rt::Ref<rt::Array> blueShader;
    rt::Ref<VorpaUIDropDownMenu> changeShader;
    rt::Ref<VorpaUICheckBox> defaultButton;
    // () -> nothing: the image reload, put in place by the "Animation" panel.
    rt::Value reloadImage;
    double holdingArrowsTime = 0;
    double holdingArrowsElapsed = 0;
    rt::Ref<rt::Array> copiedOffset;
    rt::Ref<platform::FileReference> _file;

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
    void addPropertiesTab();
    void addAnimTab();
    void addShadersTab();
    void parseRGB();
    void resetRGB();
    void setConfigRGB();
    void playStrumAnim(const std::optional<std::string>& name, int32_t noteData);

    void loadTxt();
    void onLoadComplete(const rt::Value& event = {});
    void onLoadCancel(const rt::Value& event = {});
    void onLoadError(const rt::Value& event = {});
    void saveSplash();
    void onSaveComplete(const rt::Value& event = {});
    void onSaveCancel(const rt::Value& event = {});
    void onSaveError(const rt::Value& event = {});

    // The skin record of a legacy text skin.
    static rt::Value parseTxt(const std::optional<std::string>& content);
    // The skin record as its JSON file: the known members first, in the file's order.
    static std::string skinText(const rt::Value& config);
    // Whether the skin differs from the one last opened or saved; leaving or replacing it then
    // asks first.
    bool hasUnsavedEdits() const;

private:
    // The working colour list of the channel chosen in `changeShader`.
    rt::Array& chosenChannel() const;
    bool* chosenEnabled();
    void chooseChannel();
    void applyDoNotReplace(bool apply = true);
    // The "Animation" panel's operations.
    void refreshAnimationList();
    void selectAnimation(const std::string& label);
    void addOrUpdate();
    void removeAnimation();
    // The template skin and the skin of the image field's file, each in place of the edited skin
    // once the user agrees to drop its unsaved edits.
    void takeTemplate();
    void reloadSkinImage();
    void confirmReplacing(const std::string& verb, const std::string& accept, void (NoteSplashEditorState::*replace)());
    void loadTemplate();
    void loadSkinImage();
    // Empties the animation fields: name, prefix, indices, note data and frame rates.
    void clearAnimationFields();
    rt::Record* animationRecord(const std::optional<std::string>& name) const;
    void moveOffsets(double elapsed);
    void playCurAnim();
    void updateStrumMouse(StrumNote& strum);
    void showError(const std::string& text);
    // The message line along the bottom: an error in red, a notice in white.
    void showMessage(const std::string& text, bool isError);
    // Rewrites the status text only when what it shows changed: building the text every frame
    // would allocate every frame.
    void updateStatus();

    rt::Ref<VorpaUIInputText> prefixField_;
    rt::Ref<VorpaUIInputText> indicesField_;
    rt::Ref<VorpaUINumericStepper> fpsLow_;
    rt::Ref<VorpaUINumericStepper> fpsHigh_;
    rt::Ref<VorpaUINumericStepper> colourSteppers_[3];
    rt::Ref<OwnerLink<NoteSplashEditorState>> _link = rt::make<OwnerLink<NoteSplashEditorState>>(this);
    FileDialogListeners _listeners;
    // The skin's mark, taken on the frame after the skin was opened (the scale widget writes its
    // value into the skin every frame).
    UnsavedMark unsavedMark_;
    bool markOnNextFrame_ = true;
    // What the status text was built from: the copied offsets, the current animation, and that
    // animation's offsets when it has a record.
    bool statusBuilt_ = false;
    std::vector<double> shownCopied_;
    std::optional<std::string> shownAnim_;
    bool shownHasRecord_ = false;
    std::vector<double> shownOffsets_;
    EditorRecovery recovery_;
};
