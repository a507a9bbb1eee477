#include <string_view>
#include <vector>

#include "datagen/world/table_files.h"
#include "files/keyed_record_writer.h"

namespace datagen {

namespace {

// The client's built-in skill list, numbers 1..38, with its flag (skills the total leaves out).
struct NamedSkill {
  const char* name;
  int flag;
};
constexpr NamedSkill kSkills[39] = {
    {"None", 0},
    {"Snooping", 1},
    {"Hiding", 1},
    {"Poisoning", 1},
    {"Identify Item", 1},
    {"Healing", 0},
    {"Lock Picking", 0},
    {"Taming", 1},
    {"Fire Magic", 0},
    {"Earth Magic", 0},
    {"Water Magic", 0},
    {"Air Magic", 0},
    {"Combat Knowledge", 0},
    {"Dagger Combat", 0},
    {"Mace Combat", 0},
    {"Sword Combat", 0},
    {"Axe Combat", 0},
    {"Polearm Combat", 0},
    {"Archery", 0},
    {"Dodging", 0},
    {"Defending", 0},
    {"Resist Poison", 0},
    {"Resist Fire Magic", 0},
    {"Resist Water Magic", 0},
    {"Resist Air Magic", 0},
    {"Resist Earth Magic", 0},
    {"Inscription", 0},
    {"Alchemy", 0},
    {"Blacksmithing", 0},
    {"Craftmanship", 0},
    {"Tailoring", 0},
    {"Artistry", 0},
    {"Lumberjacking", 0},
    {"Fishing", 0},
    {"Mining", 0},
    {"Agriculturing", 0},
    {"Wood Working", 0},
    {"Cooking", 0},
    {"Masonry", 0},
};

constexpr int kFirstCategory = 39;

// One skill under its category. tbl picks the skill's experience table (0..5: the base table
// divided by 10, 8, 6, 4, 2 or 1, so harder skills carry higher values) and, under a category
// whose sort is set, its place in the list (equal values keep the file's order).
struct PlacedSkill {
  int id;
  int tbl;
};

// A category and its skills. The kids are listed in neither name nor tbl order, so both of the
// client's orderings have work to do.
struct Category {
  const char* name;
  int sort;
  int tbl;  // the category's place under the root
  std::vector<PlacedSkill> skills;
};

std::vector<Category> Categories() {
  return {
      {"Combat", 1, 1, {{12, 5}, {15, 1}, {16, 2}, {14, 1}, {13, 0}, {17, 2}, {18, 3}, {20, 3}, {19, 4}}},
      {"Magic", 0, 2, {{11, 3}, {9, 3}, {8, 3}, {10, 3}, {26, 4}, {24, 2}, {25, 2}, {22, 2}, {21, 1}, {23, 2}}},
      {"Crafting", 0, 3, {{38, 3}, {37, 1}, {36, 2}, {31, 1}, {30, 2}, {29, 2}, {28, 3}, {27, 4}}},
      {"Gathering", 1, 4, {{34, 2}, {32, 1}, {33, 0}, {35, 1}}},
      {"Other", 0, 5, {{7, 4}, {6, 3}, {5, 2}, {4, 1}, {3, 4}, {2, 2}, {1, 3}}},
  };
}

// The magic a resistance answers to, so the skill box can show what it depends on.
int DependsOn(int id) {
  switch (id) {
    case 22:
      return 8;
    case 23:
      return 10;
    case 24:
      return 11;
    case 25:
      return 9;
    case 26:
      return 31;
    default:
      return 0;
  }
}

void WriteSkill(const SkillDesign& s, std::vector<uint8_t>& out) {
  KeyedRecordEncoder r;
  r.AddInt("id", s.id);
  r.AddString("name", s.name);
  r.AddInt("type", s.type);
  r.AddInt("diff", s.diff);
  r.AddInt("sort", s.sort);
  r.AddInt("learn", s.learn);
  r.AddInt("rate", s.rate);
  r.AddInt("dskil", s.dskil);
  r.AddInt("dval", s.dval);
  r.AddInt("bool", s.notCounted);
  r.AddInt("hid", s.hidden);
  r.AddInt("cls", s.cls);
  r.AddInt("max", s.max);
  r.AddInt("tbl", s.tbl);
  r.AddInt("parent", s.parent);
  r.AddInt("numc", static_cast<int32_t>(s.kids.size()));
  if (!s.kids.empty()) r.AddInts("kids", std::vector<int32_t>(s.kids.begin(), s.kids.end()));
  r.AppendTo(out);
}

}  // namespace

std::vector<SkillDesign> SkillDesigns() {
  std::vector<SkillDesign> list;
  SkillDesign root;
  root.id = 0;
  root.name = "Skills";
  root.sort = 1;
  root.cls = 1;
  root.parent = -1;
  const std::vector<Category> categories = Categories();
  // The root lists its categories out of order; their tbl values put them right.
  for (int i : {2, 0, 4, 1, 3}) root.kids.push_back(kFirstCategory + i);
  list.push_back(root);
  for (size_t c = 0; c < categories.size(); ++c) {
    const Category& cat = categories[c];
    SkillDesign s;
    s.id = kFirstCategory + static_cast<int>(c);
    s.name = cat.name;
    s.sort = cat.sort;
    s.tbl = cat.tbl;
    s.cls = 1;
    s.parent = 0;
    for (const PlacedSkill& placed : cat.skills) s.kids.push_back(placed.id);
    list.push_back(s);
    for (const PlacedSkill& placed : cat.skills) {
      const int id = placed.id;
      SkillDesign skill;
      skill.id = id;
      skill.name = kSkills[id].name;
      skill.type = static_cast<int>(c) + 1;
      skill.diff = 1 + id % 5;
      skill.learn = 1;
      skill.rate = 100 - 10 * (id % 5);
      skill.dskil = DependsOn(id);
      skill.dval = skill.dskil != 0 ? 20 : 0;
      skill.notCounted = kSkills[id].flag;
      skill.max = 100;
      skill.tbl = placed.tbl;
      skill.parent = kFirstCategory + static_cast<int>(c);
      list.push_back(skill);
    }
  }
  return list;
}

std::vector<uint8_t> BuildSkillFile() {
  constexpr std::string_view kMarker = "STORAGEMODULE_V1";
  std::vector<uint8_t> out(kMarker.begin(), kMarker.end());
  const std::vector<SkillDesign> skills = SkillDesigns();
  for (const SkillDesign& s : skills) WriteSkill(s, out);
  // The reader takes 256 records; the rest carry an id it skips.
  for (size_t n = skills.size(); n < static_cast<size_t>(kSkillRecordCount); ++n) {
    KeyedRecordEncoder pad;
    pad.AddInt("id", 1000 + static_cast<int32_t>(n));
    pad.AppendTo(out);
  }
  return out;
}

}  // namespace datagen
