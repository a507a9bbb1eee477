/*
 * Holds the process-wide screen pointers, null at program start, and the one shared record of a
 * new character.
 */
#include "screens/components.h"

#include "screens/application_link.h"
#include "screens/new_character.h"

TitleScreen* gTitleScreen = nullptr;
MainMenu* gMainMenu = nullptr;
LaunchGump* gLaunchGump = nullptr;
ConnectionMenu* gConnectionMenu = nullptr;
CharacterCreation* gCharacterCreation = nullptr;
ApplicationLink* gApplicationLink = nullptr;

NewCharacter gNewCharacter;
