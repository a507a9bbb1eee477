#include "screens/creation_state.h"

// The names as the form has always shown them; the tab in "Tundrian\t(Male)" is deliberate and
// kept.
const std::array<CreationFigure, kFigureCount> kCreationFigures = {{
    {"Human (Male)", 1024},
    {"Human (Female)", 1025},
    {"Elf (Male)", 1036},
    {"Elf (Female)", 1037},
    {"Night Elf (Male)", 1028},
    {"Night Elf (Female)", 1029},
    {"Komdoan (Male)", 1030},
    {"Komdoan (Female)", 1031},
    {"Gnoll (Male)", 1034},
    {"Gnoll (Female)", 1035},
    {"Orc (Male)", 1032},
    {"Orc (Female)", 1033},
    {"Brimlock (Male)", 1026},
    {"Brimlock (Female)", 1027},
    {"Tundrian\t(Male)", 1038},
    {"Tundrian (Female)", 1039},
}};

const std::array<const char*, kProfessionCount> kProfessionNames = {"Warrior", "Blacksmith", "Farmer", "Cook"};

CreationState gCreationState;
