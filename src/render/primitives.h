#pragma once
// Filled rectangles, outlines and lines in one palette index, clipped to the drawing clip gClip.
// Nothing is drawn while the frame buffer is not locked.
#include <cstdint>

// All four -1: the whole frame. Otherwise each value is limited to the frame and left / top are
// lowered to at most right / bottom.
void SetClip(int left, int top, int right, int bottom);
// Inclusive corners.
void FillRect(uint8_t colour, int left, int top, int right, int bottom);
// x1 <= x2 expected; nothing when x1 > x2 after clipping.
void HLine(int x1, int y, int x2, uint8_t colour);
// y1 <= y2 expected; likewise.
void VLine(int x, int y1, int y2, uint8_t colour);
// Any two points.
void Line(int x1, int y1, int x2, int y2, uint8_t colour);
// The four edges; (0, 0, 0, 0) means the whole frame.
void FrameRect(uint8_t colour, int left, int top, int right, int bottom);
// One pixel, when it lies inside the clip.
void PutPixel(int x, int y, uint8_t colour);
