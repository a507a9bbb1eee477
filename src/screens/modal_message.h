#pragma once
// A message box run modally: the caller waits here until the player answers it.
#include <cstdint>

// An "Ok" box with the text.
void ShowMessage(const char* text);
// A "Yes" / "No" box with the question; true for "Yes".
bool AskYesNo(const char* question);
