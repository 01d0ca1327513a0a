#pragma once

#include "StageContent.h"

// The content tree's sheet and image writers, reached without its fixture.
struct SheetFiles : StageContent {
    using StageContent::clearCaches;
    using StageContent::image;
    using StageContent::sheet;
};
