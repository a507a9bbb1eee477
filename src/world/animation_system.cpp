/*
 * Turns a table of animation records into the tile that an animated thing shows at the moment.
 * LoadAnimations fills the definitions, CreateInstance hands out a slot that refers to one,
 * AnimationStep gathers frame time and moves the occupied slots on, and InstanceTile reads the
 * result. Loop, ping-pong and random kinds change the slot's frame, while the tile-effect kinds
 * rewrite the pixels of the tiles themselves. inUse_ must equal the number of occupied slots,
 * because stepping stops after that many.
 */
#include "world/animation_system.h"

#include <algorithm>
#include <cmath>

#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/keyed_record.h"
#include "shell/system_services.h"
#include "world/components.h"
#include "world/tile_effects.h"
#include "world/tile_manager.h"

namespace {

constexpr float kLongStall = 100.0f;

uint32_t SparkleBits() {
  return RandomSecond(65535);
}

void ReadDefinition(KeyedRecord& record, AnimationDefinition& definition) {
  // The name is a fixed 16-byte field; the 17th byte keeps it terminated.
  char name[16] = {};
  record.GetValue("name", name, sizeof name);
  std::copy(std::begin(name), std::end(name), definition.name.begin());
  record.GetValue("speed", &definition.speed, 4);
  record.GetValue("random", &definition.random, 4);
  record.GetValue("nframes", &definition.nframes, 4);
  // The frames field holds eight tiles; a longer animation shows its first eight.
  definition.nframes = std::clamp(definition.nframes, 0, AnimationDefinition::kMaxFrames);
  // The clamped count sizes this read, so it can fill the eight entries of frames but not pass
  // them: a stored 12 becomes 8 and reads 32 bytes, and a negative count becomes 0 and reads
  // nothing.
  if (definition.nframes > 0) {
    record.GetValue("frames", definition.frames.data(), static_cast<size_t>(definition.nframes) * 4);
  }
  record.GetValue("type", &definition.type, 4);
  record.GetValue("atk_frm", &definition.atk_frm, 4);
}

// With three frames a loop shows 0, 1, 2, 0 and a ping-pong 0, 1, 2, 1, 0, 1, turning as it
// reaches an end so that no end frame shows twice. The random kind may draw the same frame again.
// Tile-effect kinds leave the frame alone.
void Advance(AnimationInstance& instance, const AnimationDefinition& definition) {
  switch (definition.type) {
    case kAnimationLoop:
      if (++instance.frame >= definition.nframes) instance.frame = 0;
      break;
    case kAnimationPingPong:
      // A single frame has nowhere to turn: it stays, where the turn rule would step past it.
      if (definition.nframes < 2) {
        instance.frame = 0;
      } else if (instance.direction == 0) {
        if (++instance.frame >= definition.nframes - 1) instance.direction = 1;
      } else if (--instance.frame < 1) {
        instance.direction = 0;
      }
      break;
    case kAnimationRandomFrame:
      instance.frame = static_cast<int32_t>(RandomSecond(static_cast<uint32_t>(definition.nframes)));
      break;
    default:
      break;
  }
}

void ChangeTiles(const AnimationDefinition& definition, TileManager* tiles) {
  if (tiles == nullptr) return;
  const auto& f = definition.frames;
  switch (definition.type) {
    case kAnimationMaskedCopy:
      MaskedCopy(tiles->Pixels(f[0]), tiles->Pixels(f[1]), tiles->Pixels(f[2]));
      break;
    case kAnimationScroll:
      ScrollDown(tiles->Pixels(f[0]));
      break;
    case kAnimationSparkle:
      Sparkle(tiles->Pixels(f[0]), tiles->Pixels(f[1]), tiles->Pixels(f[2]), SparkleBits);
      break;
    default:
      break;
  }
}

}  // namespace

AnimationSystem::AnimationSystem()
    : definitions_(std::make_unique<std::array<AnimationDefinition, kDefinitionCount>>()),
      instances_(std::make_unique<std::array<AnimationInstance, kInstanceCount>>()) {}

AnimationSystem::~AnimationSystem() = default;

bool AnimationSystem::Install() {
  return LoadAnimations(DataFilePath("Anims"));
}

// Slots and inUse_ are cleared together to stay in agreement. Slot numbers handed out earlier mean
// nothing after this.
void AnimationSystem::ClearAll() {
  definitions_->fill(AnimationDefinition{});
  instances_->fill(AnimationInstance{});
  inUse_ = 0;
  accumulator_ = 0.0f;
}

bool AnimationSystem::LoadAnimations(std::string_view path) {
  // Clearing first means that a file that cannot be opened leaves empty tables, not the previous
  // set.
  ClearAll();
  FileStream stream;
  if (path.empty() || !stream.Open(path, kFileModeRead)) {
    Trace("Animations: cannot open %.*s", static_cast<int>(path.size()), path.data());
    return false;
  }
  int32_t prefix = 0;
  stream.Read(&prefix, sizeof prefix);
  KeyedRecord record;
  bool complete = true;
  for (int32_t n = 0; n < kDefinitionCount && complete; ++n) {
    complete = record.ReadKeyedRecord(stream);
    if (complete)
      ReadDefinition(record, (*definitions_)[static_cast<size_t>(n)]);
    else
      Trace("Animations: the file ends at definition %d of %d", static_cast<int>(n),
            static_cast<int>(kDefinitionCount));
  }
  // Runs after a short file too, so the tile effects among the definitions that were read still
  // start.
  for (int32_t n = 0; n < kDefinitionCount; ++n) {
    if ((*definitions_)[static_cast<size_t>(n)].type >= kAnimationMaskedCopy) CreateInstance(n);
  }
  return complete;
}

const AnimationDefinition* AnimationSystem::GetDefinition(int32_t definition) const {
  if (definition < 0 || definition >= kDefinitionCount) return nullptr;
  return &(*definitions_)[static_cast<size_t>(definition)];
}

AnimationDefinition* AnimationSystem::GetDefinition(int32_t definition) {
  if (definition < 0 || definition >= kDefinitionCount) return nullptr;
  return &(*definitions_)[static_cast<size_t>(definition)];
}

int32_t AnimationSystem::CreateInstance(int32_t definition) {
  const AnimationDefinition* record = GetDefinition(definition);
  if (record == nullptr) return -1;
  // Slot 0 is never handed out, so a valid slot is above 0; the camera tests for that before it
  // releases one.
  for (int32_t slot = 1; slot < kInstanceCount; ++slot) {
    AnimationInstance& instance = (*instances_)[static_cast<size_t>(slot)];
    if (instance.definition >= 0) continue;
    instance = AnimationInstance{};
    instance.definition = definition;
    instance.tileEffect = record->type >= kAnimationMaskedCopy ? 1 : 0;
    ++inUse_;
    return slot;
  }
  return -1;
}

void AnimationSystem::ReleaseInstance(int32_t slot) {
  if (slot < 0 || slot >= kInstanceCount) return;
  AnimationInstance& instance = (*instances_)[static_cast<size_t>(slot)];
  // Releasing a free slot is ignored; counting it would push inUse_ too low and leave the last
  // occupied slots unstepped.
  if (instance.definition < 0) return;
  instance = AnimationInstance{};
  --inUse_;
}

const AnimationInstance* AnimationSystem::GetInstance(int32_t slot) const {
  if (slot < 0 || slot >= kInstanceCount) return nullptr;
  return &(*instances_)[static_cast<size_t>(slot)];
}

int32_t AnimationSystem::InstanceTile(int32_t slot) const {
  const AnimationInstance* instance = GetInstance(slot);
  const AnimationDefinition* definition = instance != nullptr ? GetDefinition(instance->definition) : nullptr;
  if (definition == nullptr) return 0;
  // The clamp keeps the index inside frames whatever the instance holds.
  return definition->frames[static_cast<size_t>(std::clamp(instance->frame, 0, AnimationDefinition::kMaxFrames - 1))];
}

void AnimationSystem::AnimationStep(float delta) {
  // However many steps have gathered, one is run and the rest are dropped: 0.35 s leaves about
  // 0.05 s in the accumulator after a single step, so a slow frame slows the animations and does
  // not make them jump.
  accumulator_ += delta;
  if (!(accumulator_ > kStepSeconds)) return;
  // A long stall (or a broken clock reading) still gives one step, never a long walk back down.
  if (!std::isfinite(accumulator_) || accumulator_ > kLongStall) accumulator_ = 0.0f;
  while (accumulator_ > kStepSeconds) accumulator_ -= kStepSeconds;
  StepInstances(gTileManager);
}

void AnimationSystem::StepInstances(TileManager* tiles) {
  int32_t visited = 0;
  // Stops once inUse_ occupied slots have been met, which spares the scan of the free tail.
  for (int32_t slot = 0; slot < kInstanceCount && visited < inUse_; ++slot) {
    AnimationInstance& instance = (*instances_)[static_cast<size_t>(slot)];
    if (instance.definition < 0) continue;
    ++visited;
    StepInstance(instance, tiles);
  }
}

void AnimationSystem::StepInstance(AnimationInstance& instance, TileManager* tiles) {
  const AnimationDefinition* definition = GetDefinition(instance.definition);
  if (definition == nullptr || definition->speed == 0 || definition->nframes == 0) return;
  // A new instance starts with delay 0 and so changes on its first step. After that, speed 3 sets
  // the delay to 3 and the change comes on the third step.
  if (--instance.delay > 0) return;
  Advance(instance, *definition);
  if (instance.tileEffect) ChangeTiles(*definition, tiles);
  if (definition->random == 0) {
    instance.delay = definition->speed;
  } else {
    // Widened to 64 bits so that adding 1 cannot overflow the largest speed. Speed 3 gives a delay
    // of 0 to 3, where 0 and 1 both mean the next step; a negative speed counts as 0.
    const int64_t choices = static_cast<int64_t>(std::max(definition->speed, 0)) + 1;
    instance.delay = static_cast<int32_t>(RandomSecond(static_cast<uint32_t>(choices)));
  }
}
