/*
 * Moves the process into a private temporary folder for each test, so that the relative names
 * tests use land there, and points the globals gPlatform and gFileManager at objects the fixture
 * owns. SetUp saves the old folder and platform before it replaces them, and TearDown undoes the
 * steps in reverse. A derived fixture that overrides either one has to call the base version too.
 */
#pragma once
// A fresh temporary game folder as the working folder, the headless platform and a file manager
// installed for the duration of one test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/components.h"
#include "files/file_manager.h"
#include "platform/headless_platform.h"

class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    previousFolder_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-files-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    previousPlatform_ = gPlatform;
    gPlatform = &platform_;
    manager_ = std::make_unique<FileManager>();
    manager_->Init();
    gFileManager = manager_.get();
  }

  void TearDown() override {
    // The global is cleared first, so it never points at a manager that is already destroyed.
    gFileManager = nullptr;
    manager_.reset();
    gPlatform = previousPlatform_;
    std::filesystem::current_path(previousFolder_);
    // The overload with an error code does not throw, so a failed removal cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every path under the game folder, relative to it, so tests can check what was created.
  std::vector<std::string> FolderContents() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      names.push_back(std::filesystem::relative(entry.path(), folder_).string());
    }
    return names;
  }

  HeadlessPlatform platform_;
  std::unique_ptr<FileManager> manager_;
  std::filesystem::path folder_;

private:
  std::filesystem::path previousFolder_;
  Platform* previousPlatform_ = nullptr;
};
