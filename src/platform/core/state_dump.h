#pragma once
#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GraphicsRecorder;
class Runtime;

// The sounds played since the last dump, which only the host's audio keeps, and how many of
// them it could not keep.
struct DumpSounds {
  std::vector<int> played;
  std::size_t dropped = 0;
};

// The game's state as one JSON object: the script mode's `dump` line and the web page's test
// hook both write it here, so the two read alike. In order: frame, room, level, entities, the
// sounds, log lines and messages since the last dump, the clipboard, the camera's view, the
// GUI layer, the runtime's reports, the texts the last frame drew, the SDK calls since the last
// dump, what each list dropped, and the runtime's trailing reports. The log lines, messages and
// SDK calls are taken from the runtime's services, so the next dump starts afresh. A host adds
// its own keys after these.
nlohmann::ordered_json stateDump(Runtime& runtime, const GraphicsRecorder& drawn, const DumpSounds& sounds);
