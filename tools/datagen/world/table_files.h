#pragma once
// The table files of the data set as byte images: object types (File01), tiles (File02),
// animations (File07) and skills (File08).
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int kTypeRecordCount = 2048;
constexpr int kAnimationRecordCount = 1024;
constexpr int kSkillRecordCount = 256;

// One animation definition as the file stores it.
struct AnimationDesign {
  int number = 0;
  std::string name;  // at most 15 characters
  int speed = 0;
  int random = 0;
  int type = 0;  // 1 loop, 2 ping-pong, 3 random, 4 masked copy, 5 scroll, 6 sparkle
  std::vector<int> frames;
  int attackFrame = 0;
};

// Walking figures and flickering flames of the animated types, then the tile effects.
std::vector<AnimationDesign> AnimationDesigns();

// One skill record: the 38 skills keep the numbers of the client's built-in list (1..38); the root
// is 0 and the categories follow the skills.
struct SkillDesign {
  int id = 0;
  std::string name;
  int type = 0, diff = 0, sort = 0, learn = 0, rate = 0, dskil = 0, dval = 0;
  int notCounted = 0;  // "bool"
  int hidden = 0, cls = 0, max = 0, tbl = 0, parent = -1;
  std::vector<int> kids;
};

std::vector<SkillDesign> SkillDesigns();

std::vector<uint8_t> BuildTypeFile();
std::vector<uint8_t> BuildTileFile();
std::vector<uint8_t> BuildAnimationFile();
std::vector<uint8_t> BuildSkillFile();

}  // namespace datagen
