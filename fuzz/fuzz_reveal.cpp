// Hostile bytes as an automap reveal file: the loader must never read past the file or its grid,
// a file it takes must give back the same file when saved, and a file it refuses must leave the
// empty map and the empty map's file behind.

#include <cstdint>
#include <cstdlib>
#include <string>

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
    return 0;
  }
  for (int32_t id : maps.GetMap(0)->chunks)
    if (id != 0) abort();
  WorldMaps reread;
  if (LoadReveal(reread, digest) != RevealLoad::kLoaded) abort();
  return 0;
}
