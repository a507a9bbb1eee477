/*
 * Defines the files layer's component pointers, null until components are assigned.
 */
#include "files/components.h"

FileManager* gFileManager = nullptr;
FileCrcChecker* gFileCrcChecker = nullptr;
ChatLog* gChatLog = nullptr;
