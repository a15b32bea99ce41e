#pragma once
#include <filesystem>
#include <optional>
#include <string>

// The asset folder: next to the executable, else under the install prefix.
std::optional<std::filesystem::path> findAssets(const std::filesystem::path& executable);
// The files the game cannot start without; the first missing one, if any.
std::optional<std::filesystem::path> missingAsset(const std::filesystem::path& assets);
