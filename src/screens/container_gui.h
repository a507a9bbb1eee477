#pragma once
// The window showing a container's contents (the player's backpack, the bank, a chest): each item
// is drawn at the pixel place the server gives it, and the player picks items up, uses them or
// answers the target cursor with them. A child of the in-game screen, which finds a container's
// window by its id and the container's object id.
#include <array>
#include <cstdint>

#include "gui/panel_gump.h"

class ContainerGUI : public PanelGump {
public:
  static constexpr int32_t kId = 28672;
  static constexpr int32_t kMaxItems = 768;
  // The item area's corner inside the window.
  static constexpr int32_t kItemLeft = 8;
  static constexpr int32_t kItemTop = 32;
  static constexpr int32_t kBackgroundShape = 1;

  struct ItemSlot {
    int32_t objectId = 0;
    int32_t animated = 0;  // copied from the object's type
    int32_t figure = 0;    // an animation instance when animated, else a still tile
    int32_t spare = 0;
  };

  // Opens at a random place on the right of the screen and marks the container open; the caller
  // moves the player's backpack to its saved place.
  ContainerGUI(BaseGump* parent, int32_t containerId);

  void OnLeftButton(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // Lists the object (or refreshes its record) while fewer than kMaxItems are listed.
  void AddContainerItem(int32_t objectId);
  void RemoveContainerItem(int32_t objectId);
  bool HasContainerItem(int32_t objectId) const;
  // The listed item whose opaque pixel lies under the window point, the last listed first; -1 for
  // none.
  int32_t ContainerItemAt(int32_t localX, int32_t localY) const;
  int32_t ItemCount() const { return itemCount; }
  int32_t ItemObject(int32_t index) const;
  bool IsBackpack() const;
  // "Your Backpack", the name of a container that lies somewhere, else "Your Bank".
  const char* Title() const;

  // The window of the container among the screen's children, or null.
  static ContainerGUI* Find(const BaseGump* screen, int32_t containerId);
  // Every container window of the screen drops the object (a worn object leaves its window).
  static void RemoveFromAll(const BaseGump* screen, int32_t objectId);
  // Every container window except the player's backpack closes (the player moved).
  static void CloseAllButBackpack(const BaseGump* screen);
  // The topmost container window under a point of the screen, or null.
  static ContainerGUI* At(const BaseGump* screen, int32_t x, int32_t y);

  int32_t containerId = 0;
  std::array<ItemSlot, kMaxItems> items{};
  int32_t itemCount = 0;
  float timer = 0.0f;

private:
  int32_t IndexOf(int32_t objectId) const;
  void FillSlot(ItemSlot& slot, int32_t objectId) const;
  static void ReleaseSlot(ItemSlot& slot);
  static int32_t SlotTile(const ItemSlot& slot);
  void PressItem(const GuiEvent& event, int32_t objectId);
};
