#pragma once
// What the world's tests stand on: the headless platform and a file manager over a temporary game
// folder, writers for small hand-made table files, and the demo data set that morvane-data writes
// (made once per test run, shared by every test that reads it).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "../support/headless_test.h"
#include "../support/temp_game_folder.h"
#include "files/file_manager.h"

class KeyedRecord;

class WorldTest : public HeadlessTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A table file: a 4-byte prefix, then count records, each filled by fill (an empty one when
  // fill adds nothing).
  bool WriteTable(const std::string& path, int count, const std::function<void(int, KeyedRecord&)>& fill);
  // A marked skill file of count records.
  bool WriteSkillFile(const std::string& path, int count, const std::function<void(int, KeyedRecord&)>& fill);
  bool WriteBytes(const std::string& path, const std::string& bytes) { return folder_->WriteFile(path, bytes); }

  std::unique_ptr<TempGameFolder> folder_;
  std::unique_ptr<FileManager> files_;
};

// The same over the shared demo data set: the working folder is its game folder and the data-set
// folder is set to its server's name, so the components' Install() finds the files.
class DataSetTest : public HeadlessTest {
protected:
  static constexpr const char* kServer = "Test";
  void SetUp() override;
  void TearDown() override;
  // "Data/Test/<file>".
  static std::string DataPath(const char* file);
  // The game folder holding the data set ("" when morvane-data could not be run).
  static const std::string& GameFolder();

  std::unique_ptr<FileManager> files_;
  std::string previousFolder_;
};

// Installs every world component from the current data-set folder and removes them again.
void InstallAllGameComponents();
void UninstallAllGameComponents();
