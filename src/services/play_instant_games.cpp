#include "services/play_instant_games.h"

#include "platform/core/json_limits.h"
#include "platform/core/runtime.h"
#include "records/cloud_bundle.h"
#include "services/configuration.h"
#include "services/sdk_events.h"
#include "text/translator.h"

namespace {

constexpr const char* kWho = "PlayInstantGames";

CloudSaveSdk* cloud() {
  Sdks* sdk = configurationSdks();
  return sdk ? &sdk->cloud() : nullptr;
}

nlohmann::json requestId(const std::optional<long long>& id) {
  return id ? nlohmann::json(*id) : nlohmann::json(nullptr);
}

}  // namespace

void PlayInstantGames::dumpFields(nlohmann::ordered_json& out) const {
  out["request_read"] = requestId(request_read);
  out["request_write"] = requestId(request_write);
}

void PlayInstantGames::onCreate() {
  persistent = true;
  request_read.reset();
  request_write.reset();
  if (CloudSaveSdk* c = cloud()) c->checkSignedIn();
}

void PlayInstantGames_Update() {
  Runtime& r = rt();
  r.log("PlayInstantGames_Update");
  CloudSaveSdk* c = cloud();
  if (!c) return;
  for (PlayInstantGames* p : r.each<PlayInstantGames>()) p->request_write = c->openSlot(kCloudSlotName);
}

void PlayInstantGames::onAsync(const AsyncEvent& event) {
  if (event.name != kCloudEvents) return;
  runtime().log("PlayInstantGames: " + sdkEventText(event.data));
  auto t = sdkEventType(event, kCloudEvents, kWho);
  if (!t) return;
  if (*t == "sign_in_status")
    onSignInStatus(event.data);
  else if (*t == "saved_games")
    onSavedGames(event.data);
  else if (*t == "slot_opened")
    onSlotOpened(event.data);
  // A finished commit, whatever its outcome, and any other event ask for nothing.
}

void PlayInstantGames::onSignInStatus(const nlohmann::json& e) {
  auto success = sdkEventBool(e, "success", kWho);
  if (!success || !*success) return;
  auto signedIn = sdkEventBool(e, "isAuthenticated", kWho);
  CloudSaveSdk* c = cloud();
  if (!signedIn || !c) return;
  if (*signedIn)
    c->listSavedGames(true);
  else
    c->signIn();
}

void PlayInstantGames::onSavedGames(const nlohmann::json& e) {
  auto success = sdkEventBool(e, "success", kWho);
  if (!success || !*success) return;
  auto text = sdkEventString(e, "snapshots", kWho);
  CloudSaveSdk* c = cloud();
  if (!text || !c) return;
  nlohmann::json list = jsonNestingWithin(*text, 64) ? nlohmann::json::parse(*text, nullptr, false)
                                                     : nlohmann::json(nlohmann::json::value_t::discarded);
  if (list.is_discarded() || !list.is_array()) {
    runtime().log("PlayInstantGames: ignored a saved-games list that is not a JSON array");
    return;
  }
  for (const nlohmann::json& slot : list) {
    if (!slot.is_object()) continue;
    auto name = slot.find("uniqueName");
    if (name != slot.end() && name->is_string() && name->get<std::string>() == kCloudSlotName) {
      request_read = c->openSlot(kCloudSlotName);
      return;
    }
  }
  c->createSlot(kCloudSlotName, "", "", "");
  // A level completed in an earlier run whose commit never happened (the run ended first) is
  // only in the local files: the new slot gets them at once rather than after the next level.
  request_write = c->openSlot(kCloudSlotName);
}

void PlayInstantGames::onSlotOpened(const nlohmann::json& e) {
  auto success = sdkEventBool(e, "success", kWho);
  if (!success || !*success) return;
  auto ind = sdkEventInteger(e, "ind", kWho);
  CloudSaveSdk* c = cloud();
  if (!ind || !c) return;
  nlohmann::json ids = {requestId(request_read), requestId(request_write), *ind};
  runtime().log("request ids: " + ids.dump());
  const bool read = request_read && *ind == *request_read;
  const bool write = request_write && *ind == *request_write;
  // One opening is closed once: with the merge of a read, else a write's bundle, else unchanged.
  std::optional<std::string> commit;
  if (read) {
    if (auto data = sdkEventString(e, "data", kWho)) {
      runtime().log("Open Data: " + *data);
      // The slot may be older than the local files (a commit still pending when the last run
      // ended): the two are merged, never replaced, and the merge goes back to the slot, which
      // makes that pending commit too. An empty slot merges to the local files as they are; a
      // text that is no bundle of ours restores nothing and stays until a level is completed.
      // English written only because no language file could be read is no choice of this
      // device's player: the slot's choice, made on another device, comes instead.
      std::vector<std::string> defaults;
      if (!languageChosen()) defaults.push_back(kLanguageFile);
      commit = data->empty() ? PlayInstantGames_Data_toString(kCloudBundleFiles)
                             : PlayInstantGames_Data_toFiles(*data, defaults);
    }
  }
  if (write && !commit) commit = PlayInstantGames_Data_toString(kCloudBundleFiles);
  if (commit) {
    runtime().log(*commit);
    c->commitAndClose(kCloudSlotName, "", *commit, "");
  } else if (read) {
    c->discardAndClose(kCloudSlotName);
  }
}
