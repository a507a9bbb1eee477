/*
 * Builds a command record; the fields not set here keep their defaults.
 */
#include "gui/gui_event.h"

GuiEvent MakeCommand(BaseGump* target, BaseGump* source, intptr_t value, int32_t id) {
  GuiEvent event;
  event.kind = EventCommand;
  event.value = value;
  event.id = id;
  event.target = target;
  event.source = source;
  return event;
}
