/*
 * Checks converted art and pairs it with the sprite table. For each frame of an entry the art is
 * looked up by file stem, its shape compared with the sprite's box and its stream walked once from
 * front to back. The walk draws nothing: it only moves a position forward and tracks what is open,
 * stopping at the first fault. A sprite is returned only when all its frames pass.
 */
#include "platform/core/vector_art.h"

#include <cmath>
#include <cstring>

#include "platform/core/log.h"

namespace {

using namespace vector_art;

// Walks a stream op by op, checking each has its numbers; false at the first fault.
class Walker {
 public:
  explicit Walker(std::span<const float> ops) : ops_(ops) {}

  bool run(std::string* why) {
    std::string open;  // what is open, innermost last: L a layer, M a mask, S a save
    auto top = [&] { return open.empty() ? ' ' : open.back(); };
    auto close = [&](char what) {
      if (top() != what) return false;
      open.pop_back();
      return true;
    };
    while (at_ < ops_.size()) {
      const std::size_t start = at_;
      int op = 0;
      if (!code(op)) return fail(why, start, "no operation");
      bool ok = true;
      switch (op) {
        case Matrix:
          ok = skip(6);
          break;
        case Path: {
          int n = 0;
          ok = count(n) && path(static_cast<std::size_t>(n));
          break;
        }
        case Fill:
          ok = skip(2) && paint();
          break;
        case Stroke: {
          int dashes = 0;
          // The two extra numbers are the dash offset and compose. With 2 dashes the walk takes 4
          // numbers, the count, then 4 more before the paint.
          ok = skip(4) && count(dashes) && skip(static_cast<std::size_t>(dashes) + 2) && paint();
          break;
        }
        case Layer:
          open += 'L';
          break;
        case Blur:
          ok = top() == 'L' && skip(2);
          break;
        case Shadow:
          ok = top() == 'L' && skip(8);
          break;
        case Mask:
          // Inside an open mask the top is M, so a further mask, blur or shadow there needs a new
          // layer first.
          ok = top() == 'L';
          open += 'M';
          break;
        case EndMask:
          ok = close('M');
          break;
        case EndLayer:
          ok = close('L') && skip(1);
          break;
        case Save:
          open += 'S';
          break;
        case Restore:
          ok = close('S');
          break;
        case Clip:
          ok = skip(1);
          break;
        default:
          ok = false;
      }
      if (!ok) return fail(why, start, "operation " + std::to_string(op) + " is incomplete or misplaced");
    }
    if (!open.empty()) return fail(why, at_, "a layer, mask or save is left open");
    return true;
  }

 private:
  bool fail(std::string* why, std::size_t at, const std::string& text) {
    if (why) *why = text + " at number " + std::to_string(at);
    return false;
  }
  bool skip(std::size_t n) {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + n could for a huge
    // n.
    if (ops_.size() - at_ < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (!std::isfinite(ops_[at_ + i])) return false;
    at_ += n;
    return true;
  }
  bool code(int& out) {
    if (at_ >= ops_.size()) return false;
    const float v = ops_[at_];
    // Written as a negated range so that NaN fails too; the upper bound keeps the cast to int
    // defined.
    if (!(v >= 0 && v < 1e6f) || v != std::floor(v)) return false;
    out = static_cast<int>(v);
    ++at_;
    return true;
  }
  bool count(int& out) { return code(out); }
  bool path(std::size_t n) {
    if (ops_.size() - at_ < n) return false;
    const std::size_t end = at_ + n;
    while (at_ < end) {
      int seg = 0;
      if (!code(seg)) return false;
      const std::size_t want = seg == Move || seg == Line ? 2 : seg == Curve ? 6 : seg == Close ? 0 : 99;
      // A segment may not run past the path's own n, even when the stream goes on. With n = 4,
      // Move x y uses 3 numbers and a Line code the fourth, leaving 0 of the 2 it wants, so the
      // path fails.
      if (want == 99 || end - at_ < want || !skip(want)) return false;
    }
    return true;
  }
  bool stops() {
    int n = 0;
    // Each stop is an offset and four colour numbers, so 2 stops take 10. A gradient without stops
    // is refused.
    return count(n) && n >= 1 && skip(static_cast<std::size_t>(n) * 5);
  }
  bool paint() {
    int kind = -1;
    if (!code(kind)) return false;
    if (kind == Solid) return skip(4);
    if (kind == Linear) return skip(4) && stops();
    // Six numbers for the two circles and six for the matrix.
    if (kind == Radial) return skip(12) && stops();
    return false;
  }

  std::span<const float> ops_;
  std::size_t at_ = 0;
};

std::string frameStem(const SvgSpriteEntry& entry, int frame) {
  return entry.frames > 1 ? entry.name + "_" + std::to_string(frame) : entry.name;
}

}  // namespace

bool vectorArtWellFormed(std::span<const float> ops, std::string* why) {
  // An empty stream passes, as nothing in it is incomplete or left open.
  return Walker(ops).run(why);
}

std::vector<SvgSpriteArt> svgSpriteArt(std::span<const VectorArt> table, Log* log) {
  std::vector<SvgSpriteArt> out;
  for (const SvgSpriteEntry& entry : svgSpriteTable()) {
    SvgSpriteArt sprite{entry, {}};
    for (int f = 0; f < entry.frames; ++f) {
      const std::string stem = frameStem(entry, f);
      const VectorArt* art = nullptr;
      // The search does not stop at a match, so the last of several equal names wins.
      for (const VectorArt& a : table)
        if (stem == a.name) art = &a;
      std::string fault;
      // The size test comes first to keep zero out of the division. Shapes may differ by 0.5% of
      // the box's ratio: a 120 x 150 box has 0.8, so 240 x 300 art passes and 100 x 100 fails.
      if (!art)
        fault = "no art";
      else if (!(art->w > 0 && art->h > 0) ||
               std::abs(art->w / art->h - entry.w / entry.h) > 0.005 * (entry.w / entry.h))
        fault = "viewBox " + std::to_string(art->w) + " x " + std::to_string(art->h) +
                " does not have the shape of the box " + std::to_string(entry.w) + " x " +
                std::to_string(entry.h);
      else if (std::string why; !vectorArtWellFormed(art->ops, &why))
        fault = "broken art: " + why;
      if (!fault.empty()) {
        if (log)
          log->line("graphics: sprite " + entry.name + " left out: " + svgSpriteFile(entry, f).string() +
                    ": " + fault);
        // Frames already accepted are dropped as well, and the empty list makes the check after
        // the loop skip the sprite.
        sprite.frames.clear();
        break;
      }
      // Only the pointer is kept, so the table's entries must outlive the result.
      sprite.frames.push_back(art);
    }
    if (!sprite.frames.empty()) out.push_back(std::move(sprite));
  }
  return out;
}

std::vector<SvgSpriteArt> svgSpriteArt(Log* log) {
  return svgSpriteArt(vectorArtTable(), log);
}
