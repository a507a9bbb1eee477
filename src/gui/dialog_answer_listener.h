#pragma once
// Who hears a dialog box's answer for the server: the screen or handler that opened the box. It
// sends the answer on (the message-box answer or the amount answer command), so the GUI itself
// never speaks to the server.
#include <cstdint>

class DialogAnswerListener {
public:
  virtual ~DialogAnswerListener() = default;

  // A message box opened with reply set was answered (1 for "Ok" / "Yes", 0 for "No").
  virtual void OnMessageBoxAnswer(uint8_t value) = 0;
  // The slider amount panel was confirmed with this amount.
  virtual void OnAmountAnswer(int32_t amount) = 0;
};
