#pragma once

// The store review prompt's side of the services; the popup that asks stands with the screens.

// Whether the review prompt has been used: the marker "Review.dat" exists.
bool reviewDone();
// Writes the empty marker "Review.dat", then opens the store's review prompt.
void openReviewPrompt();
