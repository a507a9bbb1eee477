#pragma once
// The component "Animation System": the 1024 frame-animation definitions of the Anims file and the
// instances that objects, dragged objects and window items show, stepped ten times a second.
// Definitions of types 4 to 6 animate tiles in place (their instances are made at load and live
// until uninstall), so every place that shows those tiles shows the change.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

enum AnimationKind : int32_t {
  kAnimationLoop = 1,
  kAnimationPingPong = 2,
  kAnimationRandomFrame = 3,
  kAnimationMaskedCopy = 4,
  kAnimationScroll = 5,
  kAnimationSparkle = 6,
};

struct AnimationDefinition {
  static constexpr int kMaxFrames = 8;

  std::array<char, 17> name{};  // 16 bytes in the file, kept zero-terminated
  int32_t speed = 0;            // 0.1 s steps between frame changes; 0: never changes
  int32_t random = 0;           // the delay after a change is random(speed + 1)
  int32_t type = 0;
  int32_t nframes = 0;  // at most kMaxFrames
  std::array<int32_t, kMaxFrames> frames{};
  int32_t atk_frm = 0;
};

struct AnimationInstance {
  int32_t delay = 0;
  int32_t direction = 0;  // ping-pong: 0 forward, 1 back
  int32_t frame = 0;
  int32_t definition = -1;  // -1: free
  int32_t tileEffect = 0;
};

class TileManager;

class AnimationSystem {
public:
  static constexpr int32_t kDefinitionCount = 1024;
  static constexpr int32_t kInstanceCount = 1024;
  static constexpr float kStepSeconds = 0.1f;

  AnimationSystem();
  virtual ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // Loads the data set's "Anims" file.
  bool Install();
  // Clears every definition and instance, reads 1024 records after a 4-byte prefix and starts the
  // tile-effect instances. A frame count above 8 is cut to 8. Returns false (and traces) for a
  // missing file or one that ends early (the definitions read so far stay).
  bool LoadAnimations(std::string_view path);

  // None outside 0..1023.
  const AnimationDefinition* GetDefinition(int32_t definition) const;
  AnimationDefinition* GetDefinition(int32_t definition);
  // A slot 1..1023 or -1 when all are busy (or the definition does not exist).
  int32_t CreateInstance(int32_t definition);
  void ReleaseInstance(int32_t slot);
  // The instance's current tile; 0 when free or out of range.
  int32_t InstanceTile(int32_t slot) const;
  const AnimationInstance* GetInstance(int32_t slot) const;
  int32_t InstancesInUse() const { return inUse_; }

  // Adds the frame time; one step runs when more than 0.1 s has gathered.
  void AnimationStep(float delta);
  // One step now, whatever the accumulator holds. Tile effects change tiles of `tiles` (none:
  // the installed tile manager).
  void StepInstances(TileManager* tiles);

private:
  void StepInstance(AnimationInstance& instance, TileManager* tiles);
  void ClearAll();

  float accumulator_ = 0.0f;
  std::unique_ptr<std::array<AnimationDefinition, kDefinitionCount>> definitions_;
  std::unique_ptr<std::array<AnimationInstance, kInstanceCount>> instances_;
  int32_t inUse_ = 0;
};
