#pragma once
// The server's map files (File03, File04): a text header, the chunk id of every chunk position
// and the placing directives that follow. The client never reads them; the local server and the
// tools do.
//
//   MORVANE-MAP 1 / map <n> / size <w> <h> / chunks / <h> lines of <w> ids / start <x> <y> /
//   directives ... / end
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MapFile {
  int32_t map = -1;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> chunks;  // width x height, row-major
  int32_t startX = -1;
  int32_t startY = -1;
  // Every line after the grid except "start" and "end", as it stands (the server interprets them).
  std::vector<std::string> directives;
};

// Reads a map file; false (and a trace line naming what was wrong) when it is missing or does not
// follow the format. Sizes are limited to 256 x 256.
bool ReadMapFile(std::string_view path, MapFile& out);
// The same from the file's bytes.
bool ParseMapFile(std::string_view text, MapFile& out);
