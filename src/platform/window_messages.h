#pragma once
// Window messages with the meaning (and numbers) of the classic Windows messages the client's
// window procedure is written against. The backends translate their own events into these.
#include <cstdint>

enum WindowMessageKind : uint32_t {
  kMsgNone = 0x0000,
  kMsgDestroy = 0x0002,
  kMsgSize = 0x0005,
  kMsgActivate = 0x0006,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgChar = 0x0102,
  kMsgSysKeyDown = 0x0104,
  kMsgSysKeyUp = 0x0105,
  kMsgMouseMove = 0x0200,
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgLButtonDblClk = 0x0203,
  kMsgRButtonDown = 0x0204,
  kMsgRButtonUp = 0x0205,
  kMsgRButtonDblClk = 0x0206,
};

// size message: wParam
constexpr uint32_t kSizeRestored = 0;
constexpr uint32_t kSizeMinimized = 1;
constexpr uint32_t kSizeMaximized = 2;
constexpr uint32_t kSizeMaxHide = 4;

// activate message: low 16 bits of wParam
constexpr uint32_t kActivateInactive = 0;
constexpr uint32_t kActivateActive = 1;

// key messages: lParam bit 29 is the context bit (Alt held)
constexpr uint32_t kKeyContextAlt = 1u << 29;

// mouse messages: wParam key-state bits; lParam = x | (y << 16)
constexpr uint32_t kMouseLeftHeld = 0x0001;
constexpr uint32_t kMouseRightHeld = 0x0002;
constexpr uint32_t kMouseShiftHeld = 0x0004;
constexpr uint32_t kMouseCtrlHeld = 0x0008;

struct WindowMessage {
  uint32_t kind = kMsgNone;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};

inline int64_t MousePosition(int x, int y) {
  return static_cast<int64_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
inline int MouseX(int64_t lParam) {
  return static_cast<int16_t>(lParam & 0xFFFF);
}
inline int MouseY(int64_t lParam) {
  return static_cast<int16_t>((lParam >> 16) & 0xFFFF);
}
