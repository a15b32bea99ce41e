#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/headless/audio_headless.h"
#include "platform/log_file.h"
#include "platform/runtime.h"
#include "platform/storage.h"

// A runtime over memory storage, recorded sound and a kept log: enough for the record files.
struct RecordsWorld {
  MemoryLog log;
  MemoryStorage storage{&log};
  HeadlessAudio audio;
  std::unique_ptr<Runtime> runtime;

  RecordsWorld() {
    Services s;
    s.storage = &storage;
    s.audio = &audio;
    s.log = &log;
    runtime = std::make_unique<Runtime>(s);
  }

  // The stored map, or null when the file is absent or fails its check.
  nlohmann::json map(const std::string& name) {
    auto m = storage.loadMap(name);
    return m ? *m : nlohmann::json();
  }
};
