#pragma once

#include "Paint.h"

// How a character looks: its colours and the few shape choices that tell characters apart.
struct Look {
    Colour skin, hair, top, bottom, shoes, accent;
    double height;           // pixels from the top of the head to the soles
    bool cap = false;        // a cap with a brim facing forward
    bool longHair = false;   // hair down to the shoulders
    bool dress = false;      // a dress instead of trousers
    bool microphone = true;  // holds a microphone in the back hand
    bool facingLeft = true;  // the face looks to the left of the picture
};

// One moment of a character: where it leans, how its arms and head move, its face.
struct Pose {
    double leanX = 0;      // sideways shift of the upper body, in heights
    double stretch = 0;    // positive: stretched up; negative: squashed down
    double frontArm = 0;   // arm angle in half turns from hanging down (0.5: straight forward)
    double backArm = 0.6;  // the microphone arm
    double headTilt = 0;   // radians
    double mouth = 0;      // 0 closed .. 1 wide open
    bool sad = false;      // missed a note: frowning, bluish, a sweat drop
    bool eyesClosed = false;
};

// Frame `frame` of a walk cycle of `frames` frames: the arms swing by `swing` half turns.
Pose walkingPose(int frame, int frames, double swing);

// Draws the character standing on the bottom edge of a frame `width` pixels wide, centred.
void drawFigure(cairo_t* cr, const Look& look, const Pose& pose, double width, double frameHeight);

// Only the head, filling a square of `size` pixels: the health icons and their losing faces, and
// the dialogue portraits, which open the mouth by `mouth` (0 closed .. 1 wide; below 0: the
// icon's own).
void drawHead(cairo_t* cr, const Look& look, double size, bool losing, double mouth = -1);
