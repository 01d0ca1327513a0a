#pragma once

#include <cstdint>
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "orb/OrbCamera.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/text/OrbText.h"

class StageEditorMetaSprite;
class VorpaUIBox;
class VorpaUICheckBox;
class VorpaUIDropDownMenu;
class VorpaUIInputText;
class VorpaUINumericStepper;

// The stage editor's animation list of one animated object: the object alone on a checkerboard,
// its animations with their offsets, the fields to add, replace and remove one, its main
// animation, and the arrow keys and right mouse button that move the current animation's offset.
// Everything goes straight into the object's wrapper and sprite.
class StageEditorAnimationSubstate : public MusicBeatSubstate {
    RT_CLASS(StageEditorAnimationSubstate);

public:
    // The stage editor makes one, with its interface camera, and opens it again and again; a
    // null camera takes the current stage editor's.
    explicit StageEditorAnimationSubstate(rt::Ref<OrbCamera> hudCamera = nullptr);
    ~StageEditorAnimationSubstate() override;

    double originalZoom = 1;
    rt::Ref<OrbBasePoint> originalCamPoint;
    rt::Ref<OrbBasePoint> originalPosition;
    rt::Ref<OrbObject> originalCamTarget;
    double originalAlpha = 1;
    rt::Ref<StageEditorMetaSprite> target;
    int32_t curAnim = 0;
    rt::Ref<OrbTypedGroup<OrbText>> animsTxtGroup;
    rt::Ref<VorpaUIBox> UI_animationbox;
    rt::Ref<OrbCamera> camHUD;
    rt::Ref<VorpaUIDropDownMenu> animationDropDown;
    rt::Ref<VorpaUIInputText> animationInputText;
    rt::Ref<VorpaUIInputText> animationNameInputText;
    rt::Ref<VorpaUIInputText> animationIndicesInputText;
    rt::Ref<VorpaUINumericStepper> animationFramerate;
    rt::Ref<VorpaUICheckBox> animationLoopCheckBox;
    rt::Ref<OrbText> mainAnimTxt;
    double minZoom = 0.25;
    int32_t maxZoom = 2;
    double holdingArrowsTime = 0;
    double holdingArrowsElapsed = 0;
    double holdingFrameTime = 0;
    double holdingFrameElapsed = 0;

    void addAnimationsUI();
    void playAnim(const std::string& name, bool force = false);
    void reloadAnimList();
    void reloadAnimationDropDown();
    void updateTextColors();
    void update(double elapsed) override;
    void destroy() override;

private:
    struct Link : rt::Object {
        StageEditorAnimationSubstate* editor = nullptr;
    };
    rt::Ref<Link> _link = rt::make<Link>();

    rt::Value callback(const std::string& name, void (StageEditorAnimationSubstate::*method)(std::span<const rt::Value>));
    void opened();
    void closed();
    void chooseAnimation(std::span<const rt::Value> args);
    void setMainAnimation(std::span<const rt::Value> args);
    void addOrUpdate(std::span<const rt::Value> args);
    void removeAnimation(std::span<const rt::Value> args);
    void moveOffset(double elapsed);
    void cameraKeys(double elapsed);
    // The records of the target's animation list, created empty when it has none.
    rt::Array& records();
    void showLine(int32_t index, const std::string& anim, bool withOffsets);
};
