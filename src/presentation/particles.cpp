#include "presentation/particles.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"

ParticleSystem* ps = nullptr;
ParticleKind* part = nullptr;
ParticleKind* part_mini = nullptr;

namespace {

ParticleKind largeKind;
ParticleKind smallKind;

void shoot(ParticleKind* kind, double x, double y, Color color) {
  if (!ps || !kind) return;
  kind->color = color;
  ps->emit(*kind, x, y);
}

}  // namespace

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
  if (ps == this) ps = nullptr;
}

void ParticleSystem::dumpFields(nlohmann::ordered_json& out) const {
  out["particles"] = shown_.size();
}

void particles_init() {
  if (ps) particles_delete();
  largeKind = ParticleKind{};
  largeKind.life = 50;
  smallKind = ParticleKind{};
  smallKind.life = 20;
  part = &largeKind;
  part_mini = &smallKind;
  ps = rt().create<ParticleSystem>(0, 0, -1);
}

void particles_delete() {
  if (ps) {
    ps->clear();
    ps->destroy();
    ps = nullptr;
  }
  part = nullptr;
  part_mini = nullptr;
}

void NodeParticleShot(double x, double y, Color color) {
  shoot(part, x, y, color);
}
void NodeParticleShot_mini(double x, double y, Color color) {
  shoot(part_mini, x, y, color);
}
