#pragma once
// The component pointers of the renderer (see shell/components.h for the registry's rules).

class VideoSystem;
class TinyFont;
class ShapeManager;

extern VideoSystem* gVideoSystem;
extern TinyFont* gTinyFont;
extern ShapeManager* gShapeManager;
