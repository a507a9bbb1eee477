#pragma once
// Data files are found by logical name. The client's own files live directly under "Data"; the
// data set of the server in use lives in a folder under "Data" named after the server.
#include <string>
#include <string_view>

// The path of a data file by logical name ("Types", "Shapes", ...), relative to the game folder.
// An unknown name shows the "FILE ERROR!" box and yields an empty path.
std::string DataFilePath(std::string_view logicalName);
// "Data/<data-set folder>/<fileName>"; empty while the data-set folder is unset (refused).
std::string DataSetPath(std::string_view fileName);
// For a data file the client cannot start usefully without (the palette, the shapes): a trace line
// naming it and a message box saying which file it is and how a fresh data set is written.
void ReportUnusableDataFile(std::string_view path);
// "File" followed by n in at least two digits.
std::string NumberedFileName(int n);

// The longest data-set folder name accepted.
constexpr size_t kMaxDataSetFolderName = 63;

// True for a name that can stand as one folder under "Data": at most 63 bytes, no '/', '\\' or
// control byte, and not "." or "..". The empty name is allowed (the files then sit in "Data//").
bool IsPlainFolderName(std::string_view name);
// Sets the data-set folder (the server name). A name that is not a plain folder name leaves the
// folder unset, so nothing of the data set can be opened or created, and traces the refusal.
// Returns true when the name was accepted.
bool SetDataSetFolder(std::string_view name);
// The accepted folder name (empty when unset or set to the empty name).
std::string_view DataSetFolder();
bool DataSetFolderIsSet();
// "Data/<data-set folder>": the folder to create for the server; empty while unset.
std::string DataSetFolderPath();
