/*
 * Builds the animation table. AnimationDesigns collects one design for each animated type in the
 * catalogue through FigureAnimation, then appends the tile effects through TileEffect.
 * BuildAnimationFile sorts these designs into slots by number and encodes every slot, used or not,
 * after a leading count.
 */
#include "datagen/world/table_files.h"
#include "datagen/world/tile_art.h"
#include "datagen/world/tile_numbers.h"
#include "datagen/world/type_catalogue.h"
#include "files/keyed_record_writer.h"
#include "files/record_file_writer.h"
#include "shell/byte_order.h"

namespace datagen {

namespace {

// These values are stored in the file as each record's "type", so renumbering them changes the
// data.
constexpr int kLoop = 1, kPingPong = 2, kRandomFrame = 3, kMaskedCopy = 4, kScroll = 5, kSparkle = 6;
// The tile effects sit at the end of the table, apart from the figures.
constexpr int kFirstTileEffect = 900;

AnimationDesign FigureAnimation(const TypeDesign& type) {
  AnimationDesign a;
  a.number = type.animation;
  // Cutting the name to 15 characters leaves one byte spare in the 16-byte field it is written to.
  a.name = std::string(type.name).substr(0, 15);
  // The frames are consecutive tiles: tile 500 with 3 frames gives 500, 501, 502.
  for (int f = 0; f < type.frames; ++f) a.frames.push_back(type.tile + f);
  // This test precedes the frame count, so a flame with three frames still flickers instead of
  // swinging back and forth.
  if (type.body == Body::kFlame || type.body == Body::kCandle || type.body == Body::kBrazier ||
      type.body == Body::kCampFire) {
    // Flames flicker: a random frame after a random pause.
    a.type = kRandomFrame;
    a.speed = 2;
    a.random = 1;
  } else if (type.frames == 3) {
    // Left foot, standing, right foot, standing...
    a.type = kPingPong;
    a.speed = type.family == kFamilyCreature && type.alignment >= kMonsterAlignment ? 2 : 3;
  } else {
    a.type = kLoop;
    a.speed = 3;
  }
  // An index into frames, not a tile number: the last of three frames is 2.
  a.attackFrame = type.frames - 1;
  return a;
}

// The order of frames matters and depends on type: the masked copies below list the tile, its mask
// and the pattern, the sparkles the tile, its glint and its base.
AnimationDesign TileEffect(int number, const char* name, int type, int speed, int random, std::vector<int> frames) {
  AnimationDesign a;
  a.number = number;
  a.name = name;
  a.type = type;
  a.speed = speed;
  a.random = random;
  a.frames = std::move(frames);
  return a;
}

}  // namespace

std::vector<AnimationDesign> AnimationDesigns() {
  std::vector<AnimationDesign> list;
  for (const TypeDesign& type : TypeCatalogue())
    if (type.animated) list.push_back(FigureAnimation(type));
  // Numbers are handed out in sequence, so an effect inserted in the middle shifts all that
  // follow. With four water variants, shimmer is 900, water 901 to 904 and the waterfall 905.
  int n = kFirstTileEffect;
  // Water shimmer: the pattern scrolls, and each water variant copies it through its own mask.
  list.push_back(TileEffect(n++, "shimmer", kScroll, 3, 0, {effect_sources::kWaterPattern}));
  for (int v = 0; v < tiles::kVariants; ++v)
    list.push_back(TileEffect(
        n++, "water", kMaskedCopy, 2, 0,
        {tiles::kMaterialBase[tiles::kWater] + v, effect_sources::kWaterMask + v, effect_sources::kWaterPattern}));
  list.push_back(TileEffect(n++, "waterfall", kScroll, 1, 0, {tiles::kWaterfall}));
  list.push_back(TileEffect(n++, "fountain", kSparkle, 1, 0,
                            {tiles::kFountain, effect_sources::kFountainGlint, effect_sources::kFountainBase}));
  list.push_back(
      TileEffect(n++, "snow glitter", kSparkle, 4, 1,
                 {tiles::kMaterialBase[tiles::kSnow], effect_sources::kSnowGlint, effect_sources::kSnowBase}));
  list.push_back(
      TileEffect(n++, "lava", kSparkle, 2, 0, {tiles::kLava, effect_sources::kLavaGlint, effect_sources::kLavaBase}));
  return list;
}

std::vector<uint8_t> BuildAnimationFile() {
  // Holds pointers into designs, which must stay alive and unchanged until the records are
  // written. Designs numbered 0 or beyond the table are dropped, and of two with the same number
  // the later one wins.
  std::vector<const AnimationDesign*> byNumber(kAnimationRecordCount, nullptr);
  const std::vector<AnimationDesign> designs = AnimationDesigns();
  for (const AnimationDesign& a : designs)
    if (a.number > 0 && a.number < kAnimationRecordCount) byNumber[a.number] = &a;
  std::vector<uint8_t> out;
  AppendInt32(out, kAnimationRecordCount);
  for (const AnimationDesign* a : byNumber) {
    // An empty slot still appends its record, which keeps a record's position equal to its
    // animation number.
    KeyedRecordEncoder record;
    if (a != nullptr) {
      // The name is a fixed 16-byte field, not a counted string.
      record.AddFixedText("name", a->name, 16);
      record.AddInt("speed", a->speed);
      record.AddInt("random", a->random);
      record.AddInt("nframes", static_cast<int32_t>(a->frames.size()));
      record.AddInts("frames", std::vector<int32_t>(a->frames.begin(), a->frames.end()));
      record.AddInt("type", a->type);
      record.AddInt("atk_frm", a->attackFrame);
    }
    record.AppendTo(out);
  }
  return out;
}

}  // namespace datagen
