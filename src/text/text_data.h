#pragma once
#include <cstddef>
#include <string_view>

// One text of the table as the build embeds it from assets/text (language, key, text).
struct EmbeddedText {
  std::string_view code, key, text;
};
extern const EmbeddedText kEmbeddedTexts[];
extern const std::size_t kEmbeddedTextCount;
