#pragma once
// The screens that exist at most once, remembered process-wide while they are open (see
// shell/components.h for the registry's rules: null means not open).
class TitleScreen;
class MainMenu;
class LaunchGump;
class ConnectionMenu;
class CharacterCreation;

extern TitleScreen* gTitleScreen;
extern MainMenu* gMainMenu;
extern LaunchGump* gLaunchGump;
extern ConnectionMenu* gConnectionMenu;
extern CharacterCreation* gCharacterCreation;
