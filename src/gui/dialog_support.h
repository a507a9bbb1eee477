#pragma once
// What the dialog boxes and the windows that block play share: the three flags of the dialog
// convention, the two answers sent to the server, centring, and centred lines of text.
#include <cstdint>

class BaseGump;
class HyperLinkButton;

// The framed boxes (message box, text prompt): their text lines, 12 pixels apart in colour 24,
// and their answer links, whose tops sit 23 pixels above the box's bottom edge.
constexpr int32_t kBoxLineSpacing = 12;
constexpr int kBoxTextColour = 24;
constexpr int32_t kBoxLinkFromBottom = 23;
// One answer link of a framed box, in the boxes' link colours (100, highlighted 70).
HyperLinkButton* CreateBoxLink(int32_t x, int32_t y, BaseGump* box, int32_t id, const char* label);

// A window that blocks play opens: the connection's dialog-open flag is set, the application's
// game keys are switched off and, when asked, the mouse device's world pointer too.
void BeginBlockingDialog(bool worldPointerToo);
// The reverse, when such a window closes.
void EndBlockingDialog(bool worldPointerToo);

// Posts a command without target, which becomes the modal result of the loop waiting on source
// (set at once when the ring is full).
void PostModalResult(BaseGump* source, intptr_t value);

// Centres a gump on the 640 x 480 screen (integer halves truncated).
void CentreOnScreen(BaseGump* gump);
// Draws the lines of text (split at line feeds) in "Font-yellow", each centred on centreX, line i
// at top + spacing x i.
void DrawCentredLines(const char* text, int32_t centreX, int32_t top, int32_t spacing, int colour);
