#pragma once
// The four trade skills: what a smith, a wood worker, a craftsman and a cook can make, from what,
// and where (a smith at an anvil, a cook at a fire or with a frying pan, the others with their
// tool in the backpack). Using the station or the tool opens the skill's menu of recipes; making
// one takes the materials from the backpack and puts the product there in one item batch, and
// the skill gains its experience through the character sheet. The game server calls it from a
// few places: the use of an object, the make command, each step and leaving the world.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/wire_layout.h"
#include "server/character_sheet.h"
#include "server/item_rules.h"
#include "server/session.h"
#include "server/world.h"
#include "server/world_data.h"

namespace server {

class Recipes {
public:
  // A station serves whoever stands next to it, or one tile further.
  static constexpr int kReach = 2;

  struct Material {
    int type = 0;
    int amount = 0;
  };
  struct Recipe {
    int product = 0;
    int experience = 0;  // also the value the menu shows and sorts by (1..255)
    std::vector<Material> materials;
  };
  struct TradeSkill {
    std::string name;  // the menu's title, which also tells the client the kind of skill
    int skill = 0;
    int icon = 0;               // the type whose figure stands in every row
    std::vector<int> stations;  // placed object types that open the menu
    std::vector<int> tools;     // backpack item types that open it
    std::vector<Recipe> recipes;
  };

  Recipes(const WorldData& data, World& world, ItemRules& items, CharacterSheet& sheet);

  // A use of the object: true when it is a station or a tool (whose menu opens when within reach).
  bool Use(Session& session, uint32_t object);
  static bool Handles(uint8_t command);
  // Answers the make command, read whole; the empty text, or why the connection must end.
  std::string HandleCommand(Session& session, const wire::Fields& fields);
  // After a step: a menu whose station is out of reach makes nothing more.
  void PlayerMoved(Session& session);
  void Leave(Session& session);

  const std::vector<TradeSkill>& TradeSkills() const { return trades_; }

private:
  struct Bench {
    size_t trade = 0;
    bool tool = false;
    uint32_t object = 0;  // the station's or the tool's object id
  };
  const TradeSkill* TradeOfStation(int type) const;
  const TradeSkill* TradeOfTool(int type) const;
  bool StillAt(const Session& session, const Bench& bench) const;
  void Open(Session& session, const TradeSkill& trade, const Bench& bench);
  void Make(Session& session, const TradeSkill& trade, const Recipe& recipe);
  void Say(Session& session, std::string_view text);

  const WorldData& data_;
  World& world_;
  ItemRules& items_;
  CharacterSheet& sheet_;
  std::vector<TradeSkill> trades_;
  std::unordered_map<int, Bench> benches_;  // the open menu of each session, by session number
};

}  // namespace server
