/*
 * Runs a full-screen form whose choices live in gCreationState rather than in the controls. The
 * constructor resets that state, then builds and places the controls. They report to OnCommand,
 * which records the choice and, for name, figure and profession, lets UpdateConnect decide whether
 * CONNECT shows. Draw reads the same state and lays the controls out again when the frame width
 * switches between 640 and another size. Connect checks the state once more, copies it to
 * gNewCharacter and opens the launch gump, while Cancel tells the server and closes.
 */
#include "screens/character_creation.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gui/button_gump.h"
#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_font.h"
#include "gui/hyper_link_button.h"
#include "gui/mouse_device.h"
#include "render/components.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "render/shape_manager.h"
#include "screens/class_button_gump.h"
#include "screens/components.h"
#include "screens/connection_requests.h"
#include "screens/creation_state.h"
#include "screens/launch_gump.h"
#include "screens/modal_message.h"
#include "screens/new_character.h"

namespace {

constexpr int32_t kSmallWidth = 640;
constexpr int32_t kNameTop = 162;
constexpr int32_t kNameRequestedWidth = 252;
constexpr int32_t kFigureRowTops[] = {184, 207};
constexpr int32_t kFiguresPerRow = 8;
constexpr int32_t kFigureSpacing = 28;
constexpr int32_t kAttributeTop = 345;
constexpr int32_t kAttributeSpacing = 20;
constexpr int32_t kCornerMargin = 21;
constexpr uint8_t kLinkColour = 24;
constexpr uint8_t kLinkHighlight = 14;
constexpr uint8_t kFrameColour = 14;
constexpr int kTitleColour = 136;
constexpr int kLabelColour = 241;
constexpr int kProfessionColour = 67;
constexpr int kFigureNameColour = 87;
constexpr int kAttributeColour = 14;
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;
constexpr int kAlignLeft = 0;
constexpr const char* kAttributeLabels[] = {"Strength:", "Intelligence:", "Dexterity:", "Constitution:"};
constexpr char kRefusedCharacters[] = "`~!@#$%^&*()_+={[}]|:;'><?/\\\"";

void DrawText(int alignment, int32_t x, int32_t y, int colour, const char* text) {
  FontHandle font = WindowFont(colour);
  DrawAligned(font, alignment, x, y, "%s", text);
}

}  // namespace

CharacterCreation::CharacterCreation(int32_t characterSlot)
    : BaseGump(nullptr, kId, EventCommand), slot(characterSlot) {
  gCharacterCreation = this;
  rect = GumpRect{0, 0, gFrameWidth - 1, gFrameHeight - 1};
  // The state is global and outlives the form, so it is reset before the controls are built and
  // first drawn.
  gCreationState.Reset();
  if (gMouseDevice) gMouseDevice->shown = 1;
  BuildControls();
  LayOut();
}

// LayOut sets the final positions afterwards, because the corner buttons can only be placed once
// their sizes are known.
void CharacterCreation::BuildControls() {
  nameBox = CreateEditBox(this, kNameBoxId, "", 0, CreationState::kNameLength, 0, kNameTop, kNameRequestedWidth - 1,
                          kNameTop);
  nameBox->SetFocus();
  for (int32_t i = 0; i < kFigureCount; ++i) figures[static_cast<size_t>(i)] = new ClassButtonGump(this, i);
  for (int32_t i = 0; i < kProfessionCount; ++i) {
    professions[static_cast<size_t>(i)] = CreateHyperLink(
        0, 0, this, kFirstProfessionId + i, kProfessionNames[static_cast<size_t>(i)], kLinkColour, kLinkHighlight);
  }
  for (int32_t i = 0; i < kAttributeCount; ++i) {
    // Attribute 2, for example, gets id 282 for plus and 283 for minus, which is the pairing
    // OnCommand takes apart again.
    minus[static_cast<size_t>(i)] = new ButtonGump(this, kFirstPlusId + 2 * i + 1, " - ");
    plus[static_cast<size_t>(i)] = new ButtonGump(this, kFirstPlusId + 2 * i, " +");
  }
  connect = new ButtonGump(this, kConnectId, "CONNECT");
  connect->hidden = 1;
  cancel = new ButtonGump(this, kCancelId, "CANCEL");
}

void CharacterCreation::LayOut() {
  layout = gFrameWidth == kSmallWidth ? 1 : 0;
  const int32_t w = gFrameWidth;
  const int32_t h = gFrameHeight;
  const int32_t c = w / 2;
  // At width 640 the name box goes to 156 + 76 = 232, at 800 to 236 - 10 = 226. DrawLabels shifts
  // its labels by the same flag, so the two must change together.
  nameBox->MoveTo(layout ? (w - 328) / 2 + 76 : (w - 328) / 2 - 10, kNameTop);
  for (int32_t i = 0; i < kFigureCount; ++i) {
    // Figure 9 at width 640 lands in column 1 of the second row: x = 185 + 40 + 28 = 253, y = 207.
    figures[static_cast<size_t>(i)]->MoveTo((w - 270) / 2 + 40 + kFigureSpacing * (i % kFiguresPerRow),
                                            kFigureRowTops[i / kFiguresPerRow]);
  }
  for (int32_t i = 0; i < kProfessionCount; ++i) {
    // Two columns by two rows: even indexes go left, and 0 and 1 share the upper row.
    professions[static_cast<size_t>(i)]->MoveTo(i % 2 == 0 ? c - 100 : c, i < 2 ? 260 : 272);
  }
  for (int32_t i = 0; i < kAttributeCount; ++i) {
    minus[static_cast<size_t>(i)]->MoveTo(c + 45, kAttributeTop + kAttributeSpacing * i);
    plus[static_cast<size_t>(i)]->MoveTo(c + 85, kAttributeTop + kAttributeSpacing * i);
  }
  connect->MoveTo(4, h - kCornerMargin - connect->Height());
  cancel->MoveTo(w - kCornerMargin - cancel->Width(), h - kCornerMargin - cancel->Height());
}

// Hyphens, commas, full stops and spaces are not among the refused characters, so "Al-2" passes
// while "-Al" fails on its first character. A digit may come first. The cast matters because
// isalnum is undefined for negative char values other than EOF.
const char* CharacterCreation::NameRefusal(const char* name) {
  if (!name || std::strlen(name) < 2) return "Character Name has to have 2 or more Letters.";
  const bool refusedCharacter = std::strpbrk(name, kRefusedCharacters) != nullptr;
  if (refusedCharacter || !std::isalnum(static_cast<unsigned char>(name[0]))) return "Invalid Character Name.";
  return nullptr;
}

// Tests only the name's length, so "_a" can bring up CONNECT and is then refused with a message in
// Connect. Unspent attribute points do not hold the button back.
void CharacterCreation::UpdateConnect() {
  const bool complete =
      std::strlen(gCreationState.name.data()) >= 2 && gCreationState.figure >= 0 && gCreationState.profession >= 0;
  connect->hidden = complete ? 0 : 1;
}

// Moves one point between the pool and a bonus, so pointsLeft plus the four bonuses stays
// constant. A step that would overdraw the pool, pass kAttributeCeiling or take the bonus below
// zero is ignored.
void CharacterCreation::ChangeAttribute(int32_t attribute, int32_t step) {
  int32_t& bonus = gCreationState.bonus[static_cast<size_t>(attribute)];
  if (step > 0 && gCreationState.pointsLeft > 0 && kAttributeBase + bonus + 1 <= kAttributeCeiling) {
    ++bonus;
    --gCreationState.pointsLeft;
  } else if (step < 0 && bonus > 0) {
    --bonus;
    ++gCreationState.pointsLeft;
  }
}

void CharacterCreation::OnCommand(const GuiEvent& event) {
  const int32_t id = event.id;
  if (id == kNameBoxId) {
    if (event.text) std::snprintf(gCreationState.name.data(), gCreationState.name.size(), "%s", event.text);
    UpdateConnect();
  } else if (id == ClassButtonGump::kId) {
    // The figure buttons share one id, so the choice comes from the index of the button that sent
    // the event.
    const auto* button = static_cast<const ClassButtonGump*>(event.source);
    if (button) gCreationState.figure = button->index;
    UpdateConnect();
  } else if (id >= kFirstProfessionId && id < kFirstProfessionId + kProfessionCount) {
    gCreationState.profession = id - kFirstProfessionId;
    UpdateConnect();
  } else if (id >= kFirstPlusId && id < kFirstPlusId + 2 * kAttributeCount) {
    // Id 283 has offset 5: 5 / 2 gives attribute 2, and the odd remainder means one point off.
    ChangeAttribute((id - kFirstPlusId) / 2, (id - kFirstPlusId) % 2 == 0 ? 1 : -1);
  } else if (id == kConnectId) {
    Connect();
  } else if (id == kCancelId) {
    Cancel();
  }
}

void CharacterCreation::Connect() {
  if (const char* refusal = NameRefusal(gCreationState.name.data())) {
    ShowMessage(refusal);
    return;
  }
  if (gCreationState.figure < 0 || gCreationState.profession < 0) return;
  // Starts from a fresh record so that nothing of an earlier character survives in it.
  gNewCharacter = NewCharacter{};
  std::snprintf(gNewCharacter.name.data(), gNewCharacter.name.size(), "%s", gCreationState.name.data());
  gNewCharacter.profession = gCreationState.profession;
  gNewCharacter.figure = gCreationState.figure;
  for (int32_t i = 0; i < kAttributeCount; ++i) {
    gNewCharacter.attributes[static_cast<size_t>(i)] = gCreationState.Attribute(i);
  }
  // Copied first because the form may be gone after CloseGump; nothing below may touch a member.
  const int32_t newSlot = slot;
  CloseGump();
  new LaunchGump(newSlot, true);
}

void CharacterCreation::Cancel() {
  SendCancelCreation();
  CloseGump();
}

void CharacterCreation::OnClose() {
  if (gCharacterCreation == this) gCharacterCreation = nullptr;
}

void CharacterCreation::DrawLabels(int32_t c) const {
  const int32_t labelX = layout ? c - 100 : c - 190;
  DrawText(kAlignCentre, c - 1, 131, kTitleColour, "MORVANE CHARACTER CREATION");
  DrawText(kAlignRight, labelX, 164, kLabelColour, "Name:");
  DrawText(kAlignRight, labelX, 188, kLabelColour, "Race:");
  DrawText(kAlignRight, c - 100, 244, kLabelColour, "Profession:");
  DrawText(kAlignCentre, c, 300, kTitleColour, "SELECT YOUR CHARACTER'S ATTRIBUTES");
  DrawText(kAlignRight, c, 332, kTitleColour, "Attribute Points:");
  const int32_t profession = gCreationState.profession;
  // The range check keeps an unset choice from indexing the name table.
  DrawText(kAlignLeft, c - 96, 244, kProfessionColour,
           profession >= 0 && profession < kProfessionCount ? kProfessionNames[static_cast<size_t>(profession)]
                                                            : "@FD--None Selected--");
  const int32_t under = gCreationState.figureUnderPointer;
  if (under >= 0 && under < kFigureCount) {
    DrawText(kAlignCentre, c, 232, kFigureNameColour, kCreationFigures[static_cast<size_t>(under)].name);
  }
}

// The 350 here belongs with kAttributeTop: each text row sits 5 below its buttons' top. The value
// at c + 72 falls between minus at c + 45 and plus at c + 85.
void CharacterCreation::DrawAttributes(int32_t c) const {
  FontHandle points = WindowFont(kLabelColour);
  DrawAligned(points, kAlignLeft, c + 72, 332, "%d", static_cast<int>(gCreationState.pointsLeft));
  for (int32_t i = 0; i < kAttributeCount; ++i) {
    const int32_t y = 350 + kAttributeSpacing * i;
    DrawText(kAlignRight, c, y, kAttributeColour, kAttributeLabels[i]);
    FontHandle value = WindowFont(kAttributeColour);
    DrawAligned(value, kAlignLeft, c + 72, y, "%d", static_cast<int>(gCreationState.Attribute(i)));
  }
}

void CharacterCreation::Draw(int32_t, int32_t) {
  rect = GumpRect{0, 0, gFrameWidth - 1, gFrameHeight - 1};
  // Must come before DrawLabels, which reads the layout flag to place its labels beside the name
  // box.
  if ((gFrameWidth == kSmallWidth ? 1 : 0) != layout) LayOut();
  if (const uint8_t* frame = gShapeManager ? gShapeManager->ImageFrame(kBackgroundShape) : nullptr) {
    DrawShape(frame, (gFrameWidth - FrameWidth(frame)) / 2 + FrameHotX(frame), FrameHotY(frame));
  }
  FrameRect(kFrameColour, 128, 116, gFrameWidth - 129, 292);
  const int32_t c = gFrameWidth / 2;
  DrawLabels(c);
  DrawAttributes(c);
  SetClip(-1, -1, -1, -1);
  ResetShapeClip();
}
