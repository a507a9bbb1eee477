#pragma once
// The component pointers of the GUI (see shell/components.h for the registry's rules).

class MouseDevice;
class GuiEventDispatcher;

extern MouseDevice* gMouseDevice;
extern GuiEventDispatcher* gGuiEventDispatcher;
