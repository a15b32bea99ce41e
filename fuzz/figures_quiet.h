#pragma once
#include "figures/diagnostics.h"

// The figures library reports rejected records on stderr by default: millions of runs need
// silence, and nothing they say is a finding.
struct QuietFigures : figures::Diagnostics {
  QuietFigures() { figures::setDiagnostics(this); }
  void logLine(std::string_view) override {}
  void message(std::string_view) override {}
};
