/*
 * Keeps plain pointers to overlays owned elsewhere, so an overlay has to be removed before it is
 * destroyed.
 */
#include "engine/ui/screen_overlay.h"

#include <algorithm>

namespace eng {

void ScreenOverlays::Add(ScreenOverlay& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
    overlays_.push_back(&overlay);
}

void ScreenOverlays::Remove(ScreenOverlay& overlay) { std::erase(overlays_, &overlay); }

// Searches from the back, so of several capturing overlays the one painted last wins.
ScreenOverlay* ScreenOverlays::capturing() const {
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
    if ((*it)->capturesPointer()) return *it;
  return nullptr;
}

}  // namespace eng
