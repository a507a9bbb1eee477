#include "handlers/handlers.h"

// The family's handlers are not built yet: its types stay unregistered, and a frame that carries
// one drops the link as an unknown type does.
void RegisterSocialHandlers() {}
