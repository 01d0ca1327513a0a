#pragma once

#include <optional>
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "backend/ui/VorpaUIEvent.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "states/editors/content/FileDialogHandler.h"

class VorpaUIButton;
class VorpaUICheckBox;
class VorpaUIRadioGroup;

// The stage editor's preload list: the files and folders the loading screen prepares before a
// song on the stage, each key with its low-quality, high-quality and story-mode flags. Files
// and folders are picked in the native dialogs and must lie below an images, music, songs or
// sounds folder of the game's assets or mods; "Save" hands the edited list back.
class PreloadListSubState : public MusicBeatSubstate, public VorpaUIEvent {
    RT_CLASS(PreloadListSubState);

public:
    // `saveCallback` takes the edited map; `lockedList` holds keys that may not be added.
    PreloadListSubState(const rt::Value& saveCallback = rt::Value(), rt::Ref<rt::Array> lockedList = nullptr,
                        rt::Ref<rt::StringMap> preloadList = nullptr);
    ~PreloadListSubState() override;

    rt::Ref<rt::Array> lockedList;
    rt::Ref<rt::StringMap> preloadList;
    rt::Ref<rt::Array> preloadListKeys = rt::make<rt::Array>();
    rt::Value saveCallback;
    rt::Ref<OrbText> outputTxt;
    rt::Ref<FileDialogHandler> fileDialog;
    rt::Ref<VorpaUIRadioGroup> radioGrp;
    rt::Ref<VorpaUIButton> removeButton;
    rt::Ref<VorpaUICheckBox> lqCheckBox;
    rt::Ref<VorpaUICheckBox> hqCheckBox;
    rt::Ref<VorpaUICheckBox> smCheckBox;
    double outputTime = 0;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    void UIEvent(const std::string& id, const rt::Value& sender) override;
    void updateButtons();
    std::string getCurCheckedName() const;
    int32_t getCurLoadFilters() const;
    void showOutput(const std::string& text, bool isError = false);

private:
    struct Link : rt::Object {
        PreloadListSubState* dialog = nullptr;
    };
    rt::Ref<Link> _link = rt::make<Link>();

    rt::Value callback(const std::string& name, void (PreloadListSubState::*method)());
    void loadFile();
    void loadFolder();
    void fileChosen();
    void folderChosen();
    void addPreloadEntry(const std::string& folder, const std::string& name, bool isFolder);
    void removeEntry();
    void updateFlags();
    void save();
};
