/*
 * Builds the world the GUI tests run in and gives them the means to drive and inspect it. SetUp
 * points the program's globals at the fixture's own platform, frame, timer and host, and fills a
 * new shape manager with blocks of plain colour. A test then sends input to the dispatcher, calls
 * Pass to have it processed, and checks what a ProbeGump or the RecordingHost noted. For drawing
 * it calls DrawFrame and reads colours back from the frame in memory. TearDown deletes the
 * managers and clears the globals, so the next test starts afresh.
 */
#include "gui_fixture.h"

#include <algorithm>
#include <cstring>

#include "files/settings.h"
#include "files/shape_frame.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/mouse_device.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "gui/components.h"
#include "render/components.h"
#include "shell/components.h"
#include "gui/mouse_event.h"
#include "shell/secure_data_manager.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Codes outside 32..126 keep an empty vector, so the glyph set holds no frame bytes for them.
std::vector<uint8_t> FontShape() {
  std::array<std::vector<uint8_t>, kShapeGlyphCount> glyphs;
  for (int code = 32; code <= 126; ++code) {
    const int width = code == ' ' ? fixture::kSpaceWidth : code == 'M' ? fixture::kWideWidth : fixture::kGlyphWidth;
    // The space is a blank frame of its own width, as real fonts have it.
    glyphs[static_cast<size_t>(code)] = BlockFrame(width, fixture::kFontHeight, 1, 0, 0, code != ' ');
  }
  return EncodeGlyphSet(glyphs);
}

void Put(int number, const char* name, const std::vector<uint8_t>& bytes) {
  // A failed assertion returns from Put alone. LoadShapes goes on with the next shape, but the
  // fatal failure keeps GoogleTest from running the test body.
  ASSERT_TRUE(gShapeManager->PutShape(number, name, bytes.data(), bytes.size())) << name;
}

void PutSolid(int number, const char* name, int width, int height, uint8_t colour) {
  Put(number, name, SolidFrame(width, height, colour));
}

void LoadShapes() {
  using namespace fixture;
  Put(kFontShape, "Font-yellow", FontShape());
  for (int n = 3; n <= 25; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Pointer%d", n);
    PutSolid(n, name, kPointerSide, kPointerSide, static_cast<uint8_t>(n));
  }
  PutSolid(kLookPointerShape, "LookPointer", kPointerSide, kPointerSide, kLookPointerColour);
  PutSolid(50, "msgbox_ul", 400, 300, kBodyColour);
  PutSolid(51, "msgbox_r", 8, 300, kRightColour);
  PutSolid(52, "msgbox_b", 400, 8, kBottomColour);
  PutSolid(53, "msgbox_br", 8, 8, kCornerColour);
  // At 300 rows this image is taller than the 200-row bars in the scroll bar tests, which lets
  // them see it being cut off.
  PutSolid(60, "scrollbar_top", kBarWidth, 300, kBarTopColour);
  PutSolid(61, "scrollbar_bottom", kBarWidth, kBarBottomHeight, kBarBottomColour);
  PutSolid(62, "exp_sb_up_up", kArrowSide, kArrowSide, 72);
  PutSolid(63, "exp_sb_up_down", kArrowSide, kArrowSide, 73);
  PutSolid(64, "exp_sb_down_up", kArrowSide, kArrowSide, 74);
  PutSolid(65, "exp_sb_down_down", kArrowSide, kArrowSide, 75);
  PutSolid(66, "exp_thumb", kThumbWidth, kThumbHeight, kThumbColour);
  PutSolid(70, "RangeBox", kRangeBoxWidth, kRangeBoxHeight, kRangeBoxColour);
  const char* buttons[] = {"sub_up",   "sub_down", "add_up",   "add_down",   "all_up",
                           "all_down", "ok2_up",   "ok2_down", "cancel2_up", "cancel2_down"};
  // The order of the names fixes the numbers: 71 to 80, in colours 81 to 90. For example, "ok2_up"
  // is the seventh, so it becomes shape 77 in colour 87.
  int number = 71;
  for (const char* name : buttons) {
    PutSolid(number, name, kButtonImageSide, kButtonImageSide, static_cast<uint8_t>(number + 10));
    ++number;
  }
}

}  // namespace

std::vector<uint8_t> SolidFrame(int width, int height, uint8_t colour, int hotX, int hotY) {
  return BlockFrame(width, height, colour, hotX, hotY, true);
}

std::vector<uint8_t> BlockFrame(int width, int height, uint8_t colour, int hotX, int hotY, bool opaque) {
  // When opaque is false, colour is ignored and every pixel is kShapeClear.
  const std::vector<int16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                    opaque ? int16_t{colour} : kShapeClear);
  return EncodeShapeFrame(width, height, hotX, hotY, pixels.data());
}

// ---- RecordingHost

void RecordingHost::RunModalFrame() {
  ++modalFrames;
  if (steps.empty()) {
    ADD_FAILURE() << "a modal loop ran past its scripted steps";
    // ADD_FAILURE does not stop the test, so the active gump is closed to let the modal loop end
    // instead of spinning.
    if (BaseGump* active = gGuiEventDispatcher->ActiveGump()) active->CloseGump();
    return;
  }
  // The step leaves the queue before it runs. A step that opens a nested modal loop therefore
  // hands that loop the next step, not itself again.
  auto step = std::move(steps.front());
  steps.pop_front();
  step();
}

bool RecordingHost::ViewTileHasObject(int32_t column, int32_t row) {
  for (const auto& tile : objectTiles) {
    if (tile.first == column && tile.second == row) return true;
  }
  return false;
}

// ---- ProbeGump

ProbeGump::ProbeGump(BaseGump* parentGump, int32_t gumpId, uint32_t mask, GumpRect area)
    : BaseGump(parentGump, gumpId, mask) {
  rect = area;
}

ProbeGump::~ProbeGump() {
  // The flag belongs to the test and must outlive the gump.
  if (destroyedFlag) *destroyedFlag = true;
}

// The callback comes last, so it finds its own event already logged. Close, leave and activate add
// a letter to log but no entry to events, so positions in the two need not match.
void ProbeGump::Record(char what, const GuiEvent& event) {
  log.push_back(what);
  events.push_back(event);
  if (onEvent) onEvent(event);
}

void ProbeGump::OnKey(const GuiEvent& event) {
  typedChars.push_back(gGuiEventDispatcher->TypedChar());
  Record('K', event);
}

void ProbeGump::OnClose() {
  log.push_back('Z');
}

void ProbeGump::Draw(int32_t x, int32_t y) {
  drawnX = x;
  drawnY = y;
  ++drawCount;
  // Width() is right minus left, 99 for a rect of 100..199, so x + Width() is the rect's last
  // column.
  if (colour) FillRect(colour, x, y, x + Width(), y + Height());
  if (onDraw) onDraw();
}

// ---- GuiTest

void GuiTest::SetUp() {
  gPlatform = &platform;
  frame.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  // Set again for each test, because a test may change it, as the panel test does with 800 x 600.
  SetFrameSize(kWidth, kHeight);
  // The renderer gets a raw pointer into frame, so the vector must not be resized while a test
  // runs.
  SetFrameBuffer(frame.data(), kWidth);
  gClip = WholeFrame();
  timer = std::make_unique<SystemTimer>();
  gSystemTimer = timer.get();
  gSecureDataManager = new SecureDataManager();
  gShapeManager = new ShapeManager(ShapeManager::Empty{});
  LoadShapes();
  ResetShapeClip();
  // Fresh settings keep a change such as ctrlIdentify from leaking into the next test.
  gSettings = SettingsRecord{};
  gMouseDevice = new MouseDevice();
  gGuiEventDispatcher = new GuiEventDispatcher();
  gGuiEventDispatcher->SetKeyDownTable(keyDown.data());
  gGuiHost = &host;
}

// The dispatcher goes first, while the mouse device, shapes, host and platform it was set up with
// still exist.
void GuiTest::TearDown() {
  delete gGuiEventDispatcher;
  gGuiEventDispatcher = nullptr;
  delete gMouseDevice;
  gMouseDevice = nullptr;
  delete gShapeManager;
  gShapeManager = nullptr;
  delete gSecureDataManager;
  gSecureDataManager = nullptr;
  gGuiHost = nullptr;
  gSystemTimer = nullptr;
  SetFrameBuffer(nullptr, 0);
  gPlatform = nullptr;
}

void GuiTest::Move(int x, int y) {
  MouseEvent event;
  event.kind = kMouseEventMove;
  event.x = static_cast<int16_t>(x);
  event.y = static_cast<int16_t>(y);
  // Only Move updates the mouse device. Press and Release send their coordinates in the event
  // alone.
  gMouseDevice->SetPosition(x, y);
  gGuiEventDispatcher->MouseInput(event);
}

void GuiTest::Press(int x, int y, bool right, bool doubleClick) {
  MouseEvent event;
  event.kind = right ? kMouseEventRightButton : kMouseEventLeftButton;
  event.x = static_cast<int16_t>(x);
  event.y = static_cast<int16_t>(y);
  event.pressed = 1;
  event.doubleClick = doubleClick ? 1 : 0;
  gGuiEventDispatcher->MouseInput(event);
}

void GuiTest::Release(int x, int y, bool right) {
  MouseEvent event;
  event.kind = right ? kMouseEventRightButton : kMouseEventLeftButton;
  event.x = static_cast<int16_t>(x);
  event.y = static_cast<int16_t>(y);
  gGuiEventDispatcher->MouseInput(event);
}

void GuiTest::Key(uint32_t vk, uint8_t typed) {
  gGuiEventDispatcher->PostKey(vk);
  if (typed) gGuiEventDispatcher->SetTypedChar(typed);
}

void GuiTest::Pass(float delta) {
  // Time advances before the events are processed, so handlers see the new delta and total.
  timer->delta = delta;
  timer->total += delta;
  gGuiEventDispatcher->ProcessEvents();
}

void GuiTest::DrawFrame() {
  std::fill(frame.begin(), frame.end(), 0);
  gClip = WholeFrame();
  ResetShapeClip();
  gGuiEventDispatcher->DrawAll();
}

int GuiTest::Pixel(int x, int y) const {
  // No uint8_t colour equals -1, so CountColour may be given a rectangle that reaches past the
  // frame.
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return -1;
  return frame[static_cast<size_t>(y) * kWidth + x];
}

int GuiTest::CountColour(uint8_t colour, int left, int top, int right, int bottom) const {
  int found = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) found += Pixel(x, y) == colour ? 1 : 0;
  }
  return found;
}

bool GuiTest::Traced(std::string_view text) const {
  for (const std::string& line : platform.traces) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}
