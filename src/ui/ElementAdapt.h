#pragma once
// Conversions between the screen's width and height, in floating point.
class ElementAdapt {
 public:
  static float GetScreenAdapt(float facter, bool match);
  static float AdaptByHeight(float height);
  static float AdaptByWidth(float width);
};
