#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "orb/OrbSprite.h"
#include "orb/video/OrbVideoSprite.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"

// The gallery: one item at a time inside a picture frame, with its description below, stepped
// through with left and right or two arrow buttons, wrapping at both ends. Images are fitted
// into the frame keeping their proportions; videos loop in a box of fixed size.
class GalleryMenuState : public MusicBeatState {
    RT_CLASS(GalleryMenuState);

public:
    int32_t currentIndex = 0;
    rt::Ref<OrbSprite> limitSprite;
    rt::Ref<OrbSprite> frontground;
    rt::Ref<OrbSprite> btnLeft;
    rt::Ref<OrbSprite> btnRight;
    rt::Ref<OrbSprite> currentDisplaySprite;
    rt::Ref<OrbVideoSprite> currentVideoSprite;
    rt::Ref<OrbText> descText;
    double limitX = 375;
    double limitY = 210;
    double limitWidth = 530;
    double limitHeight = 305;
    double descX = 375;
    double descYOffset = 10;
    int32_t descWidth = 530;
    std::string descFont = "Eordeoghlakat.ttf";
    int32_t descSize = 20;
    uint32_t descColor = 0xFFFFFFFF;
    uint32_t descOutlineColor = 0xFF000000;
    double descOutlineSize = 2;
    std::string descAlign = "center";
    std::string defaultDescription = "Sin descripción.";

    // The items shown (records of type, path and desc).
    static rt::Ref<rt::Array> galleryItems;

    void create() override;
    void update(double elapsed) override;
    void loadGalleryScript();
    // Replaces the shown media by that of the item at `currentIndex`.
    void loadMediaContent();
    void positionDescriptionBelow(double y);
    void updateDescriptionDisplay();
    void changeItem(int32_t step = 0);

    // The box a video is shown in, whatever its own size.
    static constexpr double kVideoWidth = 413;
    static constexpr double kVideoHeight = 294;

private:
    rt::Value currentItem() const;
    // Sizes the video to its box, centres it in the frame and puts the description below.
    void placeVideo();
    void showMedia(const rt::Ref<OrbSprite>& media);
};
