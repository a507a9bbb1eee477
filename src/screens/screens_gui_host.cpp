#include "screens/screens_gui_host.h"

#include "net/client_services.h"
#include "net/components.h"
#include "world/animation_system.h"
#include "world/components.h"
#include "world/object_type.h"
#include "world/object_type_manager.h"

void ScreensGuiHost::RunModalFrame() {
  if (inner_) inner_->RunModalFrame();
}

void ScreensGuiHost::SetDialogOpen(bool open) {
  if (gClientServices) gClientServices->dialogOpen = open ? 1 : 0;
}

void ScreensGuiHost::SetGameKeys(bool enabled) {
  if (inner_) inner_->SetGameKeys(enabled);
}

bool ScreensGuiHost::TypeFigure(int32_t type, bool& animated, int32_t& icon) {
  const ObjectType* found = gObjectTypeManager ? gObjectTypeManager->GetType(type) : nullptr;
  if (!found) return false;
  animated = found->anim != 0;
  icon = found->icon;
  return true;
}

int32_t ScreensGuiHost::CreateAnimationInstance(int32_t definition) {
  if (!gAnimationSystem) return 0;
  const int32_t instance = gAnimationSystem->CreateInstance(definition);
  return instance > 0 ? instance : 0;
}

void ScreensGuiHost::ReleaseAnimationInstance(int32_t instance) {
  if (gAnimationSystem) gAnimationSystem->ReleaseInstance(instance);
}

int32_t ScreensGuiHost::AnimationInstanceTile(int32_t instance) {
  return gAnimationSystem ? gAnimationSystem->InstanceTile(instance) : 0;
}
