#pragma once

class Runtime;

// Sends what the figures library has to say to `runtime` for as long as it lives: log lines to
// its debug log, messages to its message box (stderr when it has none). The bridge is a part of
// the runtime's game state: when the runtime ends, the library falls back to stderr.
void installFiguresDiagnostics(Runtime& runtime);
