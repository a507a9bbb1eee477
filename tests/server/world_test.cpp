// The world's rules on their own: what each player is told as mobiles come, move and go, which
// steps are refused, when the chunk block is sent again, and the creatures' deterministic walk.
#include "server/world.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace server_test
