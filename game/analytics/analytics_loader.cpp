/*
 * Starts the analytics client and turns text messages into its events. Awake switches on the
 * client's logging and session tracking, then initialises it with a key and the save folder.
 * LogEvent cuts a message in two, parses the second part as JSON and passes both on, while
 * LogEventNoData forwards its text whole. The component keeps no state between calls; both senders
 * fetch the client from the world each time.
 */
#include "game/analytics/analytics_loader.h"

#include <cstdlib>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/number_format.h"
#include "engine/platform/json_record.h"
#include "engine/platform/preference_store.h"
#include "engine/services/analytics_client.h"

namespace game {
namespace {

// Used for the log lines only: the client gets the original scalars, so narrowing a double to
// float here costs digits in the log, not in the event.
std::string Text(const eng::JsonScalar& value) {
  struct {
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return eng::FormatFloat(static_cast<float>(d)); }
    std::string operator()(const std::string& s) const { return s; }
  } visit;
  return std::visit(visit, value);
}

}  // namespace

void AnalyticsLoader::Awake() {
  eng::AnalyticsClient& client = world().Service<eng::AnalyticsClient>();
  client.SetLogging(true);
  client.SetSessionTracking(true);
  // The queue lives beside the save, in the folder the run was given.
  const std::filesystem::path& dir = world().Service<eng::PreferenceStore>().dir();
  // Returning here leaves logging and session tracking on but Initialize uncalled.
  if (dir.empty()) {
    eng::Log::Error("AnalyticsLoader on " + transform().Path() +
                    ": the data folder is not open yet; events are not queued");
    return;
  }
  const char* fromEnvironment = std::getenv(kKeyVariable);
  client.Initialize(fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : apiKey, dir);
}

void AnalyticsLoader::LogEvent(std::string _id) {
  eng::Log::Error(_id);
  const size_t hash = _id.find('#');
  if (hash == std::string::npos) {
    eng::Log::Error("AnalyticsLoader: the message \"" + _id +
                    "\" has no \"#\" between the event name and its properties; nothing is sent");
    return;
  }
  // For win#{"level":3} the name is win and the properties {"level":3}. A later "#" stays in the
  // property text, and a message ending in its first "#" gives empty property text.
  const std::string name = _id.substr(0, hash);
  const std::string propertyText = _id.substr(hash + 1);
  eng::Log::Error(propertyText);
  eng::JsonMembers properties;
  std::string error;
  if (!eng::FlatObjectFromJson(propertyText, properties, error)) {
    eng::Log::Error("AnalyticsLoader: the properties of \"" + name + "\" " + error +
                    "; nothing is sent");
    return;
  }
  for (const auto& [key, value] : properties) eng::Log::Error(key + " : " + Text(value));
  world().Service<eng::AnalyticsClient>().LogEvent(name, properties);
}

void AnalyticsLoader::LogEventNoData(std::string _id) {
  world().Service<eng::AnalyticsClient>().LogEvent(_id);
}

void AnalyticsLoader::Reflect(eng::Fields<AnalyticsLoader>& f) {
  f.Field("apiKey", &AnalyticsLoader::apiKey);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::AnalyticsLoader)
ENG_REGISTER_METHOD(game::AnalyticsLoader, LogEvent)
ENG_REGISTER_METHOD(game::AnalyticsLoader, LogEventNoData)
