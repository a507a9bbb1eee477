#pragma once
// The one table from a server message's logical type to its handler. Each message family
// registers its handlers into it (handlers.h); a type without a handler (not in the catalogue, or
// its family not built yet) cannot be skipped, because messages carry no length, so it ends the
// dispatch and drops the link. Types 38 and 126 carry no fields and do nothing.
#include <cstdint>

#include "net/connection_hooks.h"

class PacketStream;

// Reads exactly the message's fields from link and acts on them.
using MessageHandler = DispatchStep (*)(PacketStream& link);

// Empties the table, registers the no-operation types and then every family. Idempotent.
void InstallDispatchTable();
// For the families' Register functions: the handler of one logical type (replaces an earlier one).
void RegisterHandler(uint8_t type, MessageHandler handler);
// True when the type has a handler (its family is built).
bool HasHandler(uint8_t type);
// Runs the handler of type; without one: a trace line, the link failed, kEnd.
DispatchStep DispatchMessage(uint8_t type, PacketStream& link);
