/*
 * Puts three single-colour window images and a second font into the shape store after the base
 * set-up, so windows find art of known size.
 */
#include "dialogue_windows_fixture.h"

#include <vector>

#include "gui/gui_fixture.h"
#include "render/components.h"
#include "render/shape_manager.h"

void DialogueWindowsTest::SetUp() {
  GameTest::SetUp();
  using namespace dialogue_fixture;
  const auto put = [](int number, const char* name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(gShapeManager->PutShape(number, name, bytes.data(), bytes.size())) << name;
  };
  put(120, "Book", SolidFrame(480, 330, kBookColour));
  put(121, "ConvoBox", SolidFrame(420, 380, kConvoColour));
  put(122, "OptionBox", SolidFrame(296, 352, kOptionBoxColour));
  const uint8_t* font = gShapeManager->Shape(fixture::kFontShape);
  ASSERT_NE(font, nullptr);
  // The font bytes are copied out first, so PutShape never reads from the store it is adding to.
  put(123, "Font-Book", std::vector<uint8_t>(font, font + gShapeManager->ShapeSize(fixture::kFontShape)));
}
