#pragma once
// The animated figure of a character's object type, as the creation form shows each choice.
#include "gui/image.h"

class CharacterImage : public Image {
public:
  explicit CharacterImage(int32_t figureType) { SetType(figureType); }
};
