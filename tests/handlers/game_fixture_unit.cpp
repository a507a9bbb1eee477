// The in-game screen's world (a hand-made world, the object database, the camera, a scripted
// server) serves the message families' tests too; it is compiled into this suite from its one
// source, once for all of them.
#include "screens/game_fixture.cpp"
