#pragma once
#include <string>
#include <vector>

#include "records/record_files.h"

// The cloud bundle: several record maps packed into one JSON object, one member per file,
// named after the file, holding that file's map.

// The files the cloud slot carries, in this order.
inline const std::vector<std::string> kCloudBundleFiles = {kProgressFile, kSessionsCountFile, kLanguageFile,
                                                           kLanguageAskedFile};

// Packs the named record maps. A file that is absent (or damaged) is left out, so unpacking
// never creates a marker file the player never earned; a name the game does not know is left
// out with a log line.
std::string PlayInstantGames_Data_toString(const std::vector<std::string>& names);

// Unpacks a bundle: each member replaces the local file of its name as a whole. The text comes
// from outside, so it is checked in full before anything is written: it must be a JSON object
// whose members hold maps of numbers and texts. Any fault writes nothing and logs why. Members
// not named after a record map the game knows are ignored with a log line; a member name never
// becomes a path.
void PlayInstantGames_Data_toFiles(const std::string& text);
