/*
 * Emits short-lived particles, ages them by frame number and draws them as tinted sprites.
 * particles_init() sets up the system and its two kinds, and until then, or after
 * particles_delete(), shots do nothing. Each particle keeps a pointer to its kind in the shared
 * state, so a kind must outlive the particles made from it.
 */
#include "presentation/particles.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"

namespace {

ParticlesState& state() {
  return particlesState(rt());
}

void shoot(ParticleKind* kind, double x, double y, Color color) {
  ParticleSystem* system = state().ps;
  if (!system || !kind) return;
  // Overwrites the shared kind's colour, but emit() copies it into the particle, so those already
  // in flight keep theirs.
  kind->color = color;
  system->emit(*kind, x, y);
}

}  // namespace

ParticlesState& particlesState(Runtime& runtime) {
  return runtime.game().part<ParticlesState>();
}

ParticleSystem* ps() {
  return state().ps;
}
ParticleKind* part() {
  return state().part;
}
ParticleKind* part_mini() {
  return state().part_mini;
}

// Fades in two straight halves, start to mid and mid to end. With a life of 50, age 10 is 40% of
// the way from start to mid, age 25 is exactly mid and age 50 is the end. A life of zero or less
// returns early, avoiding the division.
double particleAlpha(const ParticleKind& kind, int age) {
  if (kind.life <= 0) return kind.alphaEnd;
  double t = std::clamp(static_cast<double>(age) / kind.life, 0.0, 1.0);
  if (t <= 0.5) return kind.alphaStart + (kind.alphaMid - kind.alphaStart) * (t / 0.5);
  return kind.alphaMid + (kind.alphaEnd - kind.alphaMid) * ((t - 0.5) / 0.5);
}

void ParticleSystem::onCreate() {
  depth = -1;
  persistent = true;
  image_ = runtime().graphics().sprite("Spr_Particle");
}

void ParticleSystem::emit(const ParticleKind& kind, double px, double py) {
  // Ages count from the frame number, so a particle lives exactly `life` drawn frames
  // whichever event emitted it and whichever order the system steps in.
  particles_.push_back({px, py, kind.color, &kind, runtime().frameCount()});
}

ParticleState ParticleSystem::stateOf(const Particle& p, std::uint64_t frame) const {
  ParticleState s;
  s.x = p.x;
  s.y = p.y;
  s.color = p.color;
  s.age = static_cast<int>(frame - p.born);
  s.life = p.kind->life;
  s.size = p.kind->sizeStart + p.kind->growth * s.age;
  s.alpha = particleAlpha(*p.kind, s.age);
  return s;
}

// A particle born at frame 100 with a life of 50 is kept through frame 149 and removed at 150.
void ParticleSystem::prune(std::uint64_t frame) {
  std::erase_if(particles_, [&](const Particle& p) {
    return frame - p.born >= static_cast<std::uint64_t>(p.kind->life);
  });
}

void ParticleSystem::onStep() {
  prune(runtime().frameCount());
}

void ParticleSystem::onDraw() {
  std::uint64_t now = runtime().frameCount();
  // Pruned here too, so expired particles are not drawn even if onStep() has not run this frame.
  prune(now);
  shown_.clear();
  Graphics& g = runtime().graphics();
  for (const Particle& p : particles_) {
    ParticleState s = stateOf(p, now);
    if (image_ != 0) g.drawSprite(image_, 0, s.x, s.y, s.size, s.size, 0, s.color, s.alpha);
    shown_.push_back(s);
  }
}

void ParticleSystem::onCleanUp() {
  clear();
  ParticleSystem*& handle = particlesState(runtime()).ps;
  // Cleared only while it still points here, so a late clean-up of an old system leaves its
  // replacement's handle alone.
  if (handle == this) handle = nullptr;
}

void ParticleSystem::dumpFields(nlohmann::ordered_json& out) const {
  out["particles"] = shown_.size();
}

void particles_init() {
  ParticlesState& s = state();
  // The old system goes first, because its particles point at the kinds reset below.
  if (s.ps) particles_delete();
  s.large = ParticleKind{};
  s.large.life = 50;
  s.small = ParticleKind{};
  s.small.life = 20;
  s.part = &s.large;
  s.part_mini = &s.small;
  s.ps = rt().create<ParticleSystem>(0, 0, -1);
}

void particles_delete() {
  ParticlesState& s = state();
  if (s.ps) {
    s.ps->clear();
    s.ps->destroy();
    s.ps = nullptr;
  }
  s.part = nullptr;
  s.part_mini = nullptr;
}

void NodeParticleShot(double x, double y, Color color) {
  shoot(state().part, x, y, color);
}
void NodeParticleShot_mini(double x, double y, Color color) {
  shoot(state().part_mini, x, y, color);
}
