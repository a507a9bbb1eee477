// The flat id map against the standard one over a long run of random puts, erases and finds,
// dense enough that runs wrap around the table's end.
#include "server/id_map.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace server_test {
namespace {

TEST(IdMapTest, AgreesWithTheStandardMapThroughPutsAndErases) {
  server::IdMap<int> map;
  std::unordered_map<uint32_t, int> reference;
  uint32_t random = 99;
  auto next = [&random] {
    random = random * 1103515245u + 12345u;
    return random >> 8;
  };
  for (int step = 0; step < 200000; ++step) {
    // Few distinct keys, spread over the whole range: long clusters, many collisions.
    const uint32_t id = 1 + (next() % 300) * 0x9E3779u;
    switch (next() % 3) {
      case 0:
        map.Put(id, step);
        reference[id] = step;
        break;
      case 1:
        EXPECT_EQ(map.Erase(id), reference.erase(id) == 1);
        break;
      default: {
        const int* found = map.Find(id);
        auto known = reference.find(id);
        ASSERT_EQ(found != nullptr, known != reference.end()) << step;
        if (found != nullptr) {
          EXPECT_EQ(*found, known->second);
        }
      }
    }
    ASSERT_EQ(map.size(), reference.size());
  }
  size_t visited = 0;
  map.ForEach([&](uint32_t id, int value) {
    ++visited;
    EXPECT_EQ(reference.at(id), value);
  });
  EXPECT_EQ(visited, reference.size());
  map.Clear();
  EXPECT_EQ(map.Find(1), nullptr);
}

}  // namespace
}  // namespace server_test
