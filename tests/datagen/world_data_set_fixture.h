#pragma once
// The server's data set written once into a temporary folder, with the client's file manager
// installed, and small readers for what the tests check.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/temp_game_folder.h"
#include "files/file_manager.h"

struct TypeRow {
  std::string name;
  int32_t anim = 0, icon = 0, fam = 0, flags = 0, alignment = 0, lightValue = 0, lightRadius = 0;
  bool hasAlignmentKey = false;
};

struct AnimationRow {
  std::array<char, 17> name{};
  int32_t speed = 0, random = 0, type = 0, nframes = 0, attack = 0;
  std::array<int32_t, 8> frames{};
};

// A parsed map file: the chunk grid and the directives after it.
struct MapFile {
  std::vector<int32_t> chunks;  // 256 x 256
  int startX = -1, startY = -1;
  std::vector<std::vector<std::string>> directives;  // each split on spaces
  bool ended = false;
};

class WorldDataSetTest : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static std::string Path(const char* file) { return "Data/Test/" + std::string(file); }
  // Read through the client's keyed record reader.
  static std::vector<TypeRow> ReadTypes();
  static std::vector<AnimationRow> ReadAnimations();
  // Tile records after the XOR, as the client holds them.
  static std::vector<uint8_t> ReadTiles();
  // Chunk tile numbers in cell order, the stored word order undone.
  static std::vector<std::array<uint16_t, 256>> ReadChunks(const char* file);
  static MapFile ReadMap(const char* file);

  static std::unique_ptr<TempGameFolder> folder_;
  std::unique_ptr<FileManager> files_;
  FileManager* previous_ = nullptr;
};
