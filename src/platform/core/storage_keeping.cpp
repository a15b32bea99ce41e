/*
 * Lays an in-memory layer over another storage. Lookups ask held_ first and fall through to the
 * storage beneath, while writes and removals go beneath first and are held only when they did not
 * take effect there. A held entry without a value hides a record that still exists beneath.
 */
#include "platform/core/storage_keeping.h"

void KeepingStorage::keep(const std::string& name, std::optional<std::string> bytes, const char* what) {
  held_[name] = std::move(bytes);
  const std::string& why = below_.lastFault();
  logOnce(name, "cannot " + std::string(what) + " " + name + (why.empty() ? "" : " (" + why + ")") +
                    "; this run keeps it in memory, so it will not last to the next launch");
}

bool KeepingStorage::hasRecord(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end()) return it->second.has_value();
  return hasRecordOf(below_, name);
}

Storage::Record KeepingStorage::readRecord(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end())
    return it->second ? Record{Record::State::Present, *it->second} : Record{};
  return readRecordOf(below_, name);
}

Storage::Written KeepingStorage::writeRecord(const std::string& name, const std::string& bytes) {
  const Written written = writeRecordOf(below_, name, bytes);
  if (written == Written::Failed) {
    keep(name, bytes, "save");
    return Written::Done;
  }
  // A result other than Done or Failed passes through and leaves held_ untouched.
  if (written == Written::Done) held_.erase(name);
  return written;
}

bool KeepingStorage::removeRecord(const std::string& name) {
  const bool had = hasRecord(name);
  removeRecordOf(below_, name);
  // Looking again, not the call's result, decides whether the removal took.
  if (hasRecordOf(below_, name))
    keep(name, std::nullopt, "delete");
  else
    held_.erase(name);
  return had;
}

std::optional<std::string> KeepingStorage::moveRecord(const std::string& name, const std::string& aside) {
  if (auto it = held_.find(name); it != held_.end()) {
    // What this run keeps is set aside in this run's memory, as the storage beneath would.
    held_[aside] = std::move(it->second);
    // The empty entry stays, since erasing it would let an older record beneath show through.
    held_[name].reset();
    return std::nullopt;
  }
  auto why = moveRecordOf(below_, name, aside);
  // A value held under the new name would hide the record just moved there.
  if (!why) held_.erase(aside);
  return why;
}
