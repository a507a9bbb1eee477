#include "shell/secure_data_manager.h"

#include <cstring>

#include "shell/system_services.h"

namespace {

constexpr uint32_t kCheckMultiplier = 0x2545F491u;  // odd, so the check copy is a bijection of the value
constexpr uint32_t kHandleSalt = 0x6A09E667u;

uint32_t RotateLeft(uint32_t value, unsigned bits) {
  bits &= 31u;
  return bits == 0 ? value : (value << bits) | (value >> (32u - bits));
}

uint32_t RotateRight(uint32_t value, unsigned bits) {
  return RotateLeft(value, 32u - (bits & 31u));
}

// FNV-1a: the check word of a text slot.
uint32_t TextHash(const char* text, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) {
    hash ^= static_cast<uint8_t>(text[i]);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

// The stored word is the value turned by a fixed amount and XORed with the key: for one value,
// every key gives a different word, so rewriting a value always changes what memory holds.
uint32_t SecureDataManager::Mask(uint32_t value, uint32_t key) {
  return RotateLeft(value, 7) ^ key;
}

uint32_t SecureDataManager::Unmask(uint32_t word, uint32_t key) {
  return RotateRight(word ^ key, 7);
}

// The second copy mixes the value another way and ties it to its slot, so copying one slot's words
// into another or patching a single word is seen.
uint32_t SecureDataManager::CheckMask(uint32_t value, uint32_t key, int handle) {
  return (value * kCheckMultiplier) ^ RotateLeft(key, 13) ^ (static_cast<uint32_t>(handle) * kHandleSalt);
}

void SecureDataManager::MaskText(uint8_t* bytes, size_t length, uint32_t key) {
  uint32_t stream = key;
  for (size_t i = 0; i < length; ++i) {
    // xorshift32: never reaches 0 from a key that is not 0.
    stream ^= stream << 13;
    stream ^= stream >> 17;
    stream ^= stream << 5;
    bytes[i] = static_cast<uint8_t>(bytes[i] ^ stream);
  }
}

uint32_t SecureDataManager::FreshKey(uint32_t previous) {
  uint32_t key = 0;
  while (key == 0 || key == previous) key = (Random(65536) << 16) | Random(65536);
  return key;
}

void SecureDataManager::ClearSlot(Slot& slot, uint32_t& check) {
  slot.kind = kFree;
  slot.masked = 0;
  slot.text.reset();
  slot.textLength = 0;
  slot.key = 0;
  check = 0;
}

SecureDataManager::Slot* SecureDataManager::UsableSlot(int handle, bool wantInteger) {
  if (!ValidHandle(handle)) {
    Trace("SecureDataManager - Invalid SD Handle (%d)", handle);
    return nullptr;
  }
  Slot& slot = slots_[static_cast<size_t>(handle - 1)];
  if (slot.key == 0) {
    Trace("SecureDataManager - ZERO Key (%d)", handle);
    return nullptr;
  }
  if (wantInteger && slot.kind != kInteger) {
    Trace("SecureDataManager - Writing INT to String (%d)", handle);
    return nullptr;
  }
  return &slot;
}

int SecureDataManager::Allocate() {
  for (int handle = 1; handle <= kSlotCount; ++handle) {
    Slot& slot = slots_[static_cast<size_t>(handle - 1)];
    if (slot.key != 0 || slot.kind != kFree) continue;
    slot.kind = kInteger;
    slot.key = FreshKey(0);
    // A new slot reads 0 until its first write, and passes the integrity test.
    slot.masked = Mask(0, slot.key);
    checks_[static_cast<size_t>(handle - 1)] = CheckMask(0, slot.key, handle);
    return handle;
  }
  return 0;
}

void SecureDataManager::Release(int handle) {
  if (!ValidHandle(handle)) {
    Trace("SecureDataManager - Invalid SD Handle (%d)", handle);
    return;
  }
  ClearSlot(slots_[static_cast<size_t>(handle - 1)], checks_[static_cast<size_t>(handle - 1)]);
}

void SecureDataManager::SetInt(int handle, int32_t value) {
  Slot* slot = UsableSlot(handle, true);
  if (slot == nullptr) return;
  const uint32_t plain = static_cast<uint32_t>(value);
  slot->key = FreshKey(slot->key);
  slot->masked = Mask(plain, slot->key);
  checks_[static_cast<size_t>(handle - 1)] = CheckMask(plain, slot->key, handle);
}

int32_t SecureDataManager::GetInt(int handle) {
  const Slot* slot = UsableSlot(handle, true);
  if (slot == nullptr) return 0;
  return static_cast<int32_t>(Unmask(slot->masked, slot->key));
}

void SecureDataManager::SetText(int handle, std::string_view text) {
  Slot* slot = UsableSlot(handle, false);
  if (slot == nullptr) return;
  auto bytes = std::make_unique<uint8_t[]>(text.size() + 1);
  std::memcpy(bytes.get(), text.data(), text.size());
  bytes[text.size()] = 0;
  slot->kind = kText;
  slot->key = FreshKey(slot->key);
  MaskText(bytes.get(), text.size() + 1, slot->key);
  slot->text = std::move(bytes);
  slot->textLength = text.size();
  slot->masked = 0;
  checks_[static_cast<size_t>(handle - 1)] = TextHash(text.data(), text.size()) ^ slot->key;
}

size_t SecureDataManager::GetText(int handle, char* out, size_t size) {
  if (out == nullptr || size == 0) return 0;
  out[0] = '\0';
  const Slot* slot = UsableSlot(handle, false);
  if (slot == nullptr || slot->kind != kText || !slot->text) return 0;
  const size_t length = slot->textLength < size - 1 ? slot->textLength : size - 1;
  // Unmask the whole text in a scratch copy: the stream depends on every byte position before.
  auto plain = std::make_unique<uint8_t[]>(slot->textLength + 1);
  std::memcpy(plain.get(), slot->text.get(), slot->textLength + 1);
  MaskText(plain.get(), slot->textLength + 1, slot->key);
  std::memcpy(out, plain.get(), length);
  out[length] = '\0';
  std::memset(plain.get(), 0, slot->textLength + 1);
  return length;
}

bool SecureDataManager::CheckIntegrity(int handle) {
  const Slot* slot = UsableSlot(handle, false);
  if (slot == nullptr) return false;
  const uint32_t check = checks_[static_cast<size_t>(handle - 1)];
  if (slot->kind == kText) {
    if (!slot->text) return false;
    auto plain = std::make_unique<uint8_t[]>(slot->textLength + 1);
    std::memcpy(plain.get(), slot->text.get(), slot->textLength + 1);
    MaskText(plain.get(), slot->textLength + 1, slot->key);
    const bool intact = (TextHash(reinterpret_cast<const char*>(plain.get()), slot->textLength) ^ slot->key) == check;
    std::memset(plain.get(), 0, slot->textLength + 1);
    return intact;
  }
  return CheckMask(Unmask(slot->masked, slot->key), slot->key, handle) == check;
}

void SecureDataManager::ReleaseAll() {
  for (size_t i = 0; i < slots_.size(); ++i) ClearSlot(slots_[i], checks_[i]);
}

uint32_t SecureDataManager::StoredWord(int handle) const {
  return ValidHandle(handle) ? slots_[static_cast<size_t>(handle - 1)].masked : 0;
}

uint32_t SecureDataManager::StoredCheckWord(int handle) const {
  return ValidHandle(handle) ? checks_[static_cast<size_t>(handle - 1)] : 0;
}
