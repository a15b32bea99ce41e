#pragma once

// The progress record: how many levels are completed (N); level N + 1 is the next to play.

// Records that the current level (the runtime's `level`, 1-based) has been completed. Only the
// first level not yet completed advances the count; replaying an earlier level or completing
// one further ahead changes nothing.
void Progress_DONE();

// The number of completed levels; 0 when the record is absent or damaged.
int Progress_get();
