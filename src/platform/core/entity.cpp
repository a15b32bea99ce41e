#include "platform/core/entity.h"

#include <cmath>

#include "platform/core/runtime.h"

Entity::Entity() {
  alarm.fill(-1);
}
Entity::~Entity() = default;

void Entity::destroy() {
  destroyed_ = true;
}

void Entity::onDraw() {
  if (sprite == 0) return;
  Graphics& g = runtime_->graphics();
  g.drawSprite(sprite, imageIndex, x, y, imageXscale, imageYscale, imageAngle, imageBlend, imageAlpha);
}

std::optional<Rect> Entity::imageBox() const {
  if (sprite == 0 || runtime_ == nullptr) return std::nullopt;
  Graphics& g = runtime_->graphics();
  // Scale (and mirroring) moves the box around the origin; rotation is not taken into account,
  // as buttons and tiles are never turned.
  double x1 = x - g.spriteOriginX(sprite) * imageXscale;
  double x2 = x1 + g.spriteWidth(sprite) * imageXscale;
  double y1 = y - g.spriteOriginY(sprite) * imageYscale;
  double y2 = y1 + g.spriteHeight(sprite) * imageYscale;
  return Rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}
