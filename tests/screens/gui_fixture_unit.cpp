// The GUI tests' fixture (hand-made shapes, the dispatcher, a recording host) serves the screens'
// tests too; it is compiled into this suite from its one source.
#include "gui/gui_fixture.cpp"
