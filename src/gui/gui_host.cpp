/*
 * Holds the single host pointer, null until an implementation is installed.
 */
#include "gui/gui_host.h"

GuiHost* gGuiHost = nullptr;
