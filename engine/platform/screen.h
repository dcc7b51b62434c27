#pragma once
// Screen: the size of the window's drawable area as the UI and cameras see it.
// One per World (a service); the window backend writes it whenever the window
// is resized, headless runs and tests set it themselves. Sizes below one pixel
// are stored as one pixel, so nothing downstream divides by zero.
namespace eng {

struct Screen {
  // Pixels. The defaults are the portrait reference layout the UI is made for.
  int width = 1080;
  int height = 1920;
  // Dots per inch the platform reports; 0 when unknown.
  float dpi = 0;

  void SetSize(int w, int h) {
    width = w < 1 ? 1 : w;
    height = h < 1 ? 1 : h;
  }
};

}  // namespace eng
