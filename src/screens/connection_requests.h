#pragma once
// What the screens ask of the connection: start it, leave the server, keep the slot a new
// character is made for, and the login commands the character screens send.
#include <cstdint>
#include <string_view>

struct NewCharacter;

// Connects to the host and port of the command line.
void StartConnecting();
// Leaves the server, which ends the program.
void LeaveServer();
void StoreSelectedSlot(int32_t slot);
int32_t SelectedSlot();

// Leave with the next send.
void SendSelectCharacter(int32_t slot);
void SendCreateCharacter(int32_t slot, const NewCharacter& character);
void SendDeleteCharacter(int32_t slot);
// Leaves at once, with whatever else is waiting.
void SendCancelCreation();
