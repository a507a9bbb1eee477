/*
 * Parses the text form of a map into a MapFile in one forward pass. ReadMapFile loads the whole
 * file into memory and hands it to ParseMapFile, which checks the header lines in their fixed
 * order and then lets ReadGrid and ReadDirectives carry on with the same LineReader. Its line
 * count goes into the trace when something is wrong. On failure the result may hold the parts read
 * so far, so callers must look at the return value first.
 */
#include "world/map_file.h"

#include <charconv>

#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/world_geometry.h"
#include "shell/system_services.h"

namespace {

// Also bounds the grid: at 256 x 256 it has 65536 cells, so row * width + column stays well inside
// int32_t.
constexpr int32_t kMaxSide = kMapChunks;
// A map file of the largest size is about 1.3 MB; anything far beyond is not a map file.
constexpr int64_t kMaxFileBytes = 8 * 1024 * 1024;

// Splits text into lines one at a time.
class LineReader {
public:
  // Keeps a view, not a copy: the text must outlive the reader and the lines it hands out.
  explicit LineReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    const size_t end = text_.find('\n', position_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(position_, stop - position_);
    // Lines ending in CR LF read the same as lines ending in LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps over the newline. For "a\n" this gives 2, the size of the text, so a final newline
    // does not produce an extra empty line.
    position_ = stop + 1;
    ++number_;
    return true;
  }
  // The next line that is not a comment.
  bool NextContent(std::string_view& line) {
    while (Next(line)) {
      // An empty line counts as content: between header lines it fails the parse, and among the
      // directives it is stored.
      if (line.empty() || line.front() != '#') return true;
    }
    return false;
  }
  int Number() const { return number_; }

private:
  std::string_view text_;
  size_t position_ = 0;
  int number_ = 0;
};

// Reads the next space-separated integer of line from position.
bool NextInt(std::string_view line, size_t& position, int32_t& value) {
  while (position < line.size() && line[position] == ' ') ++position;
  const char* begin = line.data() + position;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Also refuses a number too large for int32_t, which from_chars reports as an error.
  if (error != std::errc() || stop == begin) return false;
  position += static_cast<size_t>(stop - begin);
  return true;
}

// "<keyword> <n>..." with exactly count integers.
bool ReadKeyword(std::string_view line, std::string_view keyword, int32_t* values, int count) {
  // Callers pass the keyword with its trailing space, so "size " does not match a longer word that
  // merely begins with "size".
  if (line.substr(0, keyword.size()) != keyword) return false;
  size_t position = keyword.size();
  for (int i = 0; i < count; ++i) {
    if (!NextInt(line, position, values[i])) return false;
  }
  // Anything after the last integer, even a space, makes the line not match.
  return position == line.size();
}

// Returns false so that a caller can trace and leave in one statement.
bool Fail(const LineReader& lines, const char* what) {
  Trace("Map file: %s at line %d", what, lines.Number());
  return false;
}

bool ReadGrid(LineReader& lines, MapFile& out) {
  out.chunks.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  std::string_view line;
  for (int32_t row = 0; row < out.height; ++row) {
    // Next rather than NextContent: a line starting with '#' inside the grid is taken as a row and
    // fails.
    if (!lines.Next(line)) return Fail(lines, "the chunk grid ends early");
    size_t position = 0;
    for (int32_t column = 0; column < out.width; ++column) {
      if (!NextInt(line, position, out.chunks[static_cast<size_t>(row * out.width + column)])) {
        return Fail(lines, "a chunk row is short");
      }
    }
    if (position != line.size()) return Fail(lines, "a chunk row is long");
  }
  return true;
}

bool ReadDirectives(LineReader& lines, MapFile& out) {
  std::string_view line;
  while (lines.NextContent(line)) {
    // Ends the parse; text after this line is not looked at.
    if (line == "end") return true;
    int32_t start[2];
    if (ReadKeyword(line, "start ", start, 2)) {
      out.startX = start[0];
      out.startY = start[1];
    } else {
      // Copied into a string of its own, since the line is a view into a buffer that ReadMapFile
      // drops on return.
      out.directives.emplace_back(line);
    }
  }
  return Fail(lines, "the file has no end line");
}

}  // namespace

bool ParseMapFile(std::string_view text, MapFile& out) {
  out = MapFile{};
  LineReader lines(text);
  std::string_view line;
  int32_t version = 0;
  if (!lines.NextContent(line) || !ReadKeyword(line, "MORVANE-MAP ", &version, 1) || version != 1) {
    return Fail(lines, "no format marker");
  }
  if (!lines.NextContent(line) || !ReadKeyword(line, "map ", &out.map, 1)) return Fail(lines, "no map number");
  int32_t size[2];
  if (!lines.NextContent(line) || !ReadKeyword(line, "size ", size, 2)) return Fail(lines, "no size");
  // Checked before the sizes are stored, so ReadGrid allocates only for a grid within the limit.
  if (size[0] < 1 || size[1] < 1 || size[0] > kMaxSide || size[1] > kMaxSide) return Fail(lines, "a size out of range");
  out.width = size[0];
  out.height = size[1];
  if (!lines.NextContent(line) || line != "chunks") return Fail(lines, "no chunk grid");
  return ReadGrid(lines, out) && ReadDirectives(lines, out);
}

bool ReadMapFile(std::string_view path, MapFile& out) {
  out = MapFile{};
  FileStream stream;
  if (path.empty() || !stream.Open(path, kFileModeRead)) {
    Trace("Map file: cannot open %.*s", static_cast<int>(path.size()), path.data());
    return false;
  }
  const int64_t size = stream.Size();
  // The upper limit also keeps the narrowing to int32_t in the read below lossless.
  if (size <= 0 || size > kMaxFileBytes) {
    Trace("Map file: %.*s has an unlikely size", static_cast<int>(path.size()), path.data());
    return false;
  }
  std::string text(static_cast<size_t>(size), '\0');
  if (stream.Read(text.data(), static_cast<int32_t>(size)) != size) {
    Trace("Map file: %.*s cannot be read", static_cast<int>(path.size()), path.data());
    return false;
  }
  return ParseMapFile(text, out);
}
