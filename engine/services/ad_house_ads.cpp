// The house ads the client draws itself: where a banner sits on the screen
// and what the banner strip and the video overlay look like. Laid out in
// units of a screen `referenceWidth` wide held upright, so they keep their
// proportions in a window of any size, as a canvas that follows the width.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world_api.h"
#include "engine/math/trig.h"
#include "engine/platform/screen.h"
#include "engine/services/ad_network.h"

namespace eng {
namespace {

// Pixels per layout unit: the upright screen width over the reference width.
float UnitScale(Vec2 screen, const AdNetworkSettings& s) {
  const float upright = std::max(std::min(screen.x, screen.y), 1.0f);
  // Settings made in code skip the asset's checks; a width of 0 or less
  // counts as the usual one rather than dividing by it.
  return upright / (s.referenceWidth > 0 ? s.referenceWidth : 1080.0f);
}

void AddQuad(CanvasDrawList& list, PixelRect rect, Color color) {
  CanvasQuad q;
  q.rect = rect;
  q.color = color;
  list.Add(q);
}

void AddText(CanvasDrawList& list, const std::string& text, PixelRect rect, float size, Color color) {
  CanvasText t;
  t.text = text;
  t.rect = rect;
  t.pixelSize = size;
  t.color = color;
  t.alignH = TextAlignH::Center;
  t.alignV = TextAlignV::Middle;
  list.Add(t);
}

}  // namespace

PixelRect AdNetwork::BannerRectOn(BannerSize size, BannerAnchor anchor, Vec2 screen) const {
  const float scale = UnitScale(screen, settings_);
  PixelRect r;
  if (size == BannerSize::Smart) {
    r.width = screen.x;
    r.height = settings_.smartBannerHeight * scale;
  } else {
    r.width = std::min(screen.x, screen.y);
    const float aspect = settings_.adaptiveBannerAspect > 0 ? settings_.adaptiveBannerAspect : 6.4f;
    r.height = r.width / aspect;
  }
  r.height = std::min(r.height, screen.y);
  switch (anchor) {
    case BannerAnchor::TopLeft:
    case BannerAnchor::BottomLeft: r.x = 0; break;
    case BannerAnchor::TopRight:
    case BannerAnchor::BottomRight: r.x = screen.x - r.width; break;
    default: r.x = (screen.x - r.width) * 0.5f; break;
  }
  switch (anchor) {
    case BannerAnchor::Top:
    case BannerAnchor::TopLeft:
    case BannerAnchor::TopRight: r.y = screen.y - r.height; break;
    case BannerAnchor::Center: r.y = (screen.y - r.height) * 0.5f; break;
    default: r.y = 0; break;
  }
  return r;
}

PixelRect AdNetwork::CloseRectOn(Vec2 screen) const {
  const float scale = UnitScale(screen, settings_);
  const float side = settings_.closeButtonSize * scale;
  const float margin = side * 0.3f;
  return {screen.x - side - margin, screen.y - side - margin, side, side};
}

bool AdNetwork::BannerRect(AdId id, PixelRect& out) const {
  const Object* o = Find(id);
  if (!o || o->format != AdFormat::Banner || o->state != State::Loaded || !o->visible || showing_ ||
      !world_)
    return false;
  const Screen& screen = world_->Service<Screen>();
  out = BannerRectOn(o->size, o->anchor,
                     {static_cast<float>(screen.width), static_cast<float>(screen.height)});
  return true;
}

void AdNetwork::AppendTo(CanvasDrawList& list, Vec2 screen) const {
  const AdNetworkSettings& s = settings_;
  const float scale = UnitScale(screen, s);
  // A video covers everything, banners included.
  const Object* video = Find(showing_);
  if (!video) {
    for (const Object& o : objects_) {
      if (o.destroyed || o.format != AdFormat::Banner || o.state != State::Loaded || !o.visible)
        continue;
      const PixelRect r = BannerRectOn(o.size, o.anchor, screen);
      AddQuad(list, r, s.bannerColor);
      const float pad = r.height * 0.15f;
      const float icon = r.height - 2 * pad;
      AddQuad(list, {r.x + pad, r.y + pad, icon, icon}, s.bannerAccentColor);
      AddText(list, s.bannerText, {r.x + icon + 2 * pad, r.y, r.width - icon - 3 * pad, r.height},
              r.height * 0.36f, s.bannerTextColor);
    }
    return;
  }

  AddQuad(list, {0, 0, screen.x, screen.y}, s.videoColor);
  const float length = VideoLength();
  const float played = length > 0 ? std::clamp(static_cast<float>(video->shownFor) / length, 0.0f, 1.0f)
                                  : 1.0f;
  // The "film": a square that swings across the middle and pulses.
  const float t = static_cast<float>(video->shownFor);
  const float side = 300 * scale * (1.0f + 0.15f * Sin(t * 6.0f));
  const float swing = (screen.x - side) * 0.5f * (1.0f + 0.6f * Sin(t * 2.0f));
  const float centreY = screen.y * 0.55f;
  AddQuad(list, {swing, centreY - side * 0.5f, side, side}, s.videoAccentColor);
  const RewardCaption& caption = video->caption;
  const bool rewarded = video->format == AdFormat::Rewarded && !caption.title.empty();
  if (!rewarded) {
    AddText(list, s.videoText, {0, screen.y * 0.3f, screen.x, 160 * scale}, 90 * scale,
            s.videoTextColor);
  } else {
    // Above the film what the video is and gives, below it when that is
    // earned: a rewarded video reads unlike an interstitial at a glance.
    AddText(list, caption.title, {0, screen.y * 0.82f, screen.x, 110 * scale}, 64 * scale,
            s.videoTextColor);
    AddText(list, caption.gives, {0, screen.y * 0.74f, screen.x, 110 * scale}, 58 * scale,
            s.videoAccentColor);
    std::string when = caption.when;
    if (const size_t at = when.find("{s}"); at != std::string::npos) {
      char left[16];
      std::snprintf(left, sizeof left, "%d", static_cast<int>(std::ceil(secondsLeft())));
      when.replace(at, 3, left);
    }
    AddText(list, when, {0, screen.y * 0.26f, screen.x, 100 * scale}, 54 * scale, s.videoTextColor);
    AddText(list, caption.note, {0, screen.y * 0.19f, screen.x, 90 * scale}, 42 * scale,
            s.videoTextColor * 0.8f + Color{0, 0, 0, 0.2f});
  }

  // Progress along the bottom, and the seconds left in the top-left corner.
  const float barHeight = 24 * scale;
  AddQuad(list, {0, 0, screen.x, barHeight}, s.videoColor * 0.5f + Color{0.2f, 0.2f, 0.2f, 0.5f});
  AddQuad(list, {0, 0, screen.x * played, barHeight}, s.videoAccentColor);
  const PixelRect close = CloseRectOn(screen);
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(std::ceil(secondsLeft())));
  AddText(list, seconds, {close.height * 0.3f, close.y, close.width, close.height},
          close.height * 0.6f, s.videoTextColor);

  AddQuad(list, close, s.videoAccentColor);
  const float inset = close.width * 0.08f;
  AddQuad(list, {close.x + inset, close.y + inset, close.width - 2 * inset, close.height - 2 * inset},
          s.videoColor);
  AddText(list, s.closeText, close, close.height * 0.6f, s.videoTextColor);
}

}  // namespace eng
