/*
 * Uses a marker file to remember the review prompt; a failed write is logged, and the prompt is
 * still requested.
 */
#include "services/review.h"

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_files.h"
#include "services/configuration.h"

bool reviewDone() {
  return rt().storage().exists(kReviewFile);
}

void openReviewPrompt() {
  if (!rt().storage().saveMap(kReviewFile, nlohmann::json::object()))
    rt().log("Review: could not write " + std::string(kReviewFile));
  if (Sdks* sdk = configurationSdks()) sdk->review().requestReview();
}
