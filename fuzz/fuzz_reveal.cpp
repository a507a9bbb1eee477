// Hostile bytes as an automap reveal file: the loader must never read past the file or its grid,
// a file it takes must give back the same file when saved, and a file it refuses must leave the
// empty map and the empty map's file behind. The same bytes then make a grid of chunk ids, which
// must come back whole from its file, and be refused once one byte of that file changes (random
// bytes almost never pass the digest, so this is what takes the loader down its accepting path).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "world/reveal_file.h"
#include "world/world_maps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("reveal");
  static const std::string digest = RevealNameDigest("Fuzz", "Player");
  static const std::string path = RevealFilePath(digest);
  static const bool folder = setup.platform.CreateFolder("Data/User_Data");
  if (!folder) abort();
  setup.NextRun();

  WriteFuzzInput(path.c_str(), data, size);
  WorldMaps maps;
  const RevealLoad result = LoadReveal(maps, digest);
  if (!maps.ShadowMatches(0)) abort();
  if (result == RevealLoad::kMissing) abort();
  const std::string again = RevealFileBytes(maps, digest);
  if (result == RevealLoad::kLoaded) {
    // Taken whole: the same bytes come out.
    if (again.size() != size || again.compare(0, size, reinterpret_cast<const char*>(data), size) != 0) abort();
  } else {
    for (int32_t id : maps.GetMap(0)->chunks)
      if (id != 0) abort();
    WorldMaps reread;
    if (LoadReveal(reread, digest) != RevealLoad::kLoaded) abort();
  }

  // The bytes as a grid: a round trip through the file, then one changed byte.
  std::vector<int32_t> grid(kRevealBlockSize / sizeof(int32_t), 0);
  std::memcpy(grid.data(), data, std::min(size, kRevealBlockSize));
  WorldMaps learned;
  learned.revealOwner = digest;
  if (!learned.SetLayout(0, grid) || !SaveReveal(learned)) abort();
  WorldMaps back;
  if (LoadReveal(back, digest) != RevealLoad::kLoaded || back.GetMap(0)->chunks != grid) abort();
  if (size == 0) return 0;
  std::string file = RevealFileBytes(learned, digest);
  const size_t at = (static_cast<size_t>(data[0]) * 1031u + size) % file.size();
  file[at] = static_cast<char>(file[at] ^ (data[size - 1] | 1));
  WriteFuzzInput(path.c_str(), reinterpret_cast<const uint8_t*>(file.data()), file.size());
  WorldMaps damaged;
  if (LoadReveal(damaged, digest) != RevealLoad::kDiscarded) abort();
  return 0;
}
