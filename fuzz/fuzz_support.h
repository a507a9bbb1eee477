#pragma once
// What every file-loader fuzz target stands on: a temporary working folder for the run, the
// headless platform (its trace lines kept) and a file manager, and a way to put the hostile
// bytes into a file the loader then opens as it would in the game folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/file_manager.h"
#include "platform/headless_platform.h"
#include "files/components.h"

class FuzzFolder {
public:
  explicit FuzzFolder(const char* name) {
    std::string pattern = std::string("/tmp/fuzz-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) abort();
    folder = pattern;
    gPlatform = &platform;
    gFileManager = &manager;
    manager.Init();
  }
  // The run's folder goes when the fuzzer exits normally.
  ~FuzzFolder() {
    gPlatform = nullptr;
    gFileManager = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  // Keeps the trace list from growing over millions of runs.
  void NextRun() { platform.traces.clear(); }

  std::string folder;
  HeadlessPlatform platform;
  FileManager manager;
};

inline void WriteFuzzInput(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}
