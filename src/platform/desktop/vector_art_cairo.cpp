/*
 * Plays a flat stream of floats, each operation code followed by its operands, as cairo drawing.
 * The player keeps a stack of contexts with the caller's at the bottom; layers and masks are
 * images pushed on top, drawn into by the same operations and composited onto the context below
 * when they end. Blurs and shadows work directly on the pixels of the top layer, in linear light.
 * A malformed stream stops the playing at that point, and the player's destructor puts the
 * caller's context back in balance.
 */
#include "platform/desktop/vector_art_cairo.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/vector_art.h"

namespace {

using namespace vector_art;

// Bounds one layer to 16,777,216 pixels, 64 MiB at four bytes each; push fails beyond it and the
// playing stops.
constexpr double kLargestLayerPixels = 4096.0 * 4096.0;
constexpr int kLargestBox = 500;  // box or kernel width; beyond it a blur shows nothing more

// --- blur ------------------------------------------------------------------------------------

// One pass of a box of `size` over a line: out[x] is the mean of in[x - target .. x - target +
// size - 1], counting what lies outside the line as transparent.
void boxPass(const std::vector<double>& in, std::vector<double>& out, int size, int target,
             std::vector<double>& sums) {
  // Running sums make the cost independent of the box size. The divisor stays `size` even where
  // the box hangs over an end: with size 3 and target 1, out[0] is (in[0] + in[1]) / 3, so lines
  // fade towards their ends.
  const int n = static_cast<int>(in.size());
  sums.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 0; i < n; ++i) sums[i + 1] = sums[i] + in[i];
  out.resize(in.size());
  for (int x = 0; x < n; ++x) {
    const int lo = std::clamp(x - target, 0, n), hi = std::clamp(x - target + size, 0, n);
    out[x] = (sums[hi] - sums[lo]) / size;
  }
}

// A Gaussian kernel as SVG renderers weigh it: the middle pixel gets the curve's mean over its
// own width, a neighbour at distance d its mean from d + 1/2 to d + 3/2, out to three
// deviations; then the weights are scaled to sum to one.
std::vector<double> gaussianKernel(double sigma) {
  // Deviation 1 gives radius 3 and seven weights; below about 1/6 the radius is 0 and the single
  // weight of 1 leaves the line as it was. blurLine comes here with deviations under 2, so the
  // radius stays at 6 or less.
  const int radius = static_cast<int>(std::min(sigma * 3 + 0.5, double(kLargestBox / 2)));
  std::vector<double> k(static_cast<std::size_t>(2 * radius + 1));
  const double s = sigma * std::sqrt(2.0);
  const auto mean = [&](double from, double to) { return std::erf(to / s) - std::erf(from / s); };
  k[radius] = mean(-0.5, 0.5);
  for (int d = 1; d <= radius; ++d) k[radius - d] = k[radius + d] = mean(d + 0.5, d + 1.5);
  double total = 0;
  for (double w : k) total += w;
  for (double& w : k) w /= total;
  return k;
}

// Filters work on linear light, as SVG's default colour space for them says: an antialiased
// white edge over a dark shadow comes out lighter than a plain blend would make it.
struct LinearTables {
  // Both tables round to 8 bits, so a round trip is not exact in the darkest shades: sRGB levels 1
  // to 6 all become linear 0 and come back as 0.
  unsigned char toLinear[256], toSrgb[256];
  LinearTables() {
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      const double lin = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      const double srgb = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
      toLinear[i] = static_cast<unsigned char>(std::lround(lin * 255));
      toSrgb[i] = static_cast<unsigned char>(std::lround(srgb * 255));
    }
  }
};

// Converts premultiplied pixels between sRGB and linear light, channel by channel of the
// unpremultiplied colour.
void convertPixels(cairo_surface_t* s, bool toLinear) {
  static const LinearTables tables;
  const unsigned char* table = toLinear ? tables.toLinear : tables.toSrgb;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x], a = p >> 24;
      // Clear pixels have no colour to divide out (the division by a below needs a above 0), and
      // black is the same in both spaces.
      if (a == 0 || (p & 0xFFFFFFu) == 0) continue;
      std::uint32_t out = a << 24;
      for (int shift : {0, 8, 16}) {
        const std::uint32_t c = (p >> shift) & 255;
        // Half-covered colour 64 with alpha 128 is 128 once unpremultiplied, 55 in linear light
        // and 28 premultiplied again. Alpha itself is not converted. The min guards the table
        // index against a colour above its alpha.
        const std::uint32_t plain = std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
        out |= ((table[plain] * a + 127) / 255) << shift;
      }
      row[x] = out;
    }
  }
  cairo_surface_mark_dirty(s);
}

// Blurs one line in place; tmp and sums are scratch space the caller passes in again for each line
// to save allocations. Wide deviations use three box passes, which come close to a Gaussian at a
// cost that does not grow with the width; narrow ones are weighed pixel by pixel.
void blurLine(std::vector<double>& line, double sigma, std::vector<double>& tmp, std::vector<double>& sums) {
  // Written as a negation so that NaN leaves here too.
  if (!(sigma > 0)) return;
  if (sigma >= 2) {
    // The box size for three passes: deviation 2 gives floor(3.76 + 0.5) = 4, an even size, and
    // 2.5 gives 5, an odd one.
    const int d = static_cast<int>(
        std::min(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5), double(kLargestBox)));
    if (d <= 0) return;
    if (d % 2 == 1) {
      for (int i = 0; i < 3; ++i) {
        boxPass(line, tmp, d, d / 2, sums);
        line.swap(tmp);
      }
    } else {
      // Two boxes centred half a pixel either side, then one of the next odd size.
      boxPass(line, tmp, d, d / 2, sums);
      // With d = 4 the first pass averages x - 2 to x + 1 and this one x - 1 to x + 2, so their
      // shifts cancel. The buffers alternate, and the third result lands in tmp, hence the swap.
      boxPass(tmp, line, d, d / 2 - 1, sums);
      boxPass(line, tmp, d + 1, (d + 1) / 2, sums);
      line.swap(tmp);
    }
    return;
  }
  const std::vector<double> k = gaussianKernel(sigma);
  const int r = static_cast<int>(k.size() / 2), n = static_cast<int>(line.size());
  tmp.assign(line.size(), 0.0);
  for (int x = 0; x < n; ++x) {
    double v = 0;
    for (int j = -r; j <= r; ++j)
      if (x + j >= 0 && x + j < n) v += line[x + j] * k[j + r];
    tmp[x] = v;
  }
  line.swap(tmp);
}

// --- the player ------------------------------------------------------------------------------

struct Context {
  // Owned by the player for pushed contexts, which pop destroys; at the bottom of the stack it is
  // borrowed.
  cairo_t* cr = nullptr;
  cairo_surface_t* surface = nullptr;  // null for the caller's own context
};

// Reads the stream once from front to back, with at_ as its position. Operations consume their
// operands even when nothing is to be drawn, because the next code is found just by having read
// the ones before it. Layers share the device pixel box taken from the clip at construction, so
// their pixels line up without scaling.
class Player {
 public:
  Player(cairo_t* cr, std::span<const float> ops) : ops_(ops) {
    cairo_get_matrix(cr, &base_);
    cairo_save(cr);
    // Under the identity matrix the clip extents come out in device pixels. They are rounded
    // outwards: a clip from 10.3 to 20.2 gives x0_ = 10 and w_ = 11. An empty clip gives size 0,
    // and the first layer then ends the playing.
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    x0_ = static_cast<int>(std::floor(x1));
    y0_ = static_cast<int>(std::floor(y1));
    w_ = std::max(0, static_cast<int>(std::ceil(x2)) - x0_);
    h_ = std::max(0, static_cast<int>(std::ceil(y2)) - y0_);
    cairo_restore(cr);
    // Held for the player's whole life and undone last in the destructor. The path is not part of
    // what cairo saves, so a path the caller had begun is lost.
    cairo_save(cr);
    stack_.push_back({cr, nullptr});
    saves_.push_back(0);
    cairo_new_path(cr);
  }

  // Unwinds whatever a stream that ended early left open. Unfinished layers are dropped without
  // being composited, then the unmatched saves are restored, so that the last restore meets the
  // constructor's save.
  ~Player() {
    while (stack_.size() > 1) pop();
    for (; saves_[0] > 0; --saves_[0]) cairo_restore(stack_[0].cr);
    cairo_new_path(stack_[0].cr);
    cairo_restore(stack_[0].cr);
  }

  void run() {
    while (at_ < ops_.size()) {
      // Codes carry no length, so an unknown one cannot be skipped and ends the playing. What
      // already reached the caller's context stays there.
      const int op = static_cast<int>(next());
      bool ok = true;
      switch (op) {
        case Matrix:
          ok = readMatrix();
          break;
        case Path:
          ok = readPath();
          break;
        case Fill:
          ok = fill();
          break;
        case Stroke:
          ok = stroke();
          break;
        case Layer:
          ok = push(false);
          break;
        case Blur:
          ok = blur();
          break;
        case Shadow:
          ok = shadow();
          break;
        case Mask:
          ok = push(true);
          break;
        case EndMask:
          ok = endMask();
          break;
        case EndLayer:
          ok = endLayer();
          break;
        case Save:
          cairo_save(cr());
          ++saves_.back();
          break;
        case Restore:
          // Saves are counted per context. A restore without its own save ends the playing;
          // otherwise it would undo the constructor's save on the caller's context.
          ok = saves_.back() > 0;
          if (ok) {
            --saves_.back();
            cairo_restore(cr());
            // cairo brings back the matrix of the time of the save, but item_ is not saved with
            // it: the last matrix read stays in force.
            if (!degenerate_) applyMatrix(stack_.back());
          }
          break;
        case Clip:
          ok = clip();
          break;
        default:
          ok = false;
      }
      if (!ok) return;
    }
  }

 private:
  float next() { return at_ < ops_.size() ? ops_[at_++] : 0.0f; }
  // at_ never passes the end, so the subtraction cannot wrap.
  bool has(std::size_t n) const { return ops_.size() - at_ >= n; }
  cairo_t* cr() const { return stack_.back().cr; }

  // The current matrix on a context: the art's item matrix, the caller's, and for a layer the
  // shift from device pixels to the layer's own.
  void applyMatrix(const Context& c) {
    // cairo_matrix_multiply applies its first matrix first. With a caller's scale of 2 and x0_ =
    // 10, an item's x of 8 becomes device pixel 16 and pixel 6 of a layer.
    cairo_matrix_t m = item_, out;
    cairo_matrix_multiply(&out, &m, &base_);
    if (c.surface) {
      cairo_matrix_t shift;
      cairo_matrix_init_translate(&shift, -x0_, -y0_);
      cairo_matrix_multiply(&m, &out, &shift);
      out = m;
    }
    cairo_set_matrix(c.cr, &out);
  }

  // Each matrix replaces the one before it instead of multiplying onto it. A degenerate one is
  // kept in item_ but not given to cairo, whose context keeps its old matrix until a usable one
  // arrives.
  bool readMatrix() {
    if (!has(6)) return false;
    double v[6];
    for (double& x : v) x = next();
    cairo_matrix_init(&item_, v[0], v[1], v[2], v[3], v[4], v[5]);
    cairo_matrix_t full;
    cairo_matrix_multiply(&full, &item_, &base_);
    const double det = full.xx * full.yy - full.xy * full.yx;
    // A matrix that flattens everything draws nothing (and would put cairo in an error state).
    degenerate_ = !std::isfinite(det) || std::abs(det) < 1e-12;
    if (!degenerate_) applyMatrix(stack_.back());
    return true;
  }

  // The path starts with its count of numbers, and each segment must fit within that count. cairo
  // transforms points as they are added, so a later matrix does not move this path, though it does
  // shape the pen of a stroke.
  bool readPath() {
    if (!has(1)) return false;
    const std::size_t n = static_cast<std::size_t>(next());
    if (!has(n)) return false;
    const std::size_t end = at_ + n;
    cairo_t* c = cr();
    cairo_new_path(c);
    while (at_ < end) {
      const int seg = static_cast<int>(next());
      if (seg == Move || seg == Line) {
        if (end - at_ < 2) return false;
        const double x = next(), y = next();
        // The operands are read first, so a degenerate matrix leaves the path empty without losing
        // the place in the stream.
        if (degenerate_) continue;
        seg == Move ? cairo_move_to(c, x, y) : cairo_line_to(c, x, y);
      } else if (seg == Curve) {
        if (end - at_ < 6) return false;
        double v[6];
        for (double& x : v) x = next();
        if (!degenerate_) cairo_curve_to(c, v[0], v[1], v[2], v[3], v[4], v[5]);
      } else if (seg == Close) {
        if (!degenerate_) cairo_close_path(c);
      } else {
        return false;
      }
    }
    return true;
  }

  bool clip() {
    if (!has(1)) return false;
    const int rule = static_cast<int>(next());
    cairo_t* c = cr();
    if (degenerate_) {
      // Nothing can show through a clip flattened to nothing.
      cairo_new_path(c);
      cairo_rectangle(c, 0, 0, 0, 0);
    }
    cairo_set_fill_rule(c, rule == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // This narrows the clip already there, and a restore is the way to widen it again. It also
    // uses up the path, so a fill after it needs a new one.
    cairo_clip(c);
    return true;
  }

  // Out erases what is already drawn where the shape is painted, In keeps it just there, and any
  // other value paints over it.
  static cairo_operator_t compose(int c) {
    return c == Out ? CAIRO_OPERATOR_DEST_OUT : c == In ? CAIRO_OPERATOR_DEST_IN : CAIRO_OPERATOR_OVER;
  }

  // Reads a paint; the pattern (null for a plain colour, set on the context already) or false
  // when the stream ends.
  bool readPaint(cairo_pattern_t*& pattern, bool& visible) {
    pattern = nullptr;
    visible = true;
    if (!has(1)) return false;
    const int kind = static_cast<int>(next());
    if (kind == Solid) {
      if (!has(4)) return false;
      const double r = next(), g = next(), b = next(), a = next();
      cairo_set_source_rgba(cr(), r / 255, g / 255, b / 255, a);
      visible = a > 0;
      return true;
    }
    double v[12];
    const int numbers = kind == Linear ? 4 : kind == Radial ? 12 : -1;
    if (numbers < 0 || !has(static_cast<std::size_t>(numbers) + 1)) return false;
    for (int i = 0; i < numbers; ++i) v[i] = next();
    const std::size_t stops = static_cast<std::size_t>(next());
    // Checked before a pattern is created, so a failing return has nothing to free. A stop is five
    // numbers: offset, red, green, blue from 0 to 255, and alpha from 0 to 1.
    if (!has(stops * 5)) return false;
    if (kind == Linear) {
      pattern = cairo_pattern_create_linear(v[0], v[1], v[2], v[3]);
    } else {
      // The stream holds the end circle first (v[0] to v[2]), while cairo wants the start circle
      // first.
      pattern = cairo_pattern_create_radial(v[3], v[4], v[5], v[0], v[1], v[2]);
      cairo_matrix_t m;
      cairo_matrix_init(&m, v[6], v[7], v[8], v[9], v[10], v[11]);
      // cairo's pattern matrix leads from user space to the gradient's, the reverse of the one in
      // the stream. One that cannot be inverted hides the paint, but its stops are still read to
      // keep the place.
      if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS)
        cairo_pattern_set_matrix(pattern, &m);
      else
        visible = false;
    }
    for (std::size_t i = 0; i < stops; ++i) {
      const double off = next(), r = next(), g = next(), b = next(), a = next();
      cairo_pattern_add_color_stop_rgba(pattern, off, r / 255, g / 255, b / 255, a);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // The context takes its own reference; the caller of readPaint still destroys the one returned
    // in `pattern`.
    cairo_set_source(cr(), pattern);
    return true;
  }

  bool fill() {
    if (!has(2)) return false;
    const int rule = static_cast<int>(next()), how = static_cast<int>(next());
    cairo_pattern_t* pattern;
    bool visible;
    if (!readPaint(pattern, visible)) return false;
    cairo_t* c = cr();
    // A transparent paint can be skipped except with In, where painting nothing means erasing what
    // is there.
    if (!degenerate_ && (visible || how == In)) {
      cairo_set_fill_rule(c, rule == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_set_operator(c, compose(how));
      // Keeps the path, so that a stroke or another fill can follow without sending it again. The
      // operator goes back to OVER because later drawing on this context relies on it.
      cairo_fill_preserve(c);
      cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    }
    if (pattern) cairo_pattern_destroy(pattern);
    return true;
  }

  bool stroke() {
    if (!has(5)) return false;
    const double width = next();
    const int cap = static_cast<int>(next()), join = static_cast<int>(next());
    const double miter = next();
    const std::size_t dashes = static_cast<std::size_t>(next());
    // The 2 stands for the dash offset and the compose code that follow the dashes.
    if (!has(dashes + 2)) return false;
    std::vector<double> dash(dashes);
    for (double& d : dash) d = next();
    const double offset = next();
    const int how = static_cast<int>(next());
    cairo_pattern_t* pattern;
    bool visible;
    if (!readPaint(pattern, visible)) return false;
    cairo_t* c = cr();
    if (!degenerate_ && visible && width > 0) {
      cairo_set_line_width(c, width);
      cairo_set_line_cap(c, cap == 1   ? CAIRO_LINE_CAP_ROUND
                            : cap == 2 ? CAIRO_LINE_CAP_SQUARE
                                       : CAIRO_LINE_CAP_BUTT);
      cairo_set_line_join(c, join == 1   ? CAIRO_LINE_JOIN_ROUND
                             : join == 2 ? CAIRO_LINE_JOIN_BEVEL
                                         : CAIRO_LINE_JOIN_MITER);
      cairo_set_miter_limit(c, miter);
      cairo_set_dash(c, dash.data(), static_cast<int>(dash.size()), offset);
      cairo_set_operator(c, compose(how));
      cairo_stroke_preserve(c);
      cairo_set_operator(c, CAIRO_OPERATOR_OVER);
      cairo_set_dash(c, nullptr, 0, 0);
    }
    if (pattern) cairo_pattern_destroy(pattern);
    return true;
  }

  // A layer or a mask: a transparent image over the clip's pixels.
  bool push(bool mask) {
    // Multiplied as doubles, since two large int sizes could overflow.
    if (w_ <= 0 || h_ <= 0 || double(w_) * h_ > kLargestLayerPixels) return false;
    Context c;
    c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    c.cr = cairo_create(c.surface);
    stack_.push_back(c);
    // The bottom context has no entry in masks_, which is thus one shorter than stack_ and saves_.
    masks_.push_back(mask);
    saves_.push_back(0);
    if (!degenerate_) applyMatrix(c);
    return true;
  }

  void pop() {
    Context c = stack_.back();
    stack_.pop_back();
    masks_.pop_back();
    saves_.pop_back();
    cairo_destroy(c.cr);
    cairo_surface_destroy(c.surface);
  }

  // Whether the top is a layer that may be filtered or ended: not the caller's context, not a
  // mask, and with its saves all restored. The stack size is tested first because masks_ is empty
  // at the bottom.
  bool inLayer() const { return stack_.size() > 1 && !masks_.back() && saves_.back() == 0; }

  // Puts `top` onto the context below it, over the same device pixels.
  void composite(cairo_surface_t* top, cairo_operator_t op, double alpha) {
    const Context& below = stack_[stack_.size() - 2];
    cairo_t* c = below.cr;
    cairo_save(c);
    cairo_identity_matrix(c);
    // Two layers share an origin, but the caller's context starts at device 0. With a clip
    // starting at (10, 20), a layer's pixel (0, 0) goes to (10, 20) of the caller's context and to
    // (0, 0) of a layer below.
    const int at = below.surface ? 0 : 1;
    cairo_set_source_surface(c, top, at * x0_, at * y0_);
    cairo_set_operator(c, op);
    alpha < 1 ? cairo_paint_with_alpha(c, alpha) : cairo_paint(c);
    cairo_restore(c);
    if (!degenerate_ && !below.surface) applyMatrix(below);
  }

  bool endMask() {
    // Needs at least three contexts: the caller's, one to be masked and the mask, so a mask is
    // never applied to the caller's own pixels.
    if (stack_.size() < 3 || !masks_.back() || saves_.back() != 0) return false;
    cairo_surface_flush(stack_.back().surface);
    // The context below keeps its pixels in proportion to the mask's alpha; the mask's colours
    // play no part.
    composite(stack_.back().surface, CAIRO_OPERATOR_DEST_IN, 1);
    pop();
    if (!degenerate_) applyMatrix(stack_.back());
    return true;
  }

  bool endLayer() {
    if (!has(1) || !inLayer()) return false;
    const double opacity = next();
    cairo_surface_flush(stack_.back().surface);
    if (opacity > 0) composite(stack_.back().surface, CAIRO_OPERATOR_OVER, std::min(opacity, 1.0));
    pop();
    // Matrices read inside the layer went to its context alone, so the one now on top has to catch
    // up with item_.
    if (!degenerate_) applyMatrix(stack_.back());
    return true;
  }

  // A deviation in item units as device pixels along x and y.
  void deviceSigma(double sx, double sy, double& dx, double& dy) const {
    cairo_matrix_t full;
    cairo_matrix_multiply(&full, &item_, &base_);
    // The lengths of the matrix's columns, which are the item's unit steps in device pixels: under
    // a plain scale of 2 a deviation of 3 becomes 6.
    dx = std::abs(sx) * std::hypot(full.xx, full.yx);
    dy = std::abs(sy) * std::hypot(full.xy, full.yy);
  }

  bool blur() {
    if (!has(2) || !inLayer()) return false;
    const double sx = next(), sy = next();
    double dx, dy;
    deviceSigma(sx, sy, dx, dy);
    cairo_surface_t* s = stack_.back().surface;
    convertPixels(s, true);
    // cairo needs a flush before its pixels are touched directly and a mark_dirty after, or it may
    // work from stale contents.
    cairo_surface_flush(s);
    blurPixels(cairo_image_surface_get_data(s), w_, h_, cairo_image_surface_get_stride(s), dx, dy);
    cairo_surface_mark_dirty(s);
    convertPixels(s, false);
    return true;
  }

  // Builds the shadow from the layer's alpha in a second image, merges the two in a third and
  // copies that back. All blending happens in linear light; the result returns to sRGB before it
  // replaces the layer.
  bool shadow() {
    if (!has(8) || !inLayer()) return false;
    const double ox = next(), oy = next(), sx = next(), sy = next();
    double flood[3];
    for (double& c : flood) c = next();
    const double a = next();
    double dx, dy;
    deviceSigma(sx, sy, dx, dy);
    cairo_surface_t* s = stack_.back().surface;
    convertPixels(s, true);
    cairo_surface_flush(s);
    // The layer's coverage, blurred, in the flood's colour...
    static const LinearTables tables;
    cairo_surface_t* shade = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    cairo_surface_flush(shade);
    const unsigned char* src = cairo_image_surface_get_data(s);
    unsigned char* dst = cairo_image_surface_get_data(shade);
    const int ss = cairo_image_surface_get_stride(s), ds = cairo_image_surface_get_stride(shade);
    for (int y = 0; y < h_; ++y) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * ss);
      auto* out = reinterpret_cast<std::uint32_t*>(dst + y * ds);
      // Keeps alpha and drops the colour, which the flood supplies after the blur.
      for (int x = 0; x < w_; ++x) out[x] = in[x] & 0xFF000000u;
    }
    blurPixels(dst, w_, h_, ds, dx, dy);
    std::uint32_t lin[3];
    for (int i = 0; i < 3; ++i)
      lin[i] = tables.toLinear[static_cast<int>(std::clamp(std::lround(flood[i]), 0L, 255L))];
    for (int y = 0; y < h_; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(dst + y * ds);
      for (int x = 0; x < w_; ++x) {
        const std::uint32_t cover = static_cast<std::uint32_t>(std::lround((row[x] >> 24) * a));
        // Premultiplies with rounding: a linear level of 200 under cover 128 gives (25600 + 127) /
        // 255 = 100.
        const auto ch = [&](std::uint32_t v) { return (v * cover + 127) / 255; };
        row[x] = cover << 24 | ch(lin[0]) << 16 | ch(lin[1]) << 8 | ch(lin[2]);
      }
    }
    cairo_surface_mark_dirty(shade);
    // ...moved by the offset, under the layer itself.
    cairo_matrix_t full;
    cairo_matrix_multiply(&full, &item_, &base_);
    // Only the linear part of the matrix applies, since an offset is a distance and not a place:
    // under a scale of 2, (3, 4) moves the shadow by (6, 8).
    const double mx = full.xx * ox + full.xy * oy, my = full.yx * ox + full.yy * oy;
    cairo_surface_t* merged = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    cairo_t* c = cairo_create(merged);
    cairo_set_source_surface(c, shade, mx, my);
    cairo_paint(c);
    cairo_set_source_surface(c, s, 0, 0);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_destroy(shade);
    convertPixels(merged, false);
    // The merged picture replaces the layer's pixels.
    cairo_t* lc = stack_.back().cr;
    cairo_save(lc);
    cairo_identity_matrix(lc);
    // SOURCE overwrites. The layer still holds its linear pixels, and painting over them would let
    // those show through wherever the merged picture is not opaque.
    cairo_set_operator(lc, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(lc, merged, 0, 0);
    cairo_paint(lc);
    cairo_restore(lc);
    cairo_surface_destroy(merged);
    if (!degenerate_) applyMatrix(stack_.back());
    return true;
  }

  std::span<const float> ops_;
  std::size_t at_ = 0;
  // The caller's matrix at construction, which each item matrix is combined with.
  cairo_matrix_t base_;
  cairo_matrix_t item_ = {1, 0, 0, 1, 0, 0};
  // While set, operands are read but no path is built and nothing is filled or stroked.
  bool degenerate_ = false;
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;  // the clip's device pixels, which every layer covers
  std::vector<Context> stack_;
  std::vector<bool> masks_;  // per pushed context: a mask rather than a layer
  std::vector<int> saves_;   // per context: saves not yet restored
};

}  // namespace

// Blurs premultiplied 32-bit pixels in place, rows first and then columns, which together equal a
// blur in two dimensions. A deviation of 0 leaves out its direction. Flushing and marking a cairo
// surface is left to the caller.
void blurPixels(unsigned char* data, int width, int height, int stride, double sx, double sy) {
  if (width <= 0 || height <= 0 || (!(sx > 0) && !(sy > 0))) return;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // One plane each for blue, green, red and alpha, in doubles, so that rounding happens once at
  // the end and not after each direction.
  std::vector<double> planes[4];
  for (int ch = 0; ch < 4; ++ch) {
    planes[ch].resize(n);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < width; ++x) planes[ch][y * width + x] = (row[x] >> (8 * ch)) & 255;
    }
  }
  std::vector<double> line, tmp, sums;
  for (auto& p : planes) {
    if (sx > 0)
      for (int y = 0; y < height; ++y) {
        line.assign(p.begin() + y * width, p.begin() + (y + 1) * width);
        blurLine(line, sx, tmp, sums);
        std::copy(line.begin(), line.end(), p.begin() + y * width);
      }
    if (sy > 0)
      for (int x = 0; x < width; ++x) {
        line.resize(height);
        for (int y = 0; y < height; ++y) line[y] = p[y * width + x];
        blurLine(line, sy, tmp, sums);
        for (int y = 0; y < height; ++y) p[y * width + x] = line[y];
      }
  }
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const auto at = [&](int ch) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(planes[ch][i]), 0L, 255L));
      };
      // Premultiplied: no colour may exceed the coverage.
      const std::uint32_t a = at(3);
      row[x] = a << 24 | std::min(at(2), a) << 16 | std::min(at(1), a) << 8 | std::min(at(0), a);
    }
  }
}

void drawVectorArt(cairo_t* cr, std::span<const float> ops) {
  if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
  // The temporary player is destroyed at the end of this statement, which restores the context
  // however far run got.
  Player(cr, ops).run();
}
