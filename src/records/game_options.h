#pragma once

// The game screen's own options, kept in one protected map ("GameOptions.dat"). Both are off
// in a fresh installation, and then the board looks exactly as it always has.
struct GameOptions {
  bool directions = false;    // every one-way edge carries its arrow head
  bool contrastHigh = false;  // the palette darkened until texts, nodes and edges read clearly
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

// The stored options; the defaults when the file is missing or a value is not one we write.
GameOptions GameOptions_get();
// Stores the options (the whole record at once).
void GameOptions_set(const GameOptions& options);
