/*
 * Defines the renderer's shared component pointers, which start out null.
 */
#include "render/components.h"

VideoSystem* gVideoSystem = nullptr;
TinyFont* gTinyFont = nullptr;
ShapeManager* gShapeManager = nullptr;
