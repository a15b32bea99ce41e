#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/entity.h"

// A kind of particle: its image, how it grows and fades, how long it lives, and the colour
// the next emission takes.
struct ParticleKind {
  std::string image = "Spr_Particle";
  int life = 50;                                        // frames, exactly
  double sizeStart = 1;                                 // scale of the image at emission
  double growth = 0.05;                                 // added to the scale every frame
  double alphaStart = 1, alphaMid = 0.6, alphaEnd = 0;  // at emission, half life, end
  Color color = colors_basic::white;
};

// One particle as it stands in a given frame.
struct ParticleState {
  double x = 0, y = 0;
  Color color;
  int age = 0;   // frames since emission; 0 in the frame it was emitted
  int life = 0;  // of its kind
  double size = 1;
  double alpha = 1;
};

// The particle system: owns every live particle and draws them all at its own depth (-1).
// It is persistent, so the end of a screen never removes it behind its owner's back; the
// screen's controller deletes it with particles_delete in its own clean-up.
class ParticleSystem : public Entity {
 public:
  std::string_view kind() const override { return "ParticleSystem"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;
  void onCleanUp() override;

  // One particle of `kind` at (x, y), in the kind's current colour.
  void emit(const ParticleKind& kind, double x, double y);
  void clear() {
    particles_.clear();
    shown_.clear();
  }
  // The particles as the last drawn frame showed them, in emission order.
  const std::vector<ParticleState>& shown() const { return shown_; }

 private:
  struct Particle {
    double x, y;
    Color color;
    const ParticleKind* kind;
    std::uint64_t born;  // frame number of the emission
  };
  ParticleState stateOf(const Particle& p, std::uint64_t frame) const;
  void prune(std::uint64_t frame);

  std::vector<Particle> particles_;
  std::vector<ParticleState> shown_;
  SpriteId image_ = 0;
};

class Runtime;

// The particle handles: a part of each runtime's game state. The handles are valid between
// particles_init and particles_delete; null otherwise.
struct ParticlesState {
  ParticleSystem* ps = nullptr;
  ParticleKind* part = nullptr;       // the large puff, 50 frames
  ParticleKind* part_mini = nullptr;  // the small puff, 20 frames
  ParticleKind large, small;          // what the two kinds point to
};
ParticlesState& particlesState(Runtime& runtime);

// The running runtime's handles.
ParticleSystem* ps();
ParticleKind* part();
ParticleKind* part_mini();

// A fresh, empty system and both kinds. A system left from before is deleted first.
void particles_init();
// Removes every live particle and releases the system and both kinds.
void particles_delete();
// One large or small particle at a world point, in a colour it keeps for its whole life.
// Without a particle system nothing happens.
void NodeParticleShot(double x, double y, Color color);
void NodeParticleShot_mini(double x, double y, Color color);

// The opacity curve of a particle: alphaStart to alphaMid over the first half of its life,
// alphaMid to alphaEnd over the second.
double particleAlpha(const ParticleKind& kind, int age);
