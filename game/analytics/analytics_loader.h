#pragma once
// AnalyticsLoader: switches the analytics client on when it is created — the
// client's own logging, its session tracking, then initialisation with the
// service key into the data folder — so it must exist before the game
// manager reports "start_app". It also sends events handed to it as text
// messages from outside the game's scripts.
//
// The service key is a setting of the machine, not of the game's files: it
// is read from the environment (kKeyVariable) and only when that is unset or
// empty does the template's `apiKey` placeholder stand in. The key is passed
// to the client and forgotten; it is never logged, saved or written to the
// analytics queue.
#include <string>

#include "engine/assets/reflect.h"
#include "engine/core/component.h"

namespace game {

class AnalyticsLoader : public eng::Component {
  ENG_COMPONENT(AnalyticsLoader)

 public:
  static constexpr const char* kKeyVariable = "ZS_ANALYTICS_KEY";

  std::string apiKey = "API_KEY";  // placeholder; the environment's key wins

  void Awake() override;

  // `_id` is an event name, "#", then a flat JSON object of its properties;
  // the name ends at the first "#". A message without "#" or whose
  // properties cannot be read is logged and nothing is sent.
  void LogEvent(std::string _id);
  // Sends the event named `_id` without properties.
  void LogEventNoData(std::string _id);

  static void Reflect(eng::Fields<AnalyticsLoader>& f);
};

}  // namespace game
