#pragma once
// The book, conversation and pet windows on the in-game fixture: their window images as solid
// blocks of the sizes the data set's art has, and the book font as a copy of the window font, so
// the windows are laid out as in the game and the commands they send are read back.
#include "game_fixture.h"

namespace dialogue_fixture {
constexpr uint8_t kBookColour = 90;
constexpr uint8_t kConvoColour = 91;
constexpr uint8_t kOptionBoxColour = 92;
}  // namespace dialogue_fixture

class DialogueWindowsTest : public GameTest {
protected:
  void SetUp() override;
};
