/*
 * Turns events from the game's bus into JSON lines and counts finished stages. Attach hands the
 * event manager a pointer to this object, and OnEvent casts it back for each event; Detach unhooks
 * it and closes the file. The file and the stage count work separately, so counting needs only
 * Attach, without Open.
 */
#include "app/event_trace.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/number_format.h"
#include "game/core/event_manager.h"

namespace app {

bool EventTrace::Open(const std::string& path, std::string& error) {
  path_ = path;
  out_.open(path, std::ios::trunc);
  if (!out_) {
    error = "cannot write the event trace " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

void EventTrace::CheckWritten() {
  if (failed_ || out_) return;
  failed_ = true;
  eng::Log::Error("writing the event trace " + path_ + " failed (" + std::strerror(errno) +
                  "); the trace stops there");
}

void EventTrace::Attach(eng::World& world) {
  world_ = &world;
  game::EventManager::instance().SetTracer(&EventTrace::OnEvent, this);
}

void EventTrace::Detach() {
  if (world_) game::EventManager::instance().SetTracer(nullptr, nullptr);
  world_ = nullptr;
  if (out_.is_open()) {
    out_.close();
    // Closing flushes what is still buffered and sets the stream's fail state on error, so a late
    // failure is caught here.
    CheckWritten();
  }
}

void EventTrace::OnEvent(void* self, const std::string& name, const std::string* payload) {
  auto* trace = static_cast<EventTrace*>(self);
  if (!trace->world_) return;
  // The name is tested before the increment, so other events don't count. With quitAfter_ 2, the
  // first "EndStage" makes 1 and the second makes 2, which asks for the quit.
  if (trace->quitAfter_ > 0 && name == "EndStage" && ++trace->stagesEnded_ >= trace->quitAfter_)
    trace->world_->RequestQuit();
  if (!trace->out_.is_open() || !trace->out_) return;
  const eng::Time& t = trace->world_->time();
  // Escaping goes through the JSON library; numbers use the game's one format.
  std::string line = "{\"frame\":" + std::to_string(t.frameCount) +
                     ",\"time\":" + eng::FormatFloat(t.time) +
                     ",\"name\":" + nlohmann::json(name).dump() + ",\"payload\":" +
                     (payload ? nlohmann::json(*payload).dump() : std::string("null")) + "}\n";
  trace->out_ << line;
  trace->out_.flush();  // a run that dies still leaves its trace
  trace->CheckWritten();
}

}  // namespace app
