/*
 * Runs the crafting menus, from the use of a station or tool to the finished item. The constructor
 * resolves the named table into type numbers once; after that Use finds the trade, Open remembers
 * the bench and sends the menu, and HandleCommand takes the bench back and passes the chosen
 * recipe to Make. The open menus in benches_ are the state these calls share, one per session
 * number. An entry goes with the answer to the menu, with a step that loses the station, or when
 * the session leaves.
 */
#include "server/recipes.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "net/chat_channels.h"
#include "net/wire_constants.h"
#include "server/backpack_goods.h"
#include "server/messages.h"
#include "world/object_type.h"

namespace server {
namespace {

// Skill numbers of the skill table.
constexpr int kBlacksmithing = 28;
constexpr int kCraftmanship = 29;
constexpr int kWoodWorking = 36;
constexpr int kCooking = 37;

struct NamedMaterial {
  std::string_view name;
  int amount;
};
struct NamedRecipe {
  std::string_view product;
  int experience;
  std::vector<NamedMaterial> materials;
};
// The text form of a TradeSkill. Its views point at string literals, so they stay valid for the
// whole run.
struct NamedTrade {
  std::string_view menu;
  int skill;
  std::string_view icon;
  std::vector<std::string_view> stations;
  std::vector<std::string_view> tools;
  std::vector<NamedRecipe> recipes;
};

// The recipes by the type names of the data set, so the table does not depend on type numbers; a
// name the data set lacks leaves its recipe (or station) out.
const std::vector<NamedTrade>& NamedTrades() {
  // Built on the first call and kept. The icon does not open a menu by itself: the smith's hammer
  // is only a figure, as that trade lists no tools, while the saw stands in both places.
  static const std::vector<NamedTrade> trades = {
      {"Blacksmith",
       kBlacksmithing,
       "smith's hammer",
       {"anvil"},
       {},
       {{"dagger", 10, {{"iron ore", 2}}},
        {"short sword", 20, {{"iron ore", 4}}},
        {"mace", 25, {{"iron ore", 5}}},
        {"long sword", 40, {{"iron ore", 7}}},
        {"iron helmet", 20, {{"iron ore", 4}}},
        {"chain mail", 50, {{"iron ore", 10}}},
        {"smith's hammer", 12, {{"iron ore", 2}, {"logs", 1}}},
        {"pickaxe", 15, {{"iron ore", 2}, {"logs", 1}}}}},
      {"Wood Worker",
       kWoodWorking,
       "saw",
       {},
       {"saw"},
       {{"wooden staff", 10, {{"logs", 3}}},
        {"short bow", 20, {{"logs", 4}}},
        {"wooden shield", 20, {{"logs", 5}}},
        {"fishing pole", 8, {{"logs", 2}}},
        {"hatchet", 15, {{"logs", 2}, {"iron ore", 1}}}}},
      {"Craftsman",
       kCraftmanship,
       "sewing kit",
       {},
       {"sewing kit"},
       {{"bag", 8, {{"bolt of cloth", 2}}},
        {"linen shirt", 10, {{"bolt of cloth", 2}}},
        {"cloak", 15, {{"bolt of cloth", 3}}},
        {"robe", 20, {{"bolt of cloth", 4}}}}},
      {"Cooking", kCooking, "frying pan", {"camp fire", "brazier"}, {"frying pan"}, {{"bread", 5, {{"wheat", 2}}}}},
  };
  return trades;
}

int Distance(int x, int y, int otherX, int otherY) {
  // The larger of the two differences, so a diagonal step counts as one: from (10,10) to (12,11)
  // is 2, just within kReach.
  return std::max(std::abs(x - otherX), std::abs(y - otherY));
}

}  // namespace

Recipes::Recipes(const WorldData& data, World& world, ItemRules& items, CharacterSheet& sheet)
    : data_(data), world_(world), items_(items), sheet_(sheet) {
  // This is the only place that fills trades_; its order must then stay fixed, because open
  // benches refer to a trade by index.
  for (const NamedTrade& named : NamedTrades()) {
    TradeSkill trade;
    trade.name = named.menu;
    trade.skill = named.skill;
    // A negative result becomes 0, so a missing icon does not cost the trade its menu.
    trade.icon = std::max(0, data_.TypeNamed(named.icon));
    for (std::string_view station : named.stations)
      if (int type = data_.TypeNamed(station); type > 0) trade.stations.push_back(type);
    for (std::string_view tool : named.tools)
      if (int type = data_.TypeNamed(tool); type > 0) trade.tools.push_back(type);
    for (const NamedRecipe& recipe : named.recipes) {
      Recipe made{data_.TypeNamed(recipe.product), recipe.experience, {}};
      for (const NamedMaterial& material : recipe.materials)
        made.materials.push_back({data_.TypeNamed(material.name), material.amount});
      // One unresolved material drops the whole recipe; otherwise the pickaxe could be made from
      // ore alone where the data set has no logs.
      const bool known = made.product > 0 && std::all_of(made.materials.begin(), made.materials.end(),
                                                         [](const Material& m) { return m.type > 0; });
      if (known) trade.recipes.push_back(std::move(made));
    }
    // A trade left without recipes is dropped, so its stations and tools do not open an empty
    // menu.
    if (!trade.recipes.empty()) trades_.push_back(std::move(trade));
  }
}

// The first trade in table order wins if a type stands in several. The pointer leads into trades_,
// which Use relies on to work out the index.
const Recipes::TradeSkill* Recipes::TradeOfStation(int type) const {
  for (const TradeSkill& trade : trades_)
    if (std::find(trade.stations.begin(), trade.stations.end(), type) != trade.stations.end()) return &trade;
  return nullptr;
}

const Recipes::TradeSkill* Recipes::TradeOfTool(int type) const {
  for (const TradeSkill& trade : trades_)
    if (std::find(trade.tools.begin(), trade.tools.end(), type) != trade.tools.end()) return &trade;
  return nullptr;
}

void Recipes::Say(Session& session, std::string_view text) {
  WriteChatLine(*session.link, kChannelSystem, text);
}

// A station is a placed object of the data; a tool is an item in the player's own backpack.
bool Recipes::StillAt(const Session& session, const Bench& bench) const {
  if (bench.tool) {
    // The tool is looked up anew by its id, so one that was dropped, stored elsewhere or given
    // away since the menu opened no longer counts.
    const Item* tool = items_.Store().Find(bench.object);
    return tool != nullptr && tool->place.where == ItemWhere::kBackpack && tool->place.owner == session.character->id;
  }
  const std::vector<Placement>& objects = data_.Objects();
  const size_t index = bench.object - kFirstObjectId;
  // For an id below kFirstObjectId the index above means nothing, so both tests must come before
  // objects is read.
  if (bench.object < kFirstObjectId || index >= objects.size()) return false;
  const Placement& at = objects[index];
  // The body is where the world put it; without one the player reaches nothing.
  const Mobile* body = world_.Find(session.bodyId);
  return body != nullptr && body->map == at.map && Distance(at.x, at.y, body->x, body->y) <= kReach;
}

bool Recipes::Use(Session& session, uint32_t object) {
  const TradeSkill* trade = nullptr;
  Bench bench{0, false, object};
  const std::vector<Placement>& objects = data_.Objects();
  // Placed objects are numbered in the order of the data: kFirstObjectId + 3 is objects[3]. Ids
  // outside that range are sought among the items.
  if (object >= kFirstObjectId && object - kFirstObjectId < objects.size()) {
    trade = TradeOfStation(objects[object - kFirstObjectId].type);
  } else if (const Item* item = items_.Store().Find(object)) {
    trade = TradeOfTool(item->type);
    bench.tool = true;
  }
  // False tells the caller that the object is no station or tool; from here on the use counts as
  // handled, even when it is refused.
  if (trade == nullptr) return false;
  if (!StillAt(session, bench)) {
    Say(session, bench.tool ? "You cannot use that." : "That is too far away.");
    return true;
  }
  // The bench keeps the position in trades_, not the pointer: the third trade gives 2.
  bench.trade = static_cast<size_t>(trade - trades_.data());
  Open(session, *trade, bench);
  return true;
}

void Recipes::Open(Session& session, const TradeSkill& trade, const Bench& bench) {
  // A second use replaces the session's earlier menu, so a later choice is judged against the
  // newest one.
  benches_[session.number] = bench;
  wire::WriteMessage(*session.link, kMsgRecipeMenu, {trade.name, trade.icon});
  std::vector<wire::Arg> list;
  for (const Recipe& recipe : trade.recipes) {
    // The value sent is held to 1..255, which keeps it apart from the closing 0 below. Make grants
    // the recipe's own experience, not this clamped one.
    list.emplace_back(std::clamp(recipe.experience, 1, 255));
    list.emplace_back(recipe.product);
  }
  // For a cook with the one recipe for bread the list is 5, the type of bread, 0.
  list.emplace_back(0);
  wire::WriteMessage(*session.link, kMsgRecipeList, list);
}

bool Recipes::Handles(uint8_t command) {
  return command == kCmdMakeRecipe;
}

std::string Recipes::HandleCommand(Session& session, const wire::Fields& fields) {
  // A type that is none (negative) is answered like any recipe the menu did not offer.
  const int64_t type = fields.Number("type");
  auto open = benches_.find(session.number);
  // The client sends no other request until a frame comes, so a cancel, or a choice from a menu
  // that is gone (a step away took it), is answered with a message that does nothing.
  if (open == benches_.end() || type == 0) {
    if (open != benches_.end()) benches_.erase(open);
    wire::WriteMessage(*session.link, kMsgNoOperation, {});
    return {};
  }
  // Copied before the erase, which destroys the entry. The menu is used up whatever the outcome,
  // so making a second item needs the station or tool to be used again.
  const Bench bench = open->second;
  benches_.erase(open);
  const TradeSkill& trade = trades_[bench.trade];
  // The client names the product's type, which is looked for only among the recipes of the opened
  // trade, so a smith's menu cannot yield bread.
  auto recipe =
      std::find_if(trade.recipes.begin(), trade.recipes.end(), [&](const Recipe& r) { return r.product == type; });
  if (recipe == trade.recipes.end()) {
    Say(session, "You do not know how to make that.");
    return {};
  }
  // Tested again because a tool can leave the backpack without a step, and PlayerMoved looks only
  // after steps.
  if (!StillAt(session, bench)) {
    Say(session, "That is too far away.");
    return {};
  }
  Make(session, trade, *recipe);
  return {};
}

void Recipes::Make(Session& session, const TradeSkill& trade, const Recipe& recipe) {
  ItemStore& store = items_.Store();
  const int64_t character = session.character->id;
  // Counting first lets the player hear which material is short, before a batch is begun.
  for (const Material& material : recipe.materials) {
    if (store.CountOf(ItemPlace::Backpack(character), material.type) < material.amount) {
      Say(session, "You do not have the " + data_.TypeName(material.type) + " for that.");
      return;
    }
  }
  ItemBatch batch(store);
  bool done = true;
  // After one failure the remaining materials are not tried, and done stays false through the
  // steps below.
  for (const Material& material : recipe.materials)
    done = done && ConsumeFromBackpack(batch, store, character, material.type, material.amount);
  const bool stackable = (data_.TypeFlags(recipe.product) & kTypeStackable) != 0;
  done = done && batch.Give(character, recipe.product, 1, stackable, session.character->name) != 0;
  // Commit is tried only when all materials were taken and the product was given. Announcement,
  // message and experience follow it, so a failed attempt shows and earns nothing. A pickaxe takes
  // 2 iron ore and 1 logs and earns 15.
  if (!done || !batch.Commit()) {
    Say(session, "You cannot make that now.");
    return;
  }
  items_.Announce(batch.Changes());
  Say(session, "You make the " + data_.TypeName(recipe.product) + ".");
  sheet_.GainSkillExperience(session, trade.skill, recipe.experience);
}

void Recipes::PlayerMoved(Session& session) {
  auto open = benches_.find(session.number);
  // A tool's menu survives walking, since StillAt asks only whether the tool is in the backpack; a
  // station's menu is lost beyond kReach or on another map.
  if (open != benches_.end() && !StillAt(session, open->second)) benches_.erase(open);
}

void Recipes::Leave(Session& session) {
  // Without this the entry would outlive the session under its number. Erasing when no menu is
  // open does nothing.
  benches_.erase(session.number);
}

}  // namespace server
