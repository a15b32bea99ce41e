#pragma once
#include <string>

#include "platform/core/system.h"

// Keeps the text in memory, for the headless driver and the tests.
class HeadlessClipboard : public Clipboard {
 public:
  void setText(const std::string& t) override { value = t; }
  std::string text() override { return value; }
  std::string value;
};
