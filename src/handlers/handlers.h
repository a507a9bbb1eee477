#pragma once
// The message families, one file each, each registering its handlers with RegisterHandler
// (dispatch_table.h) when the table is installed.

void RegisterLoginHandlers();   // login.cpp: handshake, login, characters, server notices
void RegisterWorldHandlers();   // world.cpp: world, objects, the player
void RegisterChatHandlers();    // chat.cpp: chat, text, dialogue, books
void RegisterItemHandlers();    // items.cpp: containers, items, trade, shops
void RegisterSocialHandlers();  // social.cpp: guild, pets, other players
void RegisterStoreHandlers();   // store.cpp: the store's catalogue, purchases, tokens
