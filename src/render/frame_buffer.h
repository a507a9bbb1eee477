#pragma once
// The 8-bit frame every drawing routine writes into. The pointer and pitch are valid between the
// video system's Lock and Present (null / 0 otherwise, and then nothing is drawn); the size is the
// current mode's and stays set between frames.
#include <cstdint>

// An inclusive rectangle of frame pixels.
struct ClipRect {
  int left;
  int top;
  int right;
  int bottom;
};

extern uint8_t* gFrameBuffer;
extern int gFramePitch;
extern int gFrameWidth;
extern int gFrameHeight;
// The drawing clip of the primitives: the whole frame after every mode change.
extern ClipRect gClip;

// Points the frame globals at a block of pixels (the locked surface, or a test's own buffer).
void SetFrameBuffer(uint8_t* pixels, int pitch);
// The size of the frame the current mode draws.
void SetFrameSize(int width, int height);
// The whole frame: (0, 0, width - 1, height - 1).
ClipRect WholeFrame();
// The part of a rectangle that lies on the frame; used by every drawing routine so that no clip
// setting can make it write outside the frame.
ClipRect ClipToFrame(const ClipRect& clip);
