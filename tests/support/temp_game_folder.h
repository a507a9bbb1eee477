#pragma once
// A fresh temporary game folder that becomes the working folder for the life of the object; the
// previous working folder comes back and the folder is removed afterwards.
#include <string>
#include <string_view>

class TempGameFolder {
public:
  TempGameFolder();
  ~TempGameFolder();
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes bytes to a file under the folder (parent folders are made); false on failure.
  bool WriteFile(std::string_view relativePath, std::string_view bytes) const;
  // The whole file, or an empty text when it cannot be read.
  std::string ReadFile(std::string_view relativePath) const;
  bool Exists(std::string_view relativePath) const;

private:
  std::string path_;
  std::string previous_;
};
