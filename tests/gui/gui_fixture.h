#pragma once
// A small world for GUI tests: the headless platform, a 640 x 480 frame in memory, a shape table
// of hand-made shapes (a block font, pointer images, box and button images), the dispatcher, the
// mouse device, the protected store and a recording host whose modal frames run scripted steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "gui/base_gump.h"
#include "gui/dialog_answer_listener.h"
#include "gui/gui_host.h"
#include "platform/headless_platform.h"
#include "render/shape_manager.h"
#include "shell/system_services.h"

// Hand-made shapes: every image is a solid block of one colour.
namespace fixture {
constexpr int kFontShape = 1;
constexpr int kFontHeight = 8;  // height of every glyph, so the line height too
constexpr int kGlyphWidth = 5;  // every printable character but these two
constexpr int kSpaceWidth = 3;
constexpr int kWideWidth = 7;  // 'M'
constexpr int kLookPointerShape = 40;
constexpr uint8_t kLookPointerColour = 200;
constexpr int kPointerSide = 2;  // pointer images 3..25 are 2 x 2 in the colour of their number
// The box frame images.
constexpr uint8_t kBodyColour = 60, kRightColour = 61, kBottomColour = 62, kCornerColour = 63;
// The vertical bar's images.
constexpr uint8_t kBarTopColour = 70, kBarBottomColour = 71, kThumbColour = 76;
constexpr int kBarWidth = 12, kBarBottomHeight = 20, kArrowSide = 12, kThumbWidth = 10, kThumbHeight = 14;
// The amount box.
constexpr int kRangeBoxWidth = 220, kRangeBoxHeight = 70;
constexpr uint8_t kRangeBoxColour = 80;
constexpr int kButtonImageSide = 12;
}  // namespace fixture

// Frame bytes of a W x H block of one colour with the given hot spot.
std::vector<uint8_t> SolidFrame(int width, int height, uint8_t colour, int hotX = 0, int hotY = 0);
// The same, or a wholly transparent frame of that size when opaque is false.
std::vector<uint8_t> BlockFrame(int width, int height, uint8_t colour, int hotX, int hotY, bool opaque);

class RecordingHost : public GuiHost, public DialogAnswerListener {
public:
  void RunModalFrame() override;
  void SetDialogOpen(bool open) override { dialogOpen = open; }
  void SetGameKeys(bool enabled) override { gameKeys = enabled; }
  void OnMessageBoxAnswer(uint8_t value) override { messageBoxAnswers.push_back(value); }
  void OnAmountAnswer(int32_t amount) override { amountAnswers.push_back(amount); }
  BaseGump* InGameScreen() override { return inGameScreen; }
  bool IsDraggingItem() override { return draggingItem; }
  bool ViewTileHasObject(int32_t column, int32_t row) override;

  // Steps run one per modal frame, in order; a modal loop that outlives them fails the test.
  std::deque<std::function<void()>> steps;
  int modalFrames = 0;

  bool dialogOpen = false;
  bool gameKeys = true;
  std::vector<int> messageBoxAnswers;
  std::vector<int32_t> amountAnswers;
  BaseGump* inGameScreen = nullptr;
  bool draggingItem = false;
  std::vector<std::pair<int32_t, int32_t>> objectTiles;
};

// A gump that records what reaches it.
class ProbeGump : public BaseGump {
public:
  ProbeGump(BaseGump* parent, int32_t id, uint32_t mask, GumpRect area);
  ~ProbeGump() override;

  void OnTick(const GuiEvent& event) override { Record('T', event); }
  void OnLeftButton(const GuiEvent& event) override { Record('L', event); }
  void OnRightButton(const GuiEvent& event) override { Record('R', event); }
  void OnMouseMove(const GuiEvent& event) override { Record('M', event); }
  void OnKey(const GuiEvent& event) override;
  void OnCommand(const GuiEvent& event) override { Record('C', event); }
  void OnBroadcast(const GuiEvent& event) override { Record('B', event); }
  void OnClose() override;
  void OnMouseLeave() override { log.push_back('X'); }
  void OnActivate() override { log.push_back('A'); }
  void Draw(int32_t x, int32_t y) override;

  std::string log;
  std::vector<GuiEvent> events;
  std::vector<uint8_t> typedChars;  // the dispatcher's typed character seen by each key
  std::function<void()> onDraw;
  std::function<void(const GuiEvent&)> onEvent;
  int32_t drawnX = -1000, drawnY = -1000;
  int drawCount = 0;
  bool* destroyedFlag = nullptr;
  uint8_t colour = 0;  // a nonzero colour fills the rect when drawn

private:
  void Record(char what, const GuiEvent& event);
};

class GuiTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Input through the dispatcher, as the window procedure hands it over.
  void Move(int x, int y);
  void Press(int x, int y, bool right = false, bool doubleClick = false);
  void Release(int x, int y, bool right = false);
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  // A key down with the character the platform translated from it (0 for none).
  void Key(uint32_t vk, uint8_t typed = 0);
  // One pass of the main loop's GUI work with the given frame time.
  void Pass(float delta = 0.0f);
  // Clears the frame to 0 and draws all gumps.
  void DrawFrame();
  int Pixel(int x, int y) const;
  // Pixels of colour inside the rectangle (inclusive).
  int CountColour(uint8_t colour, int left, int top, int right, int bottom) const;
  bool Traced(std::string_view text) const;

  HeadlessPlatform platform;
  RecordingHost host;
  std::vector<uint8_t> frame;
  std::array<uint8_t, 256> keyDown{};
  std::unique_ptr<SystemTimer> timer;
  std::string savedFolder;
};
