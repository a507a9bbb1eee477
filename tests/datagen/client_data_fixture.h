#pragma once
// A temporary game folder holding the client's own data files as morvane-data writes them, with
// the client's file manager and shape manager installed over them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/temp_game_folder.h"
#include "files/file_manager.h"
#include "render/shape_manager.h"

class ClientDataFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // The whole of a file under the game folder.
  std::string Read(const std::string& relativePath) const { return folder_->ReadFile(relativePath); }

  std::unique_ptr<TempGameFolder> folder_;
  std::unique_ptr<FileManager> files_;
  std::unique_ptr<ShapeManager> shapes_;
  FileManager* previousFiles_ = nullptr;
  ShapeManager* previousShapes_ = nullptr;
};
