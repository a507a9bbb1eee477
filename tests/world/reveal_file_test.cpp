// The automap's reveal file: written and read back whole, tied to its character by the masking,
// and discarded (replaced by the empty map's file) when a byte changed, when it is cut short or
// when it is another character's file; the grid's protected copy catches a change made in memory.
#include "world/reveal_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/format_constants.h"
#include "files/md5_checksum.h"
#include "world/world_maps.h"
#include "world_fixture.h"

namespace {

class RevealFileTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    digest = RevealNameDigest("Harbour", "Ysolde");
    path = RevealFilePath(digest);
    ASSERT_TRUE(WriteBytes("Data/User_Data/.keep", ""));
  }

  // A few chunks learned at the corners and in the middle.
  static void Learn(WorldMaps& maps) {
    maps.RecordChunk(0, 0, 0, 7);
    maps.RecordChunk(0, 255, 0, 2047);
    maps.RecordChunk(0, 128, 77, 4095);
    maps.RecordChunk(0, 255, 255, -3);
  }
  static bool SameGrid(const WorldMaps& a, const WorldMaps& b) { return a.GetMap(0)->chunks == b.GetMap(0)->chunks; }
  static bool Empty(const WorldMaps& maps) {
    for (int32_t id : maps.GetMap(0)->chunks)
      if (id != 0) return false;
    return true;
  }
  std::string SavedFile() { return folder_->ReadFile(path); }

  std::string digest;
  std::string path;
};

TEST_F(RevealFileTest, TheNameIsTheDigestOfServerSeparatorAndCharacter) {
  EXPECT_EQ(digest, DigestBytes(std::string("Harbour") + kRevealSeparator + "Ysolde"));
  EXPECT_EQ(path, "Data/User_Data/" + digest + ".dat");
  EXPECT_NE(RevealNameDigest("Harbour", "Ysolde2"), digest);
  EXPECT_NE(RevealNameDigest("Harbour2", "Ysolde"), digest);
}

TEST_F(RevealFileTest, ASavedGridLoadsBackWholeAndItsHeaderIsThePlainGridsDigest) {
  WorldMaps saved;
  Learn(saved);
  saved.revealOwner = digest;
  ASSERT_TRUE(SaveReveal(saved));
  const std::string bytes = SavedFile();
  ASSERT_EQ(bytes.size(), kRevealFileSize);
  std::vector<uint8_t> plain(kRevealBlockSize, 0);
  auto put = [&plain](size_t cell, int32_t id) {
    for (int i = 0; i < 4; ++i) plain[cell * 4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
  };
  put(0, 7);
  put(255, 2047);
  put(77 * 256 + 128, 4095);
  put(65535, -3);
  EXPECT_EQ(bytes.substr(0, 32), DigestBytes(plain.data(), plain.size()));
  EXPECT_EQ(bytes[32], '\0');
  // Neither the ids nor their plain bytes show in the file.
  EXPECT_NE(bytes.substr(kRevealHeaderSize, 8), std::string(reinterpret_cast<const char*>(plain.data()), 8));

  WorldMaps loaded;
  EXPECT_EQ(LoadReveal(loaded, digest), RevealLoad::kLoaded);
  EXPECT_TRUE(SameGrid(saved, loaded));
  EXPECT_TRUE(loaded.ShadowMatches(0));
  EXPECT_EQ(loaded.ReadRecordedChunk(0, 128, 77), 4095);
  EXPECT_FALSE(folder_->Exists(path + ".new"));
}

TEST_F(RevealFileTest, NoFileLeavesTheGridAsItWasAndWritesNothing) {
  WorldMaps maps;
  Learn(maps);
  EXPECT_EQ(LoadReveal(maps, digest), RevealLoad::kMissing);
  EXPECT_EQ(maps.ReadRecordedChunk(0, 0, 0), 7);
  EXPECT_FALSE(folder_->Exists(path));
  EXPECT_EQ(maps.revealOwner, digest);
}

struct DamageCase {
  const char* what;
  size_t offset;    // a byte flipped here, or
  int keep;         // the file cut to this many bytes (-1: not cut)
  bool otherOwner;  // or the file is read as another character's
};

TEST_F(RevealFileTest, ADamagedFileIsDiscardedAndTheEmptyMapWrittenInItsPlace) {
  const std::vector<DamageCase> cases = {
      {"a byte of the block", kRevealHeaderSize + 1000, -1, false},
      {"the last byte", kRevealFileSize - 1, -1, false},
      {"a byte of the digest", 5, -1, false},
      {"the header's zero", 32, -1, false},
      {"cut inside the block", 0, static_cast<int>(kRevealHeaderSize) + 4096, false},
      {"cut inside the header", 0, 10, false},
      {"empty", 0, 0, false},
      {"another character's file", 0, -1, true},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    WorldMaps saved;
    Learn(saved);
    saved.revealOwner = digest;
    ASSERT_TRUE(SaveReveal(saved));
    std::string bytes = SavedFile();
    if (c.keep >= 0) {
      bytes.resize(static_cast<size_t>(c.keep));
    } else if (!c.otherOwner) {
      bytes[c.offset] = static_cast<char>(bytes[c.offset] ^ 0x10);
    }
    const std::string reader = c.otherOwner ? RevealNameDigest("Harbour", "Other") : digest;
    ASSERT_TRUE(WriteBytes(RevealFilePath(reader), bytes));

    WorldMaps loaded;
    loaded.RecordChunk(0, 3, 3, 99);  // learned before the file was read: gone with the damage
    EXPECT_EQ(LoadReveal(loaded, reader), RevealLoad::kDiscarded);
    EXPECT_TRUE(Empty(loaded));
    EXPECT_TRUE(loaded.ShadowMatches(0));
    // The file now holds the empty map, and reads as such.
    WorldMaps again;
    EXPECT_EQ(LoadReveal(again, reader), RevealLoad::kLoaded);
    EXPECT_TRUE(Empty(again));
  }
}

TEST_F(RevealFileTest, AnotherCharactersGridIsSavedForItAndNotShownToTheNext) {
  WorldMaps maps;
  ASSERT_EQ(LoadReveal(maps, digest), RevealLoad::kMissing);
  Learn(maps);
  const std::string next = RevealNameDigest("Harbour", "Brannoc");
  EXPECT_EQ(LoadReveal(maps, next), RevealLoad::kMissing);
  EXPECT_TRUE(Empty(maps));
  WorldMaps first;
  EXPECT_EQ(LoadReveal(first, digest), RevealLoad::kLoaded);
  EXPECT_EQ(first.ReadRecordedChunk(0, 255, 0), 2047);
}

TEST_F(RevealFileTest, NothingIsSavedBeforeTheCharacterIsKnown) {
  WorldMaps maps;
  Learn(maps);
  EXPECT_FALSE(SaveReveal(maps));
  EXPECT_EQ(platform.traces.size(), 0u);
}

TEST_F(RevealFileTest, AChangeToTheGridInMemoryFailsTheCheckedReadAndDiscardingWritesTheEmptyFile) {
  WorldMaps maps;
  maps.revealOwner = digest;
  Learn(maps);
  int32_t id = 0;
  ASSERT_TRUE(maps.ReadCheckedChunk(0, 255, 0, id));
  EXPECT_EQ(id, 2047);
  maps.GetMap(0)->chunks[255] = 1;  // an outside program's edit: the shadow still says 2047
  EXPECT_FALSE(maps.ReadCheckedChunk(0, 255, 0, id));
  EXPECT_EQ(id, 0);
  DiscardReveal(maps);
  EXPECT_TRUE(Empty(maps));
  EXPECT_TRUE(maps.ReadCheckedChunk(0, 255, 0, id));
  WorldMaps loaded;
  EXPECT_EQ(LoadReveal(loaded, digest), RevealLoad::kLoaded);
  EXPECT_TRUE(Empty(loaded));
}

}  // namespace

namespace {

TEST_F(RevealFileTest, AGridChangedInMemoryIsSavedAsTheEmptyMap) {
  WorldMaps maps;
  maps.revealOwner = digest;
  Learn(maps);
  maps.GetMap(0)->chunks[300] = 9;  // not through RecordChunk: the shadow disagrees
  ASSERT_TRUE(SaveReveal(maps));
  EXPECT_TRUE(Empty(maps));
  WorldMaps loaded;
  EXPECT_EQ(LoadReveal(loaded, digest), RevealLoad::kLoaded);
  EXPECT_TRUE(Empty(loaded));
}

TEST_F(RevealFileTest, AnUnchangedGridIsNotWrittenAgainAndAChangedOneIs) {
  WorldMaps maps;
  maps.revealOwner = digest;
  Learn(maps);
  ASSERT_TRUE(SaveReveal(maps));
  ASSERT_TRUE(std::filesystem::remove(folder_->Path() + "/" + path));
  // A server ending reveal after reveal costs no disc writes while nothing new was learned.
  EXPECT_TRUE(SaveReveal(maps));
  EXPECT_FALSE(folder_->Exists(path));
  maps.RecordChunk(0, 1, 1, 5);
  EXPECT_TRUE(SaveReveal(maps));
  WorldMaps loaded;
  EXPECT_EQ(LoadReveal(loaded, digest), RevealLoad::kLoaded);
  EXPECT_EQ(loaded.ReadRecordedChunk(0, 1, 1), 5);
}

}  // namespace
