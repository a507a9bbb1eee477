#pragma once
// A store of 255 numbered slots for the integers that matter to play (position, amounts, prices).
// Values never sit in memory as themselves: each is kept masked under a key that changes on every
// write, together with a second copy masked differently, so searching the process memory for a
// value finds nothing and changing one stored word breaks the agreement of the two copies.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class SecureDataManager {
public:
  static constexpr int kSlotCount = 255;

  enum SlotKind : int32_t { kFree = 0, kInteger = 1, kText = 2 };

  SecureDataManager() = default;
  SecureDataManager(const SecureDataManager&) = delete;
  SecureDataManager& operator=(const SecureDataManager&) = delete;

  // The lowest free slot's handle (1..255) with a fresh key; 0 when every slot is taken.
  int Allocate();
  void Release(int handle);
  void SetInt(int handle, int32_t value);
  // The value last written; 0 (after a trace line) when the handle or slot is not usable.
  int32_t GetInt(int handle);
  // Turns a slot into a text slot holding a masked copy of text.
  void SetText(int handle, std::string_view text);
  // Copies the text of a text slot into out (always terminated, cut to size); the length copied.
  size_t GetText(int handle, char* out, size_t size);
  // Whether a slot's two masked copies still agree (false for an unusable handle or slot).
  bool CheckIntegrity(int handle);
  // Frees every slot's text and zeroes all slots.
  void ReleaseAll();

  // The stored words of a slot, for tests that check nothing readable is kept.
  uint32_t StoredWord(int handle) const;
  uint32_t StoredCheckWord(int handle) const;

private:
  // Tests reach the stored words to play the part of a memory editor.
  friend struct SecureDataManagerTamper;

  struct Slot {
    int32_t kind = kFree;
    uint32_t masked = 0;
    std::unique_ptr<uint8_t[]> text;  // masked bytes of a text slot, terminator included
    size_t textLength = 0;
    uint32_t key = 0;
  };

  // The slot behind a handle that is in use, or null after the matching trace line.
  Slot* UsableSlot(int handle, bool wantInteger);
  static bool ValidHandle(int handle) { return handle >= 1 && handle <= kSlotCount; }
  uint32_t FreshKey(uint32_t previous);
  static uint32_t Mask(uint32_t value, uint32_t key);
  static uint32_t Unmask(uint32_t word, uint32_t key);
  static uint32_t CheckMask(uint32_t value, uint32_t key, int handle);
  static void MaskText(uint8_t* bytes, size_t length, uint32_t key);
  static void ClearSlot(Slot& slot, uint32_t& check);

  std::array<Slot, kSlotCount> slots_{};
  std::array<uint32_t, kSlotCount> checks_{};
};
