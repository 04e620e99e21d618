#pragma once
// Whether the screen has a notch (tall phones); the desktop build decides by aspect ratio.
namespace ui {
bool IsBangScreen();
}
