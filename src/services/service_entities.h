#pragma once

class Runtime;

// The service entities, made once when the game starts and kept across screens, so that SDK
// answers reach them on every screen: screen analytics, the three ad adapters, the reminder
// scheduler, the cloud sync (in the instant-games and mobile builds) and the tracking
// permission. Those that have nothing to do in this configuration remove themselves. A second
// call (the start screen made again) makes nothing.
void createServicesAtStart(Runtime& runtime);
