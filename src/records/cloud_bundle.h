#pragma once
#include <optional>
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

// Unpacks a bundle into the local files without ever losing what the player did here: the
// bundle may be older than the local files (a run that ended between its local save and its
// slot commit), so each file is merged, not replaced. Progress and the launch count take the
// larger of the local and the bundled count; every other record (the language, the markers)
// keeps the local file when there is a readable one and takes the bundle's otherwise, also when
// the local one is only a default this run wrote (named in `defaultsHere`). Only the
// files that change are written. Every local file is read before anything is written, so a
// damaged one has been set aside as NAME.corrupt first.
//
// The text comes from outside, so it is checked in full before anything is written: it must be
// a JSON object whose members hold maps of numbers and texts. Any fault writes nothing, logs
// why and gives nothing back. Members not named after a record map the game knows are ignored
// with a log line; a member name never becomes a path.
//
// Gives back the merged bundle of the slot's files (kCloudBundleFiles), for the slot: built from
// the merge itself, so a local write that failed never takes a count back in the slot either.
std::optional<std::string> PlayInstantGames_Data_toFiles(const std::string& text,
                                                         const std::vector<std::string>& defaultsHere = {});
