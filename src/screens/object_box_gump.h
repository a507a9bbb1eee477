#pragma once
// The trade-skill menu: what the player can make with one skill, as rows sorted by value, with
// category links for the skills that have them (the choice is remembered per kind of skill while
// the program runs) and a scroll bar past eleven rows. A double click makes the recipe; the right
// button cancels. At most one is open.
#include <array>
#include <cstdint>
#include <string_view>

#include "gui/base_gump.h"
#include "screens/object_list_item_gump.h"

class EPScrollBar;

class ObjectBoxGump : public BaseGump {
public:
  static constexpr int32_t kId = 268;
  static constexpr int32_t kScrollBarId = 31232;
  static constexpr int32_t kFirstCategoryId = 31234;
  static constexpr int32_t kLastCategoryId = 31237;
  static constexpr int32_t kFirstRowId = 31238;
  static constexpr int32_t kShownRows = 11;
  static constexpr int32_t kMaxRecipes = 127;
  static constexpr int32_t kShownSize = 128;
  static constexpr int32_t kNameSize = 64;
  static constexpr int32_t kRowPosition = 1000;  // rows below this are recipes
  // Kinds of trade skill, by the skill's name.
  static constexpr int32_t kBlacksmith = 0;
  static constexpr int32_t kWoodWorker = 1;
  static constexpr int32_t kCraftsman = 2;
  static constexpr int32_t kCooking = 5;
  static constexpr int32_t kOtherKind = -1;

  struct Recipe {
    int32_t objectType = 0;
    int32_t value = 0;
  };

  ObjectBoxGump(std::string_view skillName, int32_t iconType);

  void OnCommand(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static ObjectBoxGump* Current() { return current; }
  static int32_t KindOf(std::string_view skillName);
  // The category chosen for a kind of skill (0 until the player picks another).
  static int32_t Category(int32_t kind);
  static void ResetCategories();

  // Appends a recipe while the list has room (the rest are ignored) and rebuilds the rows.
  void AddRecipe(int32_t objectType, int32_t value);
  void RefilterRecipes();
  void RefreshRows();
  void ChooseCategory(int32_t category);

  int32_t Kind() const { return kind; }
  const char* SkillName() const { return skillName.data(); }
  int32_t RecipeCount() const { return recipeCount; }
  int32_t ShownCount() const { return shownCount; }
  const ShownRecipe& Shown(int32_t index) const { return shown[static_cast<size_t>(index)]; }
  int32_t FirstShown() const { return firstShown; }
  const EPScrollBar* ScrollBar() const { return scrollBar; }
  const ObjectListItemGump* Row(int32_t row) const { return rows[static_cast<size_t>(row)]; }

private:
  bool Keeps(int32_t family) const;
  void CreateCategoryLinks();
  // Command 80 with the type (0 cancels) when no request is pending; then the menu closes.
  void Send(int32_t objectType);

  std::array<char, kNameSize> skillName{};
  int32_t iconType = 0;
  int32_t kind = kOtherKind;
  std::array<Recipe, kMaxRecipes> recipes{};
  int32_t recipeCount = 0;
  std::array<ShownRecipe, kShownSize> shown{};
  int32_t shownCount = 0;
  int32_t firstShown = 0;
  int32_t background = -1;
  EPScrollBar* scrollBar = nullptr;
  std::array<ObjectListItemGump*, kShownRows> rows{};

  static ObjectBoxGump* current;
};
