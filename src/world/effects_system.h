#pragma once
// The component "Effects System": short lightning bolts between two tiles, drawn as jagged lines
// over the world view after the GUI.
#include <array>
#include <cstdint>
#include <memory>

struct EffectRecord {
  int32_t kind = 0;  // 1 lightning
  int32_t startX = 0, startY = 0;
  int32_t lifetime = 0;  // steps of 0.2 s
  int32_t endX = 0, endY = 0;
};

class EffectsSystem {
public:
  static constexpr int32_t kSlotCount = 256;
  static constexpr int32_t kLightning = 1;
  static constexpr float kStepSeconds = 0.2f;

  EffectsSystem();
  virtual ~EffectsSystem();
  EffectsSystem(const EffectsSystem&) = delete;
  EffectsSystem& operator=(const EffectsSystem&) = delete;

  // Only kind 1 does anything; positions are world tiles, stored relative to the player's tile.
  void AddLightning(int32_t kind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t playerX, int32_t playerY);
  // Every 0.2 s every record loses one step; records at 0 go.
  void EffectsStep(float delta);
  // Bolts clipped to the world view, in the primitives' frame.
  void DrawEffects();

  const EffectRecord* Slot(int32_t slot) const { return slots_[static_cast<size_t>(slot)].get(); }

private:
  void DrawBolt(const EffectRecord& bolt);

  float stepTimer_ = 0.0f;
  int32_t spare_ = 0;
  std::array<std::unique_ptr<EffectRecord>, kSlotCount> slots_;
};
