#pragma once
// The component pointers of the application (see shell/components.h for the registry's rules).

class CMorvaneClient;

extern CMorvaneClient* gApp;
