/*
 * Defines the GUI's two shared pointers, null until set, so users test them first.
 */
#include "gui/components.h"

MouseDevice* gMouseDevice = nullptr;
GuiEventDispatcher* gGuiEventDispatcher = nullptr;
