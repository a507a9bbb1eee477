// morvane-data: writes the demo data set into a game folder, or a contact sheet of its art.
#include <cstdio>
#include <cstring>
#include <string>

#include "datagen/contact_sheet.h"
#include "datagen/data_set.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: morvane-data --out <game folder> [--server <name>]\n"
               "       morvane-data --sheet <file.bmp>\n");
  // Exit code 2 means a bad command line; 1 means the output could not be written.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, sheet, server = datagen::kDefaultServerName;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    // An option given last without its value matches none of the branches and ends in the usage
    // text. When an option is repeated, the last value wins.
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--server") == 0 && hasValue) {
      server = argv[++i];
    } else if (std::strcmp(argv[i], "--sheet") == 0 && hasValue) {
      sheet = argv[++i];
    } else {
      return Usage();
    }
  }
  // Equal means both or neither were given, and exactly one is required. An empty value counts as
  // not given.
  if (out.empty() == sheet.empty()) return Usage();
  if (!sheet.empty()) {
    if (!datagen::WriteContactSheet(sheet)) return 1;
    std::printf("morvane-data: contact sheet written to %s\n", sheet.c_str());
    return 0;
  }
  // WriteDataSet checks the name too, but testing it here gives a clearer message and exit code 2
  // instead of 1.
  if (!datagen::IsServerFolderName(server)) {
    std::fprintf(stderr, "morvane-data: '%s' is not a plain folder name (letters, digits, '-', '_', '.')\n",
                 server.c_str());
    return 2;
  }
  if (!datagen::WriteDataSet(out, server)) {
    std::fprintf(stderr, "morvane-data: the data set could not be written\n");
    return 1;
  }
  std::printf("morvane-data: data set for server '%s' written to %s\n", server.c_str(), out.c_str());
  return 0;
}
