#pragma once
// The component pointers of the files layer (see shell/components.h for the registry's rules).

class FileManager;
class FileCrcChecker;
class ChatLog;

extern FileManager* gFileManager;
extern FileCrcChecker* gFileCrcChecker;
extern ChatLog* gChatLog;
