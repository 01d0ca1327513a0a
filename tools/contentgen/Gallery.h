#pragma once

#include <vector>

#include "Steps.h"

// The gallery's frame, buttons and pictures, and the options pages' backdrops.
std::vector<Step> gallerySteps();

// The gallery's entries: picture names under "Hollowtinkers_Menu/Gallery/ImagesG/" and video
// names under "videos/VideosG/", with the captions they show.
struct GalleryEntry {
    const char* name;
    const char* caption;
};
const std::vector<GalleryEntry>& galleryPictures();
const std::vector<GalleryEntry>& galleryVideos();
