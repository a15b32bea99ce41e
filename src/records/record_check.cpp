/*
 * Discards what each load returns, since only the storage's own handling of a damaged file matters
 * here.
 */
#include "records/record_check.h"

#include <string>

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_files.h"

void setAsideDamagedRecords() {
  Storage* storage = rt().services().storage;
  if (!storage) return;
  for (std::string_view name : kRecordMapFiles) storage->loadMap(std::string(name));
}
