#pragma once
// Writes the complete demo data set into a game folder: the client's own files under Data/ and the
// server's data set under Data/<server name>/.
#include <string>
#include <string_view>

namespace datagen {

constexpr char kDefaultServerName[] = "Morvane";

// A server name is used as a folder name: plain letters, digits, '-', '_' and '.', not starting
// with '.', 1 to 32 characters.
bool IsServerFolderName(std::string_view name);

// Writes everything (the client's files, the music file and the server's data set); false (with a trace line) when a
// file could not be written or the server name is not a plain folder name.
bool WriteDataSet(const std::string& gameFolder, const std::string& serverName);

// The client's own files only: Data00 .. Data03 and the filter words Data05 in dataFolder (made when missing); the music file
// is written separately.
bool WriteClientFiles(const std::string& dataFolder);

}  // namespace datagen
