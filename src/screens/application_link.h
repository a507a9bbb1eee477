#pragma once
// What the screens and the login messages need of the application object, which sits above
// them: the character and server names, the title song and the install sequences
// of the component groups. The application installs one implementation in
// gApplicationLink at start-up; while it is null those requests are skipped.
#include <cstdint>
#include <string_view>

class ApplicationLink {
public:
  virtual ~ApplicationLink() = default;

  virtual std::string_view CharacterName() = 0;
  virtual void SetCharacterName(std::string_view name) = 0;
  virtual std::string_view ServerName() = 0;
  // Stores the name and creates the server's data-set folder.
  virtual void SetServerName(std::string_view name) = 0;

  // The title song, looping, when music is on and the music manager exists.
  virtual void PlayTitleSong() = 0;

  // Loads the world's tables, showing each step on the launch console.
  virtual void InstallGameComponents() = 0;
  virtual bool GameComponentsInstalled() = 0;
  // Takes the connection, chat log, camera and socket library down.
  virtual void UninstallClientComponents() = 0;
};

extern ApplicationLink* gApplicationLink;
