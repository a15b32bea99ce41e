#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/audio.h"
#include "platform/core/log_file.h"
#include "platform/core/runtime.h"
#include "platform/core/storage_file.h"
#include "platform/core/storage_memory.h"
#include "platform/headless/audio_headless.h"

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
