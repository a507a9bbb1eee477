#pragma once
// The small window "What do you wish to say?" in which the player types one chat line and picks
// its channel. It lives from the T key to the end of the line (Enter or Escape); at most one
// exists (Current()). Page Up and Page Down bring back lines from the in-game screen's history.
#include <array>
#include <cstdint>

#include "gui/base_gump.h"
#include "net/chat_channels.h"

class ChatHistory;
class EditBoxGump;
class ShapeButton;

class ChatBoxGump : public BaseGump {
public:
  static constexpr int32_t kId = 0;
  static constexpr int32_t kEditId = 0;
  static constexpr int32_t kMaxLineLength = 80;
  static constexpr int32_t kLeft = 0;
  static constexpr int32_t kTop = 294;
  // The access level that opens the game-master channel.
  static constexpr int32_t kGameMasterLevel = 14;

  // The player's standing decides which channels are offered.
  ChatBoxGump(BaseGump* parent, ChatHistory& history, bool hasGuild, bool gameMaster);

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void SetFocus() override;
  void Draw(int32_t x, int32_t y) override;

  virtual void CycleChannel();  // Tab
  virtual void HistoryNewer();  // Page Down
  virtual void HistoryOlder();  // Page Up

  void SelectChannel(int32_t channel);

  static ChatBoxGump* Current() { return current; }
  EditBoxGump* Edit() const { return edit; }
  int32_t HistoryIndex() const { return historyIndex; }

private:
  // The two looks of one channel's button: the normal one and the selected one.
  struct ChannelPair {
    ShapeButton* normal = nullptr;
    ShapeButton* selected = nullptr;
  };

  void AddChannel(int32_t channel, int32_t x);
  // The channel a button id belongs to, or 0.
  static int32_t ChannelOfButton(int32_t id);
  // Enter or Escape ended the line: throttle, send, remember, close.
  void FinishLine();
  // Brings history entry index into the edit box when it holds a line; false when it is empty.
  bool Recall(int32_t index);
  // The entry one step (+1 older, -1 newer) from the current one, passing over empty entries.
  int32_t NextFilledEntry(int32_t step) const;
  int32_t CurrentChannel() const;

  int32_t background = -1;
  int32_t width = 0;
  int32_t historyIndex = 0;
  bool hasGuild = false;
  bool gameMaster = false;
  ChatHistory& history;
  EditBoxGump* edit = nullptr;
  std::array<ChannelPair, 5> pairs{};

  static ChatBoxGump* current;
};
