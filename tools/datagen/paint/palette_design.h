#pragma once
// The game palette as the art is painted in it. Tile art and window art use the colour ramps below
// (lightest entry first, each entry a darker copy of the same hue, so that the lighting's shade
// tables, which look for the nearest colour to a darkened one, stay inside a ramp). The named
// indexes are the ones the client draws text, frames and bars with; they are single colours chosen
// to read well on black and on the window panels. 254 is the transparent colour of tiles and 255 is
// never painted.
#include <array>
#include <cstdint>

#include "files/palette_format.h"

namespace datagen {

namespace palette {

struct Ramp {
  uint8_t start;
  uint8_t length;
  // Entry k of the ramp, 0 = lightest; k is clamped into the ramp.
  constexpr uint8_t At(int k) const {
    if (k < 0) k = 0;
    if (k >= length) k = length - 1;
    return static_cast<uint8_t>(start + k);
  }
  constexpr uint8_t Last() const { return static_cast<uint8_t>(start + length - 1); }
};

// ---- colour ramps (lightest first) ----
constexpr Ramp kGold{16, 16};       // white, cream, the window text gold (24), dark gold trim
constexpr Ramp kPanel{32, 16};      // warm bronze-brown of window panels
constexpr Ramp kSnow{48, 8};        // cool white: snow, frost, ice
constexpr Ramp kMetal{56, 8};       // steel blue-grey: blades, armour, locks
constexpr Ramp kSkin{72, 8};        // faces and hands
constexpr Ramp kWood{80, 7};        // planks, shafts, furniture
constexpr Ramp kParchment{89, 5};   // pages and scrolls
constexpr Ramp kRed{95, 5};         // blood, brick, cloth
constexpr Ramp kWater{105, 10};     // shallow water
constexpr Ramp kDeepWater{121, 7};  // deep water
constexpr Ramp kGlow{128, 32};      // fire and magic: white-hot, yellow, orange, deep red
constexpr Ramp kGrass{160, 16};     // meadows
constexpr Ramp kEarth{176, 12};     // dirt, roads, cave floors
constexpr Ramp kSand{188, 8};       // beaches and desert
constexpr Ramp kFoliage{201, 8};    // leaves, bushes, forest floor
constexpr Ramp kStone{209, 15};     // walls, pillars, paving, rock
constexpr Ramp kGrey{231, 9};       // neutral grey: shadows, iron, ash

// ---- fixed colours ----
constexpr uint8_t kBlack = 0;
constexpr uint8_t kShopOutline = 2;     // dim gold outline on black
constexpr uint8_t kStipple = 8;         // near black dots over locked areas
constexpr uint8_t kSelectBright = 9;    // light blue: selected slot, character names
constexpr uint8_t kSelectDark = 10;     // deep blue, alternates with 9
constexpr uint8_t kHoverAmount = 13;    // orange
constexpr uint8_t kYellow = 14;         // bright yellow: titles, hovered links, the sun
constexpr uint8_t kWhite = 15;          // white: tiny font ink, health bars
constexpr uint8_t kSnowFlake = 18;      // falling snow
constexpr uint8_t kText = 24;           // the window text gold and button face
constexpr uint8_t kEditText = 28;       // unfocused edit box text
constexpr uint8_t kAlignment13 = 29;    // name colour of alignment 13
constexpr uint8_t kMoon = 30;           // the moon sign
constexpr uint8_t kSlotOutline = 31;    // character slot boxes
constexpr uint8_t kUnderline = 34;      // skill row underline
constexpr uint8_t kTitleTiny = 58;      // titles over names, attribute bonus
constexpr uint8_t kSlotLine = 61;       // second line of a character slot
constexpr uint8_t kProfession = 67;     // chosen profession
constexpr uint8_t kInfo = 69;           // informational messages, pet mode
constexpr uint8_t kLinkPressed = 70;    // pressed or selected link text
constexpr uint8_t kStoreTitle = 72;     // store title (first skin entry, warm light)
constexpr uint8_t kFigureName = 87;     // hovered figure name
constexpr uint8_t kHover = 88;          // hovered list row
constexpr uint8_t kTokens = 94;         // token balance and dates
constexpr uint8_t kLink = 100;          // link text, list rows
constexpr uint8_t kPetSelected = 103;   // selected pet row outline
constexpr uint8_t kThanks = 104;        // purchase thanks
constexpr uint8_t kAlignment100 = 115;  // townsfolk names
constexpr uint8_t kMemberName = 116;    // guild member names in questions
constexpr uint8_t kPetHover = 119;      // hovered pet row outline
constexpr uint8_t kMapMarker = 120;     // the automap's position cross
constexpr uint8_t kPulseFirst = 128;    // the creation screen's pulsing index runs 128..159
constexpr uint8_t kPulseLast = 159;
constexpr uint8_t kLightningFirst = 128;  // lightning picks 128..135
constexpr uint8_t kValueSuffix = 131;
constexpr uint8_t kAlignment14 = 132;
constexpr uint8_t kHighlightWord = 134;
constexpr uint8_t kCreationTitle = 136;
constexpr uint8_t kInvalid = 196;    // refusals
constexpr uint8_t kBookInk = 200;    // book text on parchment
constexpr uint8_t kHealthBar = 224;  // health bars
constexpr uint8_t kBarBack = 225;
constexpr uint8_t kProgressBar = 226;  // level progress
constexpr uint8_t kFrame = 227;        // frames around rows and window captions
constexpr uint8_t kSkillLevel = 230;   // skill levels in the tiny font
constexpr uint8_t kGuildTag = 240;
constexpr uint8_t kAlignmentFirst = 241;  // alignment colours 241..253: 241 also the label colour
constexpr uint8_t kLabel = 241;
constexpr uint8_t kSelectedLevel = 243;
constexpr uint8_t kAlignmentLast = 253;  // 253 also the failure red
constexpr uint8_t kFailure = 253;
constexpr uint8_t kTransparent = 254;  // tile transparency, never painted
constexpr uint8_t kUnused = 255;       // never painted

using Palette = std::array<uint8_t, kPaletteBytes>;

// The game palette ("Palette"), 6-bit components.
Palette GamePalette();
// The title screen palette ("TitlePal"): the game palette with 160..223 turned into one dusk sky
// gradient (night blue at 160 to a pale gold horizon at 223) for the title picture.
Palette TitlePalette();

// Nearest palette entry among 0..253 to a 6-bit colour, with the lighting's own distance
// (3 |dR| + 4 |dG| + 2 |dB|), so art converted from RGB shades the same way the lighting does.
uint8_t NearestIndex(const Palette& palette, int r, int g, int b);

}  // namespace palette

}  // namespace datagen
