// The world's rules on their own: what each player is told as mobiles come, move and go, which
// steps are refused, when the chunk block is sent again, and the creatures' deterministic walk.
#include "server/world.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "server_harness.h"

namespace server_test {
namespace {

using server::Mobile;

struct Event {
  char kind;  // E entered, I item, M moved, L left, P position, C chunk block
  uint32_t viewer;
  uint32_t id;
  int value;
  bool operator==(const Event&) const = default;
};

class RecordingSink : public server::ViewSink {
public:
  void MobileEntered(uint32_t viewer, const Mobile& mobile, int place) override {
    events.push_back({'E', viewer, mobile.id, place});
  }
  void ItemEntered(uint32_t viewer, uint32_t id, int, int place) override {
    events.push_back({'I', viewer, id, place});
  }
  void ObjectMoved(uint32_t viewer, uint32_t id, int place) override { events.push_back({'M', viewer, id, place}); }
  void ObjectLeft(uint32_t viewer, uint32_t id) override { events.push_back({'L', viewer, id, 0}); }
  void PositionChanged(uint32_t viewer, int map, int x, int y, bool) override {
    events.push_back({'P', viewer, static_cast<uint32_t>(map), x * 10000 + y});
  }
  void ChunkBlockChanged(uint32_t viewer, const std::array<int32_t, 9>& ids) override {
    events.push_back({'C', viewer, 0, ids[4]});
  }
  std::vector<Event> Take() { return std::exchange(events, {}); }
  std::vector<Event> events;
};

class WorldTest : public ::testing::Test {
protected:
  WorldTest() : world(data, sink) {}
  void SetUp() override { BuildTestWorld(data); }

  server::WorldData data;
  RecordingSink sink;
  server::World world;
};

constexpr uint32_t kA = 0x100001;
constexpr uint32_t kB = 0x100003;
constexpr int kCentre = 220;  // the view index of the viewer's own tile

TEST_F(WorldTest, PlayersAreToldOfEachOtherEnteringMovingAndLeaving) {
  world.AddPlayer(kA, "Ann", 1024, 0, kStartX, kStartY);
  world.AddPlayer(kB, "Bob", 1025, 0, kStartX + 10, kStartY);
  world.UpdateViews();
  std::vector<Event> events = sink.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), Event{'E', kA, kB, kCentre + 10}), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), Event{'E', kB, kA, kCentre - 10}), events.end());

  ASSERT_TRUE(world.MovePlayer(kB, 3));  // east: out of Ann's view
  world.UpdateViews();
  events = sink.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), Event{'L', kA, kB, 0}), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), Event{'L', kB, kA, 0}), events.end());

  ASSERT_TRUE(world.MovePlayer(kB, 7));  // back west, then one step inside the view
  world.UpdateViews();
  sink.Take();
  ASSERT_TRUE(world.MovePlayer(kB, 5));
  world.UpdateViews();
  events = sink.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), Event{'M', kA, kB, kCentre + 10 + 21}), events.end());

  world.RemovePlayer(kB);
  world.UpdateViews();
  EXPECT_EQ(sink.Take(), (std::vector<Event>{{'L', kA, kB, 0}}));
}

// A loose item is told at once to the players who see its tile, to others when they come near,
// and its taking to everyone who was told of it.
TEST_F(WorldTest, LooseItemsAreToldAtOnceToThoseWhoSeeThem) {
  constexpr uint32_t kItem = 0x200005;
  world.AddPlayer(kA, "Ann", 1024, 0, kStartX, kStartY);
  world.AddPlayer(kB, "Bob", 1025, 0, kStartX + 13, kStartY);
  world.UpdateViews();
  sink.Take();
  world.PutLooseItem(kItem, 120, 0, kStartX + 1, kStartY);
  EXPECT_EQ(sink.Take(), (std::vector<Event>{{'I', kA, kItem, kCentre + 1}}));
  ASSERT_TRUE(world.MovePlayer(kB, 7));  // west: the item's tile comes into Bob's view
  ASSERT_TRUE(world.MovePlayer(kB, 7));
  world.UpdateViews();
  std::vector<Event> events = sink.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), Event{'I', kB, kItem, kCentre - 10}), events.end());
  world.TakeLooseItem(kItem);
  events = sink.Take();
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.viewer < b.viewer; });
  EXPECT_EQ(events, (std::vector<Event>{{'L', kA, kItem, 0}, {'L', kB, kItem, 0}}));
  world.TakeLooseItem(kItem);  // gone already: nobody is told again
  EXPECT_TRUE(sink.Take().empty());
}

TEST_F(WorldTest, StepsOntoBlockedOrOffMapTilesAreRefused) {
  world.AddPlayer(kA, "Ann", 1024, 0, kStartX, kStartY);
  sink.Take();
  EXPECT_FALSE(world.MovePlayer(kA, 3));  // the wall east
  EXPECT_FALSE(world.MovePlayer(kA, 0));
  EXPECT_FALSE(world.MovePlayer(kA, 9));
  EXPECT_TRUE(sink.Take().empty());
  EXPECT_EQ(world.Find(kA)->x, kStartX);

  world.AddPlayer(kB, "Bob", 1024, 0, 0, 0);
  sink.Take();
  for (int direction : {1, 7, 8, 2, 6}) EXPECT_FALSE(world.MovePlayer(kB, direction)) << direction;
  EXPECT_TRUE(world.MovePlayer(kB, 4));
}

TEST_F(WorldTest, TheChunkBlockIsSentOnlyWhenThePlayersChunkChanges) {
  // Start (100, 100) is in chunk (6, 6); x 96..111 stays in it.
  world.AddPlayer(kA, "Ann", 1024, 0, 97, kStartY);
  auto chunkEvents = [&] {
    int count = 0;
    for (const Event& e : sink.Take()) count += e.kind == 'C';
    return count;
  };
  EXPECT_EQ(chunkEvents(), 1);
  ASSERT_TRUE(world.MovePlayer(kA, 7));  // 96: same chunk
  EXPECT_EQ(chunkEvents(), 0);
  ASSERT_TRUE(world.MovePlayer(kA, 7));  // 95: chunk 5
  std::vector<Event> events = sink.Take();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], (Event{'C', kA, 0, data.ChunkAt(0, 5, 6)}));
}

TEST_F(WorldTest, APortalTakesThePlayerToTheOtherMapAndTheOldViewIsForgotten) {
  world.AddPlayer(kA, "Ann", 1024, 0, kStartX, kStartY);
  world.UpdateViews();
  sink.Take();
  ASSERT_TRUE(world.MovePlayer(kA, 7));
  std::vector<Event> events = sink.Take();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], (Event{'P', kA, 1, 50 * 10000 + 50}));
  world.UpdateViews();
  // The client drops the old map's objects itself: no removals are sent for them.
  for (const Event& e : sink.Take()) EXPECT_NE(e.kind, 'L');
}

TEST_F(WorldTest, CreaturesWanderTheSameWayEveryRunAndStayNearHome) {
  data.MutableCreatures().push_back({{0, 300, 300, 1100}, 3, "Rat"});
  auto walk = [&] {
    RecordingSink quiet;
    server::World w(data, quiet);
    w.SpawnCreatures();
    std::vector<std::pair<int, int>> path;
    for (uint64_t tick = 1; tick <= 400; ++tick) {
      w.StepCreatures(tick);
      const Mobile* rat = w.Find(server::kFirstCreatureId + 1);
      path.emplace_back(rat->x, rat->y);
    }
    return path;
  };
  std::vector<std::pair<int, int>> first = walk();
  EXPECT_EQ(first, walk());
  bool moved = false;
  for (auto [x, y] : first) {
    EXPECT_LE(std::abs(x - 300), 3);
    EXPECT_LE(std::abs(y - 300), 3);
    moved |= x != 300 || y != 300;
  }
  EXPECT_TRUE(moved);
}

// What a client knows from the events alone: each viewer's mobiles at their places, forgotten on
// a map change. After every update it must be exactly what stands in the viewer's view, and no
// event may be idle (an entry of a known mobile, a move to where it stood, a removal of an
// unknown one).
class ClientModel : public RecordingSink {
public:
  void MobileEntered(uint32_t viewer, const Mobile& mobile, int place) override {
    auto [at, added] = known_[viewer].try_emplace(mobile.id, Absolute(viewer, place));
    if (!added) faults.push_back("entered twice: " + std::to_string(mobile.id));
  }
  void ObjectMoved(uint32_t viewer, uint32_t id, int place) override {
    auto found = known_[viewer].find(id);
    if (found == known_[viewer].end() || found->second == Absolute(viewer, place)) {
      faults.push_back("idle move: " + std::to_string(id));
      return;
    }
    found->second = Absolute(viewer, place);
  }
  void ObjectLeft(uint32_t viewer, uint32_t id) override {
    if (id >= server::kFirstObjectId && id < server::kFirstCreatureId) return;  // items
    if (known_[viewer].erase(id) == 0) faults.push_back("unknown left: " + std::to_string(id));
  }
  void PositionChanged(uint32_t viewer, int, int, int, bool mapChanged) override {
    if (mapChanged) known_[viewer].clear();
  }
  void Forget(uint32_t viewer) { known_.erase(viewer); }
  // Compares every viewer's knowledge with the world.
  void Check(const std::vector<uint32_t>& viewers, const std::vector<uint32_t>& mobiles) {
    for (uint32_t viewer : viewers) {
      const Mobile* body = world->Find(viewer);
      std::map<uint32_t, std::pair<int, int>> truth;
      for (uint32_t id : mobiles) {
        const Mobile* other = world->Find(id);
        if (id == viewer || other == nullptr || other->map != body->map) continue;
        if (std::abs(other->x - body->x) <= server::kViewRadius && std::abs(other->y - body->y) <= server::kViewRadius)
          truth[id] = {other->x, other->y};
      }
      if (known_[viewer] != truth) faults.push_back("view of " + std::to_string(viewer) + " differs");
    }
  }
  std::vector<std::string> faults;
  const server::World* world = nullptr;  // set once the world is made on this sink

private:
  std::pair<int, int> Absolute(uint32_t viewer, int place) const {
    const Mobile* body = world->Find(viewer);
    return {body->x + place % server::kViewSide - server::kViewRadius,
            body->y + place / server::kViewSide - server::kViewRadius};
  }
  std::map<uint32_t, std::map<uint32_t, std::pair<int, int>>> known_;
};

// Players crowd, walk through each other's views, take the portal, leave and come back, beside
// wandering creatures; after every update each player knows exactly what it sees.
TEST(WorldViewsTest, EveryViewerKnowsExactlyWhatStandsInItsView) {
  server::WorldData data;
  BuildTestWorld(data);
  for (int i = 0; i < 40; ++i)
    data.MutableCreatures().push_back({{0, kStartX - 20 + (i * 7) % 40, kStartY - 20 + (i * 11) % 40, 1100}, 3, "Rat"});
  data.AddPortal({{1, 50, 49, 0}, 0, kStartX, kStartY + 2});
  data.AddPortal({{0, kStartX + 6, kStartY - 6, 0}, 0, kStartX + 40, kStartY + 40});  // a jump on one map
  ClientModel model;
  server::World world(data, model);
  model.world = &world;
  world.SpawnCreatures();
  constexpr int kPlayers = 24;
  std::vector<uint32_t> players, mobiles;
  for (int i = 0; i < kPlayers; ++i) players.push_back(server::kFirstPlayerId + 1 + 2 * static_cast<uint32_t>(i));
  for (uint32_t i = 0; i < 41; ++i) mobiles.push_back(server::kFirstCreatureId + i);
  mobiles.insert(mobiles.end(), players.begin(), players.end());
  std::vector<bool> present(kPlayers, false);
  uint32_t random = 7;
  auto next = [&random](uint32_t range) {
    random = random * 1103515245u + 12345u;
    return (random >> 16) % range;
  };
  for (uint64_t tick = 1; tick <= 600; ++tick) {
    for (int i = 0; i < kPlayers; ++i) {
      const uint32_t id = players[static_cast<size_t>(i)];
      if (!present[static_cast<size_t>(i)]) {
        if (next(10) == 0) {
          world.AddPlayer(id, "P", 1024, 0, kStartX - 12 + static_cast<int>(next(24)),
                          kStartY - 12 + static_cast<int>(next(24)));
          present[static_cast<size_t>(i)] = true;
        }
      } else if (next(200) == 0) {
        world.RemovePlayer(id);
        model.Forget(id);
        present[static_cast<size_t>(i)] = false;
      } else if (next(3) != 0) {
        world.MovePlayer(id, static_cast<int>(next(8)) + 1);
      }
    }
    world.StepCreatures(tick);
    world.UpdateViews();
    std::vector<uint32_t> viewers;
    for (int i = 0; i < kPlayers; ++i)
      if (present[static_cast<size_t>(i)]) viewers.push_back(players[static_cast<size_t>(i)]);
    model.Check(viewers, mobiles);
    ASSERT_TRUE(model.faults.empty()) << "tick " << tick << ": " << model.faults.front();
  }
}

}  // namespace
}  // namespace server_test
