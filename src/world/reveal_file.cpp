#include "world/reveal_file.h"

#include <cstring>
#include <vector>

#include "shell/byte_order.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/format_constants.h"
#include "files/md5_checksum.h"
#include "files/whole_file.h"
#include "shell/system_services.h"
#include "world/world_maps.h"

namespace {

constexpr char kRevealFolder[] = "Data/User_Data/";
constexpr int32_t kRevealMap = 0;
constexpr size_t kWords = kRevealBlockSize / sizeof(int32_t);

// The mask of word i: the name digest's character at (i mod 32), as a signed byte, times the
// multiplier. A file copied to another character's name therefore reads as damaged.
uint32_t MaskOf(std::string_view nameDigest, size_t word) {
  const auto character = static_cast<int8_t>(nameDigest[word % nameDigest.size()]);
  return static_cast<uint32_t>(static_cast<int32_t>(character)) * kRevealMaskMultiplier;
}

// The plain grid as the file's digest covers it: 65536 little-endian int32 in row-major order.
std::vector<uint8_t> PlainBlock(const MapDescriptor& map) {
  std::vector<uint8_t> block(kRevealBlockSize, 0);
  for (size_t word = 0; word < kWords && word < map.chunks.size(); ++word) {
    WriteLittleInt(block.data() + word * sizeof(int32_t), map.chunks[word]);
  }
  return block;
}

void MaskBlock(uint8_t* block, std::string_view nameDigest) {
  for (size_t word = 0; word < kWords; ++word) {
    uint8_t* at = block + word * sizeof(int32_t);
    WriteLittleInt(at, static_cast<int32_t>(ReadLittleWord(at) ^ MaskOf(nameDigest, word)));
  }
}

bool UsableDigest(std::string_view nameDigest) {
  return nameDigest.size() == CMD5Checksum::kDigestTextLength;
}

// Reads the file whole into bytes (undoing the scrambling of the block); false when it cannot be
// opened. A file of another size leaves bytes empty.
bool ReadRevealFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  FileStream stream;
  if (!stream.Open(path, kFileModeRead)) return false;
  if (stream.Size() != static_cast<int64_t>(kRevealFileSize)) return true;
  bytes.resize(kRevealFileSize);
  const bool whole =
      stream.Read(bytes.data(), static_cast<int32_t>(kRevealHeaderSize), 0) ==
          static_cast<int32_t>(kRevealHeaderSize) &&
      stream.ReadScrambled(bytes.data() + kRevealHeaderSize, static_cast<int32_t>(kRevealBlockSize), kRevealStreamSeed,
                           static_cast<int64_t>(kRevealHeaderSize)) == static_cast<int32_t>(kRevealBlockSize);
  if (!whole) bytes.clear();
  return true;
}

// The grid the bytes hold when their digest matches the unmasked block.
bool DecodeReveal(std::vector<uint8_t>& bytes, std::string_view nameDigest, std::vector<int32_t>& chunks) {
  if (bytes.size() != kRevealFileSize || bytes[kRevealHeaderSize - 1] != 0) return false;
  uint8_t* block = bytes.data() + kRevealHeaderSize;
  MaskBlock(block, nameDigest);
  const std::string digest = DigestBytes(block, kRevealBlockSize);
  if (std::memcmp(digest.data(), bytes.data(), CMD5Checksum::kDigestTextLength) != 0) return false;
  chunks.resize(kWords);
  for (size_t word = 0; word < kWords; ++word) {
    chunks[word] = ReadLittleInt(block + word * sizeof(int32_t));
  }
  return true;
}

}  // namespace

std::string RevealNameDigest(std::string_view serverName, std::string_view characterName) {
  std::string identity(serverName);
  identity += kRevealSeparator;
  identity += characterName;
  return DigestBytes(identity);
}

std::string RevealFilePath(std::string_view nameDigest) {
  return std::string(kRevealFolder) + std::string(nameDigest) + ".dat";
}

std::string RevealFileBytes(const WorldMaps& maps, std::string_view nameDigest) {
  const MapDescriptor* map = maps.GetMap(kRevealMap);
  if (map == nullptr || !UsableDigest(nameDigest)) return {};
  std::vector<uint8_t> block = PlainBlock(*map);
  const std::string digest = DigestBytes(block.data(), block.size());
  MaskBlock(block.data(), nameDigest);
  ScrambleStreamBytes(block.data(), block.size(), kRevealStreamSeed);
  std::string bytes(kRevealFileSize, '\0');
  std::memcpy(bytes.data(), digest.data(), CMD5Checksum::kDigestTextLength);
  std::memcpy(bytes.data() + kRevealHeaderSize, block.data(), block.size());
  return bytes;
}

bool SaveReveal(WorldMaps& maps) {
  if (!UsableDigest(maps.revealOwner)) return false;
  // A grid changed behind the client's back is not written out as what the player saw.
  if (!maps.ShadowMatches(kRevealMap)) {
    Trace("AutoMap - the learned map failed its check and is discarded");
    maps.ClearGrid(kRevealMap);
    maps.revealSaved.clear();
  }
  const std::string bytes = RevealFileBytes(maps, maps.revealOwner);
  const std::string path = RevealFilePath(maps.revealOwner);
  const std::string digest = bytes.substr(0, CMD5Checksum::kDigestTextLength);
  if (!bytes.empty() && digest == maps.revealSaved) return true;
  if (bytes.empty() || !WriteWholeFile(path, bytes.data(), bytes.size())) {
    Trace("AutoMap - cannot write %s", path.c_str());
    return false;
  }
  maps.revealSaved = digest;
  return true;
}

void DiscardReveal(WorldMaps& maps) {
  maps.ClearGrid(kRevealMap);
  // Whatever the file holds, it is not to be trusted: it is written again.
  maps.revealSaved.clear();
  SaveReveal(maps);
}

RevealLoad LoadReveal(WorldMaps& maps, std::string_view nameDigest) {
  if (!UsableDigest(nameDigest)) return RevealLoad::kMissing;
  if (!maps.revealOwner.empty() && maps.revealOwner != nameDigest) {
    // Another character's grid: kept in its own file, and not shown to this one.
    SaveReveal(maps);
    maps.ClearGrid(kRevealMap);
  }
  if (maps.revealOwner != nameDigest) maps.revealSaved.clear();
  maps.revealOwner.assign(nameDigest);
  const std::string path = RevealFilePath(nameDigest);
  if (gFileManager == nullptr || gFileManager->Exists(path) == 0) return RevealLoad::kMissing;
  std::vector<uint8_t> bytes;
  if (!ReadRevealFile(path, bytes)) {
    // Present but unreadable now (rights, a lock): kept for a later run rather than replaced.
    Trace("AutoMap - cannot open %s", path.c_str());
    maps.revealOwner.clear();
    return RevealLoad::kMissing;
  }
  std::vector<int32_t> chunks;
  if (!DecodeReveal(bytes, nameDigest, chunks) || !maps.SetLayout(kRevealMap, chunks)) {
    Trace("AutoMap - %s does not match its digest; the map starts empty", path.c_str());
    DiscardReveal(maps);
    return RevealLoad::kDiscarded;
  }
  maps.revealSaved.assign(reinterpret_cast<const char*>(bytes.data()), CMD5Checksum::kDigestTextLength);
  return RevealLoad::kLoaded;
}
