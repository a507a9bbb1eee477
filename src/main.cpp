// The client's process entry: puts the SDL2 platform in place and runs the program's entry.
#include "platform/sdl/sdl_platform.h"
#include "app/entry.h"

int main(int argc, char** argv) {
  SdlPlatform platform;
  gPlatform = &platform;
  const int exitCode = MorvaneEntry(argc, argv);
  gPlatform = nullptr;
  return exitCode;
}
