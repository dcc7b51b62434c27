#include "engine/services/ad_network.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/world_api.h"
#include "engine/services/analytics_client.h"
#include "engine/platform/screen.h"
#include "engine/ui/pointer_router.h"

namespace eng {
namespace {

constexpr size_t Index(AdEvent e) { return static_cast<size_t>(e); }

// Room for the notifications of a busy frame, so the step never grows them.
constexpr size_t kPendingReserve = 32;

}  // namespace

AdNetwork::~AdNetwork() {
  if (!world_) return;
  if (hookId_) world_->RemoveFrameHook(hookId_);
  if (auto* overlays = world_->FindService<ScreenOverlays>()) overlays->Remove(*this);
}

void AdNetwork::Configure(const AdNetworkSettings& settings) {
  settings_ = settings;
  configured_ = true;
}

void AdNetwork::Initialize(World& world, std::function<void()> onComplete) {
  if (!configured_)
    settings_ = LoadAdNetworkSettings(world, watched_, [](const char* name) { return std::getenv(name); });
  configured_ = true;
  onComplete_ = std::move(onComplete);
  if (!world_) {
    world_ = &world;
    pending_.reserve(kPendingReserve);
    delivering_.reserve(kPendingReserve);
    hookId_ = world.AddFrameHook(FrameStage::Input,
                                 [this] { Step(world_->time().unscaledDeltaTime); });
    world.Service<ScreenOverlays>().Add(*this);
    // The close control needs fingers routed even where no canvas exists.
    InstallPointerRouting(world);
  }
  Post(0, AdEvent::Loaded);
}

AdId AdNetwork::Create(AdFormat format, std::string_view unitId) {
  Object o;
  o.id = nextId_++;
  o.format = format;
  o.unitId = std::string(unitId);
  objects_.push_back(std::move(o));
  return objects_.back().id;
}

AdId AdNetwork::CreateBanner(std::string_view unitId, BannerSize size, BannerAnchor anchor) {
  // No unit, no banner: every later call with id 0 does nothing.
  if (unitId.empty()) return 0;
  const AdId id = Create(AdFormat::Banner, unitId);
  objects_.back().size = size;
  objects_.back().anchor = anchor;
  return id;
}

AdId AdNetwork::CreateInterstitial(std::string_view unitId) {
  return Create(AdFormat::Interstitial, unitId);
}

AdId AdNetwork::CreateRewarded(std::string_view unitId) { return Create(AdFormat::Rewarded, unitId); }

AdNetwork::Object* AdNetwork::Find(AdId id) {
  if (id == 0) return nullptr;
  for (Object& o : objects_)
    if (o.id == id) return o.destroyed ? nullptr : &o;
  return nullptr;
}

const AdNetwork::Object* AdNetwork::Find(AdId id) const {
  return const_cast<AdNetwork*>(this)->Find(id);
}

bool AdNetwork::Exists(AdId id) const { return Find(id) != nullptr; }

void AdNetwork::SetRewardCaption(AdId id, RewardCaption caption) {
  if (Object* o = Find(id); o && o->format == AdFormat::Rewarded) o->caption = std::move(caption);
}

void AdNetwork::Subscribe(AdId id, AdEvent event, AdHandler handler) {
  Object* o = Find(id);
  if (!o) return;
  o->handlers[Index(event)] = std::move(handler);
  ++o->handlerSerial[Index(event)];
}

void AdNetwork::Unsubscribe(AdId id, AdEvent event) { Subscribe(id, event, nullptr); }

void AdNetwork::Load(AdId id) {
  Object* o = Find(id);
  if (!o || o->state == State::Loading || o->state == State::Loaded ||
      o->state == State::Showing || o->state == State::Spent)
    return;
  o->state = State::Loading;
  o->readyAt = clock_ + settings_.loadLatency;
  Record(AdRecordKind::LoadStarted, *o);
  // The outcome is drawn now, in call order, so a seeded run repeats however
  // the latencies interleave. Before Initialize no frame step runs, so that
  // failure is told at the first one.
  if (!world_) o->outcome = "the ad client is not initialised";
  else if (o->unitId.empty()) o->outcome = "no ad unit identifier";
  else if (settings_.loadFailure) o->outcome = "network error";
  else if (settings_.fillRate <= 0) o->outcome = "no fill";
  else if (settings_.fillRate >= 1) o->outcome = nullptr;
  else o->outcome = world_->random().value() < settings_.fillRate ? nullptr : "no fill";
}

bool AdNetwork::IsLoaded(AdId id) const {
  const Object* o = Find(id);
  return o && o->state == State::Loaded;
}

void AdNetwork::Show(AdId id) {
  Object* o = Find(id);
  if (!o) return;
  if (o->format == AdFormat::Banner) {
    o->visible = true;
    return;
  }
  const char* why = nullptr;
  if (o->state != State::Loaded) why = "the video is not loaded";
  else if (showing_ != 0) why = "another video is showing";
  else if (settings_.showFailure) why = "the video could not be shown";
  else if (o->format == AdFormat::Interstitial && Capped()) why = "frequency cap";
  if (o->format == AdFormat::Interstitial && o->state == State::Loaded && showing_ == 0)
    ++interstitialRequests_;
  if (why) {
    Record(AdRecordKind::ShowFailed, *o);
    Post(id, AdEvent::FailedToShow, why);
    return;
  }
  o->state = State::Showing;
  o->shownFor = 0;
  showing_ = id;
  if (o->format == AdFormat::Interstitial) {
    interstitialShown_ = true;
    lastInterstitialAt_ = clock_;
  }
  ReportImpression(*o);
  Record(AdRecordKind::Shown, *o);
  Post(id, AdEvent::Opening);
}

void AdNetwork::Hide(AdId id) {
  if (Object* o = Find(id); o && o->format == AdFormat::Banner) o->visible = false;
}

void AdNetwork::Destroy(AdId id) {
  Object* o = Find(id);
  if (!o) return;
  Record(AdRecordKind::Destroyed, *o);
  // The video on screen is closed first, early and without reward, so a game
  // waiting for its end is let go; the spent object goes once that is told.
  if (showing_ == id) {
    Finish(*o, false);
    return;
  }
  o->destroyed = true;
}

float AdNetwork::secondsLeft() const {
  const Object* o = Find(showing_);
  if (!o) return 0;
  return static_cast<float>(std::max(0.0, static_cast<double>(VideoLength()) - o->shownFor));
}

void AdNetwork::ReportImpression(const Object& video) {
  // As a network's SDK does for the app's analytics, by itself: each video
  // that starts is one impression.
  AnalyticsClient* analytics = world_ ? world_->FindService<AnalyticsClient>() : nullptr;
  if (!analytics || !analytics->initialized()) return;
  AnalyticsClient::Properties p;
  p.emplace_back("ad_format", std::string(video.format == AdFormat::Rewarded ? "rewarded" : "interstitial"));
  p.emplace_back("ad_unit_id", video.unitId);
  analytics->LogEvent("ad_impression", p);
}

bool AdNetwork::Capped() const {
  // Counted before this one: the first that may show is request skip + 1.
  if (interstitialRequests_ < settings_.interstitialSkipFirst) return true;
  return interstitialShown_ && clock_ - lastInterstitialAt_ < settings_.interstitialGapSeconds;
}

float AdNetwork::VideoLength() const { return settings_.videoSeconds; }

void AdNetwork::CloseVideo() {
  if (Object* o = Find(showing_)) Finish(*o, false);
}

void AdNetwork::OnPointerDown(Vec2 p) {
  if (!world_ || !showing_) return;
  const Screen& screen = world_->Service<Screen>();
  const PixelRect r = CloseRectOn({static_cast<float>(screen.width), static_cast<float>(screen.height)});
  if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) CloseVideo();
}

void AdNetwork::Finish(Object& video, bool watchedToEnd) {
  if (watchedToEnd && video.format == AdFormat::Rewarded) {
    Record(AdRecordKind::Rewarded, video);
    Post(video.id, AdEvent::RewardEarned);
  }
  Record(AdRecordKind::Closed, video);
  Post(video.id, AdEvent::Closed);
  // A shown video is spent; the game makes a new object for the next one.
  video.state = State::Spent;
  if (showing_ == video.id) showing_ = 0;
}

void AdNetwork::Post(AdId id, AdEvent event, const char* message) {
  pending_.push_back({id, event, message});
}

void AdNetwork::Record(AdRecordKind kind, const Object& object) {
  if (records_.size() == kRecordCapacity) records_.pop_front();
  records_.push_back({kind, object.format, object.id, clock_});
  ++counts_[static_cast<size_t>(kind)];
}

void AdNetwork::Step(float unscaledSeconds) {
  clock_ += unscaledSeconds;
  for (Object& o : objects_) {
    if (o.destroyed) continue;
    if (o.state == State::Loading && clock_ >= o.readyAt) {
      o.state = o.outcome ? State::Failed : State::Loaded;
      Record(o.outcome ? AdRecordKind::LoadFailed : AdRecordKind::Loaded, o);
      if (o.outcome) Post(o.id, AdEvent::FailedToLoad, o.outcome);
      else Post(o.id, AdEvent::Loaded);
    }
  }
  if (Object* video = Find(showing_)) {
    video->shownFor += unscaledSeconds;
    if (video->shownFor >= VideoLength()) Finish(*video, true);
  }
  Deliver();
  Sweep();
}

void AdNetwork::Deliver() {
  // Handlers may call the client; what they cause waits for the next step.
  std::swap(pending_, delivering_);
  for (const Pending& p : delivering_) {
    if (p.id == 0) {
      initialized_ = true;
      Record(AdRecordKind::Initialized, Object{});
      if (onComplete_) {
        auto done = std::move(onComplete_);
        onComplete_ = nullptr;
        done();
      }
      continue;
    }
    Call(p.id, p.event, p.message);
  }
  delivering_.clear();
}

void AdNetwork::Call(AdId id, AdEvent event, std::string_view message) {
  Object* o = Find(id);
  if (!o || !o->handlers[Index(event)]) return;
  // The handler is moved out while it runs, so it may unsubscribe or replace
  // itself, or make objects (which may move the list), safely.
  const uint32_t serial = o->handlerSerial[Index(event)];
  AdHandler handler = std::move(o->handlers[Index(event)]);
  o->handlers[Index(event)] = nullptr;
  handler(AdNotice{id, event, message});
  o = Find(id);
  if (o && o->handlerSerial[Index(event)] == serial) o->handlers[Index(event)] = std::move(handler);
}

void AdNetwork::Sweep() {
  // Spent videos and destroyed objects go once their last notification was
  // delivered; their ids then read as stale.
  std::erase_if(objects_, [this](const Object& o) {
    if (o.destroyed) return true;
    if (o.state != State::Spent) return false;
    return std::none_of(pending_.begin(), pending_.end(),
                        [&](const Pending& p) { return p.id == o.id; });
  });
}

void AdNetwork::ClearRecords() {
  records_.clear();
  counts_.fill(0);
}

}  // namespace eng
