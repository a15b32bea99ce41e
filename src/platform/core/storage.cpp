/*
 * Puts one set of rules in front of whatever backend holds the bytes: a name is checked before the
 * backend sees it, and the backend's answer is reduced to a value, nothing, or true or false.
 * Loading and writing can also move a bad record aside, which frees its name. With a null log the
 * lines are dropped but the outcomes stay the same.
 */
#include "platform/core/storage.h"

#include "platform/core/log.h"

bool Storage::validName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name == "." || name.find("..") != std::string::npos) return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
              ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

void Storage::logLine(const std::string& text) {
  if (log_) log_->line("storage: " + text);
}

void Storage::logOnce(const std::string& name, const std::string& text) {
  // The set is keyed by name alone, so a second message about the same name is dropped even if its
  // text differs; reported() reads the same set.
  if (reported_.insert(name).second) logLine(text);
}

bool Storage::exists(const std::string& name) {
  // A bad name simply counts as absent here, without the log line the other calls write.
  return validName(name) && hasRecord(name);
}

bool Storage::remove(const std::string& name) {
  if (!validName(name)) {
    logLine("refused to delete the file name \"" + name + "\"");
    return false;
  }
  return removeRecord(name);
}

std::optional<std::string> Storage::readText(const std::string& name) {
  if (!validName(name)) {
    logLine("refused to read the file name \"" + name + "\"");
    return std::nullopt;
  }
  Record record = readRecord(name);
  // A backend may hand over a record of any size, so the limit is applied here too: 16777216 bytes
  // still pass, one more does not.
  if (record.state == Record::State::Present && record.bytes.size() > kMaxStoredFileBytes)
    record.state = Record::State::TooLarge;
  switch (record.state) {
    case Record::State::Present:
      return std::move(record.bytes);
    case Record::State::Absent:
      return std::nullopt;
    case Record::State::TooLarge:
      // A text is only refused, never moved: it is no record of ours to judge.
      logLine(name + " is too large to read; ignored");
      return std::nullopt;
    case Record::State::Unreadable:
      setAsideUnreadable(name);
      return std::nullopt;
  }
  return std::nullopt;
}

bool Storage::writeText(const std::string& name, const std::string& text) {
  if (!validName(name)) {
    logLine("refused to write the file name \"" + name + "\"");
    return false;
  }
  return write(name, text);
}

std::optional<nlohmann::json> Storage::loadMap(const std::string& name) {
  if (!validName(name)) {
    logLine("refused to load the file name \"" + name + "\"");
    return std::nullopt;
  }
  Record record = readRecord(name);
  switch (record.state) {
    case Record::State::Absent:
      return std::nullopt;
    case Record::State::Unreadable:
      // Read as absent, like any other damage, once it is out of the way.
      setAsideUnreadable(name);
      return std::nullopt;
    case Record::State::TooLarge:
      break;  // no map of ours is that large: damaged
    case Record::State::Present:
      if (record.bytes.size() > kMaxStoredFileBytes) break;
      if (auto map = decodeProtectedMap(record.bytes)) return map;
      break;
  }
  setAsideDamaged(name);
  return std::nullopt;
}

bool Storage::saveMap(const std::string& name, const nlohmann::json& map) {
  if (!validName(name)) {
    logLine("refused to save the file name \"" + name + "\"");
    return false;
  }
  // Only objects decode, so anything else would be written and then fail as damaged at the next
  // load.
  if (!map.is_object()) {
    logLine("refused to save " + name + ": not a key-value map");
    return false;
  }
  return write(name, encodeProtectedMap(map));
}

bool Storage::write(const std::string& name, const std::string& bytes) {
  Written written = writeRecord(name, bytes);
  // A value that is damage is kept for a look later, never written over unseen.
  if (written == Written::InTheWay) {
    if (!setAsideUnreadable(name)) return false;
    // One retry only: if the name is still taken, the result is not Done and the save reports
    // false.
    written = writeRecord(name, bytes);
  }
  return written == Written::Done;
}

void Storage::setAsideDamaged(const std::string& name) {
  // A returned value means the move failed; nothing returned means it worked.
  if (auto why = moveRecord(name, name + ".corrupt")) {
    logLine(name + " failed its check and could not be moved aside" + (why->empty() ? "" : ": " + *why));
    // With the file backend this marks the name as reported, so a later save finds the file there
    // and keeps its value in memory instead of overwriting it.
    damageStays(name);
  } else {
    logLine(name + " failed its check; moved aside to " + name + ".corrupt");
  }
}

bool Storage::setAsideUnreadable(const std::string& name) {
  if (moveRecord(name, name + ".corrupt")) {
    logLine(name + " holds characters no record is written with, and could not be moved aside");
    damageStays(name);
    // False stops write() from retrying on a name that is still taken.
    return false;
  }
  logLine(name + " holds characters no record is written with; moved aside to " + name + ".corrupt");
  return true;
}
