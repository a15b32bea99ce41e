#pragma once

// Reads every record map once, so that a damaged one is set aside as NAME.corrupt (by the
// storage) before anything else looks at it: a marker that is only tested for presence, or a
// cloud restore, never mistakes damage for a record. Called once at the start of the game.
void setAsideDamagedRecords();
