#pragma once

// Sends what the figures library has to say to the running game: log lines to the debug log,
// messages to the message box. Without a running game they go to stderr.
void installFiguresDiagnostics();
