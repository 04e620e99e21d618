#include "ui/ScreenShape.h"

#include "engine/input/Input.h"

namespace ui {
// Phones taller than 2:1 have a notch or rounded corners at the top.
bool IsBangScreen() {
  int w = engine::Screen::width(), h = engine::Screen::height();
  return w > 0 && double(h) / double(w) > 2.0;
}
}  // namespace ui
