// The page's side of Zerindel: the loading screen from the first paint, the loading of the
// program and the assets, the canvas drawing, Web Audio, localStorage, dialogs and the other
// page services the program calls (Module.zg, .za, .zs, .zp), input, the host's resize request,
// the portal bridge, and in test builds a small hook for tests. It adds no global name of its
// own, and the program is a module that adds none either; a test build adds `zerindel`.
'use strict';

(function () {
  const script = document.currentScript;
  // What the build wrote on the script's tag (scripts/web_site.py): the files by their hashed
  // names, the bytes they hold, the configuration and, in the "Web" build, the service worker.
  const tag = (script && script.dataset) || {};
  const settings = {
    program: tag.program || 'zerindel',  // PROGRAM.js and PROGRAM.wasm
    assets: tag.assets || 'assets.pack',  // the asset bundle
    sounds: (tag.sounds || '').split(' ').filter(Boolean),  // the sounds' WAV files, snd_N.HASH.wav
    bytes: Number(tag.bytes) || 0,  // of the program's two files and the bundle
    config: tag.config || '',  // the build configuration ("Poki")
    worker: tag.worker || '',
    // The page's debug switch, ?debug in its address: the game's log goes to the console too.
    debug: /[?&]debug(=|&|$)/.test(location.search),
  };
  const canvas = document.getElementById('game');
  const status = { loaded: false, started: false, room: '', frames: 0, firstMenuMs: 0, frameMs: [], errors: [],
                   progress: 0, loadingFrames: 0, programArrived: false };
  let Module = null;  // the program, once it is there

  // The game's log: kept here (the test hook reads it), on the console only with the debug switch.
  const logLines = [];
  function log(text) {
    logLines.push(text);
    if (logLines.length > 500) logLines.shift();
    if (settings.debug) console.log('zerindel: ' + text);
  }

  // --- drawing --------------------------------------------------------------------------------

  const FONT_FAMILY = 'ZerindelDejaVu';
  const KAPPA = Math.PI / 180;
  const BUCKETS_PER_OCTAVE = 4;
  const MAX_CACHE_SIDE = 4096;
  const MAX_CACHE_BYTES = 96 << 20;

  function makeCanvas(w, h) {
    const c = document.createElement('canvas');
    c.width = Math.max(1, w);
    c.height = Math.max(1, h);
    return c;
  }

  function roundedRect(ctx, x, y, w, h, r) {
    ctx.moveTo(x + w - r, y);
    ctx.arc(x + w - r, y + r, r, -Math.PI / 2, 0);
    ctx.arc(x + w - r, y + h - r, r, 0, Math.PI / 2);
    ctx.arc(x + r, y + h - r, r, Math.PI / 2, Math.PI);
    ctx.arc(x + r, y + r, r, Math.PI, 1.5 * Math.PI);
    ctx.closePath();
  }

  // Built-in art in sprite units, white so it takes its tint.
  const builtinArt = {
    // A flat white rounded panel, the base of buttons and row icons.
    Spr_9slice(ctx) {
      ctx.beginPath();
      roundedRect(ctx, 0, 0, 32, 32, 7);
      ctx.fillStyle = '#fff';
      ctx.fill();
    },
    // The popups' large frame: a white rounded panel on a soft shadow that falls a little below.
    Spr_Popup(ctx) {
      const x = 0.55, y = 0.45, w = 32 - 2 * x, h = 32 - 0.45 - 0.85, r = 1.6;
      const layers = 12;
      for (let i = 0; i < layers; ++i) {
        const grow = 0.5 * (1 - i / layers);
        ctx.beginPath();
        roundedRect(ctx, x - grow, y + 0.22 - grow, w + 2 * grow, h + 2 * grow, r + grow);
        ctx.fillStyle = 'rgba(26,26,46,0.028)';
        ctx.fill();
      }
      ctx.beginPath();
      roundedRect(ctx, x, y, w, h, r);
      ctx.fillStyle = '#fff';
      ctx.fill();
    },
    Spr_Node(ctx) {
      const c = 48, r = 45;
      const shade = ctx.createRadialGradient(c, c, 0, c, c, r);
      shade.addColorStop(0.0, 'rgb(255,255,255)');
      shade.addColorStop(0.62, 'rgb(255,255,255)');
      shade.addColorStop(1.0, 'rgb(219,219,219)');
      ctx.beginPath();
      ctx.arc(c, c, r, 0, 2 * Math.PI);
      ctx.fillStyle = shade;
      ctx.fill();
      ctx.beginPath();
      ctx.arc(c, c, r - 1.5, 0, 2 * Math.PI);
      ctx.strokeStyle = 'rgb(189,189,189)';
      ctx.lineWidth = 3;
      ctx.stroke();
    },
    Spr_Particle(ctx) {
      const c = 48, r = 47;
      const fall = ctx.createRadialGradient(c, c, 0, c, c, r);
      fall.addColorStop(0.0, 'rgba(255,255,255,0.8)');
      fall.addColorStop(0.45, 'rgba(255,255,255,0.55)');
      fall.addColorStop(0.75, 'rgba(255,255,255,0.2)');
      fall.addColorStop(1.0, 'rgba(255,255,255,0)');
      ctx.beginPath();
      ctx.arc(c, c, r, 0, 2 * Math.PI);
      ctx.fillStyle = fall;
      ctx.fill();
    },
  };

  // --- the converted SVG art ---
  // The program hands over each sprite frame's stream of drawing operations (the build's vector
  // table, src/platform/core/vector_art.h has the format); it becomes Path2D objects and paint
  // styles once, and is played at whatever scale a sprite is shown.
  const OP = { MATRIX: 1, PATH: 2, FILL: 3, STROKE: 4, LAYER: 5, BLUR: 6, SHADOW: 7, MASK: 8, END_MASK: 9, END_LAYER: 10, SAVE: 11, RESTORE: 12, CLIP: 13 };
  const COMPOSE = ['source-over', 'destination-out', 'destination-in'];
  const CAPS = ['butt', 'round', 'square'];
  const JOINS = ['miter', 'round', 'bevel'];

  function compileArt(ops) {
    const out = [];
    let i = 0;
    const n = () => {
      if (i >= ops.length) throw new Error('art stream ends early');
      return ops[i++];
    };
    const rgba = () => 'rgba(' + n() + ',' + n() + ',' + n() + ',' + n() + ')';
    const stops = () => {
      const list = [];
      for (let k = n(); k > 0; --k) list.push([Math.min(Math.max(n(), 0), 1), rgba()]);
      return list;
    };
    const paint = () => {
      const kind = n();
      if (kind === 0) return { kind, style: rgba() };
      if (kind === 1) return { kind, line: [n(), n(), n(), n()], stops: stops() };
      if (kind === 2) return { kind, circles: [n(), n(), n(), n(), n(), n()], matrix: [n(), n(), n(), n(), n(), n()], stops: stops() };
      throw new Error('unknown paint ' + kind);
    };
    while (i < ops.length) {
      const op = n();
      if (op === OP.MATRIX) {
        out.push({ op, m: new DOMMatrix([n(), n(), n(), n(), n(), n()]) });
      } else if (op === OP.PATH) {
        const length = n();
        const end = i + length;
        if (end > ops.length) throw new Error('a path runs past the end of its stream');
        const path = new Path2D();
        while (i < end) {
          const seg = n();
          if (i + (seg === 2 ? 6 : seg === 3 ? 0 : 2) > end) throw new Error('a path segment runs past its path');
          if (seg === 0) path.moveTo(n(), n());
          else if (seg === 1) path.lineTo(n(), n());
          else if (seg === 2) path.bezierCurveTo(n(), n(), n(), n(), n(), n());
          else if (seg === 3) path.closePath();
          else throw new Error('unknown path segment ' + seg);
        }
        out.push({ op, path });
      } else if (op === OP.FILL) {
        out.push({ op, rule: n() === 1 ? 'evenodd' : 'nonzero', compose: COMPOSE[n()], paint: paint() });
      } else if (op === OP.STROKE) {
        const width = n(), cap = CAPS[n()], join = JOINS[n()], miter = n();
        const dashes = [];
        for (let k = n(); k > 0; --k) dashes.push(n());
        out.push({ op, width, cap, join, miter, dashes, offset: n(), compose: COMPOSE[n()], paint: paint() });
      } else if (op === OP.BLUR) {
        out.push({ op, sx: n(), sy: n() });
      } else if (op === OP.SHADOW) {
        out.push({ op, dx: n(), dy: n(), sx: n(), sy: n(), color: [n(), n(), n()], alpha: n() });
      } else if (op === OP.END_LAYER) {
        out.push({ op, opacity: n() });
      } else if (op === OP.CLIP) {
        out.push({ op, rule: n() === 1 ? 'evenodd' : 'nonzero' });
      } else if (op >= OP.LAYER && op <= OP.RESTORE) {
        out.push({ op });
      } else {
        throw new Error('unknown operation ' + op);
      }
    }
    return out;
  }

  // Filters work on linear light, as SVG's default for them (and the desktop's drawing) says.
  const TO_LINEAR = new Uint8Array(256), TO_SRGB = new Uint8Array(256);
  for (let k = 0; k < 256; ++k) {
    const c = k / 255;
    TO_LINEAR[k] = Math.round(255 * (c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)));
    TO_SRGB[k] = Math.round(255 * (c <= 0.0031308 ? c * 12.92 : 1.055 * Math.pow(c, 1 / 2.4) - 0.055));
  }
  function convertImage(data, table) {
    for (let k = 0; k < data.length; k += 4) {
      data[k] = table[data[k]];
      data[k + 1] = table[data[k + 1]];
      data[k + 2] = table[data[k + 2]];
    }
  }

  // The blur SVG renderers give: a Gaussian below two pixels of deviation, three boxes above.
  function gaussianKernel(sigma) {
    const radius = Math.floor(Math.min(sigma * 3 + 0.5, 250));
    const erf = (x) => {
      // Abramowitz and Stegun 7.1.26, plenty for weights of 8-bit pixels.
      const t = 1 / (1 + 0.3275911 * Math.abs(x));
      const y = 1 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t * Math.exp(-x * x);
      return x < 0 ? -y : y;
    };
    const s = sigma * Math.SQRT2;
    const mean = (from, to) => erf(to / s) - erf(from / s);
    const k = new Float64Array(2 * radius + 1);
    k[radius] = mean(-0.5, 0.5);
    for (let d = 1; d <= radius; ++d) k[radius - d] = k[radius + d] = mean(d + 0.5, d + 1.5);
    const total = k.reduce((a, b) => a + b, 0);
    return k.map((w) => w / total);
  }
  function boxPass(src, dst, n, size, target, sums) {
    sums[0] = 0;
    for (let k = 0; k < n; ++k) sums[k + 1] = sums[k] + src[k];
    for (let x = 0; x < n; ++x) {
      const lo = Math.min(Math.max(x - target, 0), n), hi = Math.min(Math.max(x - target + size, 0), n);
      dst[x] = (sums[hi] - sums[lo]) / size;
    }
  }
  function blurLine(line, tmp, n, sigma, sums) {
    if (!(sigma > 0)) return line;
    if (sigma >= 2) {
      const d = Math.min(Math.floor(sigma * 3 * Math.sqrt(2 * Math.PI) / 4 + 0.5), 500);
      if (d <= 0) return line;
      if (d % 2 === 1) {
        boxPass(line, tmp, n, d, d >> 1, sums);
        boxPass(tmp, line, n, d, d >> 1, sums);
        boxPass(line, tmp, n, d, d >> 1, sums);
      } else {
        boxPass(line, tmp, n, d, d / 2, sums);
        boxPass(tmp, line, n, d, d / 2 - 1, sums);
        boxPass(line, tmp, n, d + 1, (d + 1) >> 1, sums);
      }
      line.set(tmp.subarray(0, n));
      return line;
    }
    const k = gaussianKernel(sigma), r = k.length >> 1;
    for (let x = 0; x < n; ++x) {
      let v = 0;
      for (let j = -r; j <= r; ++j) if (x + j >= 0 && x + j < n) v += line[x + j] * k[j + r];
      tmp[x] = v;
    }
    line.set(tmp.subarray(0, n));
    return line;
  }
  // Blurs an ImageData (unpremultiplied, as the canvas gives it) by deviations in pixels;
  // `alphaOnly` blurs the coverage alone.
  function blurImage(img, sx, sy, alphaOnly) {
    const w = img.width, h = img.height, d = img.data;
    const planes = [];
    for (let ch = alphaOnly ? 3 : 0; ch < 4; ++ch) {
      const p = new Float64Array(w * h);
      for (let k = 0; k < w * h; ++k) p[k] = ch === 3 || alphaOnly ? d[4 * k + ch] : d[4 * k + ch] * d[4 * k + 3] / 255;
      planes.push([ch, p]);
    }
    const longest = Math.max(w, h);
    const line = new Float64Array(longest), tmp = new Float64Array(longest), sums = new Float64Array(longest + 1);
    for (const [, p] of planes) {
      if (sx > 0)
        for (let y = 0; y < h; ++y) {
          const row = line.subarray(0, w);
          row.set(p.subarray(y * w, (y + 1) * w));
          blurLine(row, tmp, w, sx, sums);
          p.set(row, y * w);
        }
      if (sy > 0)
        for (let x = 0; x < w; ++x) {
          const col = line.subarray(0, h);
          for (let y = 0; y < h; ++y) col[y] = p[y * w + x];
          blurLine(col, tmp, h, sy, sums);
          for (let y = 0; y < h; ++y) p[y * w + x] = col[y];
        }
    }
    const alpha = planes[planes.length - 1][1];
    for (const [ch, p] of planes)
      for (let k = 0; k < w * h; ++k) {
        const a = Math.round(alpha[k]);
        d[4 * k + ch] = ch === 3 ? a : a > 0 ? Math.min(255, Math.round(p[k] * 255 / a)) : 0;
      }
  }

  function playArt(ctx, program) {
    const base = ctx.getTransform();
    const W = ctx.canvas.width, H = ctx.canvas.height;
    const stack = [{ ctx, mask: false }];
    let item = new DOMMatrix();
    let path = new Path2D();
    const top = () => stack[stack.length - 1].ctx;
    const full = () => base.multiply(item);
    const apply = (c) => c.setTransform(full());
    const push = (mask) => {
      const c = makeCanvas(W, H).getContext('2d', { willReadFrequently: true });
      stack.push({ ctx: c, mask });
      apply(c);
    };
    const composite = (layer, how, alpha) => {
      const c = top();
      c.save();
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.globalCompositeOperation = how;
      c.globalAlpha = alpha;
      c.drawImage(layer.canvas, 0, 0);
      c.restore();
    };
    const styleOf = (c, p) => {
      if (p.kind === 0) return p.style;
      const g = p.kind === 1 ? c.createLinearGradient(...p.line)
        : c.createRadialGradient(p.circles[3], p.circles[4], p.circles[5], p.circles[0], p.circles[1], p.circles[2]);
      for (const [off, color] of p.stops) g.addColorStop(off, color);
      return g;
    };
    const plainMatrix = (m) => m[0] === 1 && m[1] === 0 && m[2] === 0 && m[3] === 1 && m[4] === 0 && m[5] === 0;
    const sigmaOf = (sx, sy) => {
      const m = full();
      return [Math.abs(sx) * Math.hypot(m.a, m.b), Math.abs(sy) * Math.hypot(m.c, m.d)];
    };
    for (const ins of program) {
      const c = top();
      switch (ins.op) {
        case OP.MATRIX:
          item = ins.m;
          apply(c);
          break;
        case OP.PATH:
          path = ins.path;
          break;
        case OP.FILL: {
          c.globalCompositeOperation = ins.compose;
          const p = ins.paint;
          if (p.kind === 2 && !plainMatrix(p.matrix)) {
            // A gradient stretched unevenly: fill in the gradient's own space.
            const m = new DOMMatrix(p.matrix);
            const inGradient = new Path2D();
            inGradient.addPath(path, m.inverse());
            c.save();
            c.transform(...p.matrix);
            c.fillStyle = styleOf(c, p);
            c.fill(inGradient, ins.rule);
            c.restore();
          } else {
            c.fillStyle = styleOf(c, p);
            c.fill(path, ins.rule);
          }
          c.globalCompositeOperation = 'source-over';
          break;
        }
        case OP.STROKE:
          c.globalCompositeOperation = ins.compose;
          c.lineWidth = ins.width;
          c.lineCap = ins.cap;
          c.lineJoin = ins.join;
          c.miterLimit = ins.miter;
          c.setLineDash(ins.dashes);
          c.lineDashOffset = ins.offset;
          c.strokeStyle = styleOf(c, ins.paint);
          if (ins.width > 0) c.stroke(path);
          c.setLineDash([]);
          c.globalCompositeOperation = 'source-over';
          break;
        case OP.LAYER:
          push(false);
          break;
        case OP.MASK:
          push(true);
          break;
        case OP.END_MASK:
        case OP.END_LAYER: {
          const layer = stack.pop();
          composite(layer.ctx, ins.op === OP.END_MASK ? 'destination-in' : 'source-over', ins.op === OP.END_MASK ? 1 : ins.opacity);
          apply(top());
          break;
        }
        case OP.SAVE:
          c.save();
          break;
        case OP.RESTORE:
          c.restore();
          apply(c);
          break;
        case OP.CLIP:
          c.clip(path, ins.rule);
          break;
        case OP.BLUR: {
          const [sx, sy] = sigmaOf(ins.sx, ins.sy);
          const img = c.getImageData(0, 0, W, H);
          convertImage(img.data, TO_LINEAR);
          blurImage(img, sx, sy, false);
          convertImage(img.data, TO_SRGB);
          c.putImageData(img, 0, 0);
          break;
        }
        case OP.SHADOW: {
          // The layer's coverage, blurred, in the flood's colour, moved by the offset and merged
          // under the layer, all in linear light.
          const [sx, sy] = sigmaOf(ins.sx, ins.sy);
          const source = c.getImageData(0, 0, W, H);
          convertImage(source.data, TO_LINEAR);
          const shade = new ImageData(W, H);
          for (let k = 3; k < shade.data.length; k += 4) shade.data[k] = source.data[k];
          blurImage(shade, sx, sy, true);
          const flood = ins.color.map((v) => TO_LINEAR[Math.min(255, Math.max(0, Math.round(v)))]);
          for (let k = 0; k < shade.data.length; k += 4) {
            shade.data[k] = flood[0];
            shade.data[k + 1] = flood[1];
            shade.data[k + 2] = flood[2];
            shade.data[k + 3] = Math.round(shade.data[k + 3] * ins.alpha);
          }
          const m = full();
          const shadeCanvas = makeCanvas(W, H).getContext('2d');
          shadeCanvas.putImageData(shade, 0, 0);
          const sourceCanvas = makeCanvas(W, H).getContext('2d');
          sourceCanvas.putImageData(source, 0, 0);
          const merged = makeCanvas(W, H).getContext('2d', { willReadFrequently: true });
          merged.drawImage(shadeCanvas.canvas, m.a * ins.dx + m.c * ins.dy, m.b * ins.dx + m.d * ins.dy);
          merged.drawImage(sourceCanvas.canvas, 0, 0);
          const out = merged.getImageData(0, 0, W, H);
          convertImage(out.data, TO_SRGB);
          c.putImageData(out, 0, 0);
          break;
        }
      }
    }
    while (stack.length > 1) stack.pop();
    ctx.setTransform(base);
  }

  const zg = {
    ctx: canvas.getContext('2d'),
    frame: { vx: 0, vy: 0, vw: 1, vh: 1, px: 0, py: 0, pw: 1, ph: 1, ww: 1, wh: 1 },
    saved: 0,  // saves of the main canvas's state this frame: its clean state, its clip
    space: 0, guiW: 1080, guiH: 1920,
    targets: [],
    scratch: makeCanvas(1, 1).getContext('2d'),
    images: new Map(),
    sprites: new Map(),
    cache: new Map(),
    slicedCache: new Map(),
    cacheBytes: 0,
    metrics: new Map(),

    cur() {
      if (this.targets.length === 0) return this.ctx;
      const t = this.targets[this.targets.length - 1];
      return t ? t.ctx : this.scratch;
    },
    style(ctx, r, g, b, a) {
      const s = 'rgb(' + r + ',' + g + ',' + b + ')';
      ctx.fillStyle = s;
      ctx.strokeStyle = s;
      ctx.globalAlpha = a;
    },

    // A frame drawn whole, or (rects: [x, y, w, h] canvas pixels) only where it changed: every
    // call of the frame is then drawn under that clip, over what the last frame left.
    beginFrame(vx, vy, vw, vh, px, py, pw, ph, ww, wh, rects) {
      status.drawn = (status.drawn || 0) + 1;  // frames that reach the canvas (a still one does not)
      if (rects) status.drawnInPart = (status.drawnInPart || 0) + 1;
      if (canvas.width !== ww || canvas.height !== wh) {
        canvas.width = ww;
        canvas.height = wh;
        this.ctx = canvas.getContext('2d');
        this.saved = 0;
      }
      this.frame = { vx, vy, vw, vh, px, py, pw, ph, ww, wh };
      this.targets = [];
      const ctx = this.ctx;
      for (; this.saved > 0; --this.saved) ctx.restore();  // the last frame's clip and space
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.save();
      if (rects && rects.length) {
        ctx.beginPath();
        for (const [x, y, w, h] of rects) ctx.rect(x, y, w, h);
        ctx.clip();
      }
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, ww, wh);
      ctx.save();  // every space starts from here: the frame's clip stays
      this.saved = 2;
    },
    endFrame() {},
    setSpace(space, guiW, guiH, guiPort, zoom) {
      this.space = space;
      this.guiW = guiW;
      this.guiH = guiH;
      this.guiPort = guiPort;
      this.zoom = zoom || [1, 0, 0];
      this.applySpace();
    },
    applySpace() {
      const ctx = this.ctx, f = this.frame;
      ctx.restore();
      ctx.save();
      if (this.space === 0) {
        ctx.beginPath();
        ctx.rect(f.px, f.py, f.pw, f.ph);
        ctx.clip();
        const sx = f.pw / f.vw, sy = f.ph / f.vh;
        ctx.setTransform(sx, 0, 0, sy, f.px - f.vx * sx, f.py - f.vy * sy);
        const [zoom, zx, zy] = this.zoom || [1, 0, 0];
        if (zoom !== 1) {
          ctx.translate(zx, zy);
          ctx.scale(zoom, zoom);
          ctx.translate(-zx, -zy);
        }
      } else if (this.space === 1 && this.guiPort) {
        const [x, y, w, h] = this.guiPort;
        ctx.beginPath();
        ctx.rect(x, y, w, h);
        ctx.clip();
        ctx.setTransform(w / this.guiW, 0, 0, h / this.guiH, x, y);
      } else if (this.space === 1) {
        ctx.setTransform(f.ww / this.guiW, 0, 0, f.wh / this.guiH, 0, 0);
      } else {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
      }
    },

    clear(r, g, b, a) {
      const main = this.targets.length === 0;
      const ctx = this.cur();
      if (main) {
        ctx.restore();
        ctx.save();
      }
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalCompositeOperation = 'copy';
      ctx.globalAlpha = 1;
      ctx.fillStyle = 'rgba(' + r + ',' + g + ',' + b + ',' + a + ')';
      ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
      ctx.restore();
      if (main) this.applySpace();
    },
    line(x1, y1, x2, y2, width, r, g, b, a) {
      const ctx = this.cur();
      this.style(ctx, r, g, b, a);
      ctx.beginPath();
      ctx.moveTo(x1, y1);
      ctx.lineTo(x2, y2);
      ctx.lineWidth = width;
      ctx.lineCap = 'round';
      ctx.stroke();
    },
    arrow(x1, y1, x2, y2, headSize, width, r, g, b, a) {
      const dx = x2 - x1, dy = y2 - y1, len = Math.hypot(dx, dy);
      if (len <= 0) return;
      // A head longer than the arrow shrinks to the arrow's length.
      const head = Math.min(Math.max(headSize, 0), len);
      const ux = dx / len, uy = dy / len;
      const bx = x2 - ux * head, by = y2 - uy * head;
      if (head < len && width > 0) this.line(x1, y1, bx, by, width, r, g, b, a);
      if (head <= 0) return;
      const half = head * 0.5;
      const ctx = this.cur();
      this.style(ctx, r, g, b, a);
      ctx.beginPath();
      ctx.moveTo(x2, y2);
      ctx.lineTo(bx - uy * half, by + ux * half);
      ctx.lineTo(bx + uy * half, by - ux * half);
      ctx.closePath();
      ctx.fill();
    },
    circle(x, y, radius, outline, ow, r, g, b, a) {
      const ctx = this.cur();
      this.style(ctx, r, g, b, a);
      ctx.beginPath();
      ctx.arc(x, y, radius, 0, 2 * Math.PI);
      if (outline) {
        // Every call sets all it depends on: one left out of a frame redrawn in part must not
        // change how the next comes out.
        ctx.lineWidth = ow;
        ctx.lineCap = 'butt';
        ctx.stroke();
      } else {
        ctx.fill();
      }
    },
    rectangle(x1, y1, x2, y2, outline, ow, r, g, b, a) {
      const ctx = this.cur();
      this.style(ctx, r, g, b, a);
      ctx.beginPath();
      ctx.rect(x1, y1, x2 - x1, y2 - y1);
      if (outline) {
        ctx.lineWidth = ow;
        ctx.lineJoin = 'miter';
        ctx.stroke();
      } else {
        ctx.fill();
      }
    },

    // --- sprites ---
    defineSprite(id, name, w, h, frames, slice) {
      this.dropCache(id);
      this.sprites.set(id, { kind: 'art', name, w, h, frames, slice, art: [] });
    },
    // One frame's converted art: its viewBox and its stream of drawing operations.
    spriteArt(id, frame, viewW, viewH, ops) {
      const s = this.sprites.get(id);
      if (!s) return;
      try {
        s.art[frame] = { viewW, viewH, ops, program: compileArt(ops) };
      } catch (e) {
        // The program checked the stream, so this is the page's own fault; the sprite is left
        // out (the browser test counts the sprites that have their art).
        const text = 'sprite ' + s.name + ' frame ' + frame + ': ' + e.message;
        status.errors.push(text);
        log(text);
      }
    },
    renderArt(s, frame, scale) {
      const c = makeCanvas(Math.ceil(s.w * scale - 1e-6), Math.ceil(s.h * scale - 1e-6));
      const ctx = c.getContext('2d');
      ctx.scale(scale, scale);
      const art = s.art && s.art[frame];
      if (art) {
        ctx.scale(s.w / art.viewW, s.h / art.viewH);
        playArt(ctx, art.program);
      } else if (builtinArt[s.name]) {
        builtinArt[s.name](ctx, frame);
      }
      return c;
    },
    rendering(id, s, frame, bucket, r, g, b) {
      const white = r === 255 && g === 255 && b === 255;
      if (s.kind === 'pixels' && white) return s.canvas;
      const key = id + ':' + frame + ':' + bucket + ':' + r + ',' + g + ',' + b;
      const hit = this.cache.get(key);
      if (hit) return hit;
      if (this.cacheBytes > MAX_CACHE_BYTES) {
        this.cache.clear();
        this.cacheBytes = 0;
      }
      let made;
      if (white) {
        made = this.renderArt(s, frame, Math.pow(2, bucket / BUCKETS_PER_OCTAVE));
      } else {
        // Multiply by the tint, then keep the art's own coverage: white art takes the tint.
        const base = this.rendering(id, s, frame, bucket, 255, 255, 255);
        made = makeCanvas(base.width, base.height);
        const ctx = made.getContext('2d');
        ctx.drawImage(base, 0, 0);
        ctx.globalCompositeOperation = 'multiply';
        ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        ctx.fillRect(0, 0, made.width, made.height);
        ctx.globalCompositeOperation = 'destination-in';
        ctx.drawImage(base, 0, 0);
      }
      this.cacheBytes += made.width * made.height * 4;
      this.cache.set(key, made);
      return made;
    },
    // A panel scaled unevenly: its corners keep their shape, the edges and the middle stretch.
    sliced(id, s, frame, r, g, b, w, h, scale) {
      const key = id + ':' + frame + ':' + w + 'x' + h + ':' + r + ',' + g + ',' + b;
      const hit = this.slicedCache.get(key);
      if (hit) return hit;
      if (this.slicedCache.size >= 48) this.slicedCache.clear();
      const most = Math.floor(Math.log2(MAX_CACHE_SIDE / Math.max(s.w, s.h)) * BUCKETS_PER_OCTAVE);
      const bucket = Math.min(Math.max(Math.ceil(Math.log2(scale) * BUCKETS_PER_OCTAVE - 1e-6), -8 * BUCKETS_PER_OCTAVE), most);
      const base = this.rendering(id, s, frame, bucket, r, g, b);
      const bs = Math.pow(2, bucket / BUCKETS_PER_OCTAVE);
      const sw = base.width, sh = base.height;
      const src = s.slice * bs;
      const dst = Math.min(Math.round(s.slice * scale), Math.floor(w / 2), Math.floor(h / 2));
      const dx = [0, dst, w - dst, w], dy = [0, dst, h - dst, h];
      const sx = [0, src, sw - src, sw], sy = [0, src, sh - src, sh];
      const out = makeCanvas(w, h);
      const ctx = out.getContext('2d');
      for (let i = 0; i < 3; ++i)
        for (let j = 0; j < 3; ++j) {
          const dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j], srw = sx[i + 1] - sx[i], srh = sy[j + 1] - sy[j];
          if (dw > 0 && dh > 0 && srw > 0 && srh > 0) ctx.drawImage(base, sx[i], sy[j], srw, srh, dx[i], dy[j], dw, dh);
        }
      this.slicedCache.set(key, out);
      return out;
    },
    drawSliced(ctx, id, s, frame, xs, ys, r, g, b, a) {
      const m = ctx.getTransform();
      const device = Math.max(Math.hypot(m.a, m.b), Math.hypot(m.c, m.d));
      const ax = Math.abs(xs), ay = Math.abs(ys);
      const boxW = s.w * ax, boxH = s.h * ay;
      const w = Math.ceil(boxW * device - 1e-6), h = Math.ceil(boxH * device - 1e-6);
      if (w < 1 || h < 1 || w > MAX_CACHE_SIDE || h > MAX_CACHE_SIDE) return false;
      const surf = this.sliced(id, s, frame, r, g, b, w, h, Math.min(ax, ay) * device);
      ctx.scale(xs < 0 ? -1 : 1, ys < 0 ? -1 : 1);
      ctx.translate(-s.ox * ax, -s.oy * ay);
      ctx.scale(boxW / w, boxH / h);
      ctx.globalAlpha = a;
      ctx.drawImage(surf, 0, 0);
      return true;
    },
    dropCache(id) {
      const prefix = id + ':';
      for (const key of [...this.slicedCache.keys()]) if (key.startsWith(prefix)) this.slicedCache.delete(key);
      for (const [key, c] of this.cache) {
        if (key.startsWith(prefix)) {
          this.cacheBytes -= c.width * c.height * 4;
          this.cache.delete(key);
        }
      }
    },
    drawSprite(id, frame, x, y, xs, ys, angle, ox, oy, r, g, b, a) {
      const s = this.sprites.get(id);
      if (!s) return;
      const ctx = this.cur();
      ctx.save();
      ctx.translate(x, y);
      ctx.rotate(-angle * KAPPA);  // counterclockwise on a y-down screen
      s.ox = ox;
      s.oy = oy;
      if (s.kind === 'art' && s.slice > 0 && Math.abs(xs) !== Math.abs(ys) && this.drawSliced(ctx, id, s, frame, xs, ys, r, g, b, a)) {
        ctx.restore();
        return;
      }
      ctx.scale(xs, ys);
      ctx.translate(-ox, -oy);
      ctx.globalAlpha = a;
      if (s.kind === 'pixels') {
        ctx.drawImage(this.rendering(id, s, 0, 0, r, g, b), 0, 0);
      } else {
        // Renderings come in quarter octaves of device scale, at or above the scale asked for.
        const m = ctx.getTransform();
        const scale = Math.max(Math.hypot(m.a, m.b), Math.hypot(m.c, m.d));
        const most = Math.floor(Math.log2(MAX_CACHE_SIDE / Math.max(s.w, s.h)) * BUCKETS_PER_OCTAVE);
        let bucket = Math.ceil(Math.log2(scale) * BUCKETS_PER_OCTAVE - 1e-6);
        bucket = Math.min(Math.max(bucket, -8 * BUCKETS_PER_OCTAVE), most);
        const inv = Math.pow(2, -bucket / BUCKETS_PER_OCTAVE);
        ctx.scale(inv, inv);
        ctx.drawImage(this.rendering(id, s, frame, bucket, r, g, b), 0, 0);
      }
      ctx.restore();
    },
    spriteFromImage(sprite, image, x, y, w, h) {
      const src = this.images.get(image);
      const c = makeCanvas(w, h);
      if (src) c.getContext('2d').drawImage(src, -x, -y);
      this.dropCache(sprite);
      this.sprites.set(sprite, { kind: 'pixels', canvas: c, w, h, frames: 1 });
    },
    freeSprite(id) {
      this.dropCache(id);
      this.sprites.delete(id);
    },

    // --- text ---
    font(size) {
      return size + 'px ' + FONT_FAMILY + ', "DejaVu Sans", sans-serif';
    },
    lineMetrics(size) {
      let m = this.metrics.get(size);
      if (!m) {
        const ctx = this.scratch;
        ctx.font = this.font(size);
        const t = ctx.measureText('Hg');
        const ascent = t.fontBoundingBoxAscent || size * 0.928;
        const descent = t.fontBoundingBoxDescent || size * 0.236;
        m = { ascent, height: ascent + descent };
        this.metrics.set(size, m);
      }
      return m;
    },
    lineWidths(lines, size) {
      const ctx = this.scratch;
      ctx.font = this.font(size);
      return lines.map((l) => (l.length ? ctx.measureText(l).width : 0));
    },
    textWidth(text, size) {
      return Math.max(0, ...this.lineWidths(text.split('\n'), size));
    },
    textHeight(text, size) {
      return text.split('\n').length * this.lineMetrics(size).height;
    },
    text(x, y, text, size, h, v, r, g, b, a, shadow) {
      const ctx = this.cur();
      const lines = text.split('\n');
      const widths = this.lineWidths(lines, size);
      const m = this.lineMetrics(size);
      const blockW = Math.max(0, ...widths), blockH = lines.length * m.height;
      const left = x - (h === 0 ? 0 : h === 1 ? blockW / 2 : blockW);
      const top = y - (v === 0 ? 0 : v === 1 ? blockH / 2 : blockH);
      this.style(ctx, r, g, b, a);
      ctx.font = this.font(size);
      ctx.textAlign = 'left';
      ctx.textBaseline = 'alphabetic';
      // The browser shapes and orders each line; a line that begins right to left reads so.
      ctx.direction = /^[^A-Za-z\u00C0-\u024F\u0400-\u04FF]*[\u0590-\u08FF\uFB1D-\uFEFC]/.test(text) ? 'rtl' : 'ltr';
      if (shadow) {
        // A soft dark shadow a little below the text; its offset and blur are device pixels.
        const t = ctx.getTransform(), unit = Math.hypot(t.c, t.d);
        ctx.shadowColor = 'rgba(0, 0, 13, ' + (0.5 * a) + ')';
        ctx.shadowBlur = 4 * unit;
        ctx.shadowOffsetX = 0;
        ctx.shadowOffsetY = 4 * unit;
      }
      lines.forEach((line, i) => {
        if (!line.length) return;
        const lx = left + (h === 0 ? 0 : h === 1 ? (blockW - widths[i]) / 2 : blockW - widths[i]);
        ctx.fillText(line, lx, top + i * m.height + m.ascent);
      });
      if (shadow) {
        ctx.shadowColor = 'rgba(0, 0, 0, 0)';
        ctx.shadowBlur = 0;
        ctx.shadowOffsetY = 0;
      }
      ctx.direction = 'ltr';
    },

    // --- off-screen images ---
    createImage(id, w, h) {
      this.images.set(id, makeCanvas(w, h));
    },
    freeImage(id) {
      this.images.delete(id);
    },
    setTarget(id) {
      const c = this.images.get(id);
      this.targets.push(c ? { id, ctx: c.getContext('2d') } : null);
    },
    resetTarget() {
      this.targets.pop();
    },
    drawImage(id, x, y, xs, ys, a) {
      const img = this.images.get(id);
      if (!img) return;
      const ctx = this.cur();
      ctx.save();
      ctx.translate(x, y);
      ctx.scale(xs, ys);
      ctx.globalAlpha = a;
      ctx.drawImage(img, 0, 0);
      ctx.restore();
    },
    // kind 0 an image, 1 a sprite (its first frame at scale 1), 2 the last frame. The PNG
    // leaves the page as a download.
    savePng(kind, id, name) {
      let c = null;
      if (kind === 0) c = this.images.get(id);
      else if (kind === 1) {
        const s = this.sprites.get(id);
        if (s) c = s.kind === 'pixels' ? s.canvas : this.renderArt(s, 0, 1);
      } else c = canvas;
      if (!c) return false;
      c.toBlob((blob) => {
        if (!blob) return;
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = name;
        a.click();
        setTimeout(() => URL.revokeObjectURL(a.href), 10000);
      }, 'image/png');
      return true;
    },
  };

  // --- sound ----------------------------------------------------------------------------------

  const MAX_VOICES = 16;
  const REST_AFTER_MS = 2000;
  const za = {
    ctx: null,
    buffers: [],
    voices: [],
    next: 1,
    unlocked: false,
    // Browsers start sound only from a gesture of the player, and one made before warns on the
    // console: the context is made at the first gesture. Sounds are decoded before that, on a
    // context that plays nothing.
    unlock() {
      if (this.unlocked) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.unlocked = true;
      this.ctx = new Context();
      if (this.ctx.state === 'suspended') this.ctx.resume().catch(() => {});
      this.restSoon();
    },
    // A running context renders silence all the time it has nothing to play, which keeps a
    // thread of the browser busy: it rests a while after the last sound ends and wakes for the
    // next (the game's own pause keeps it resting).
    restSoon() {
      clearTimeout(this.restTimer);
      if (this.voices.some((v) => !v.ended)) return;
      this.restTimer = setTimeout(() => {
        if (this.ctx && !this.voices.some((v) => !v.ended) && this.ctx.state === 'running')
          this.ctx.suspend().catch(() => {});
      }, REST_AFTER_MS);
    },
    decode(number, bytes) {
      const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (!Offline) return Promise.resolve();
      if (!this.decoder) this.decoder = new Offline(2, 1, 44100);
      return this.decoder
        .decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .then((b) => { this.buffers[number] = b; })
        .catch(() => log('sound ' + number + ' could not be decoded'));
    },
    play(sound, priority, loop, gain) {
      const ctx = this.ctx, buffer = this.buffers[sound];
      if (!ctx || !buffer) return 0;
      this.voices = this.voices.filter((v) => !v.ended);
      if (this.voices.length >= MAX_VOICES) {
        // A busy set of voices gives way to a sound of at least the same priority.
        let weakest = null;
        for (const v of this.voices) if (!weakest || v.priority < weakest.priority) weakest = v;
        if (!weakest || weakest.priority > priority) return 0;
        weakest.source.stop();
        weakest.ended = true;
        this.voices = this.voices.filter((v) => v !== weakest);
      }
      const source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      if (gain !== undefined && gain < 1) {
        const level = ctx.createGain();
        level.gain.value = Math.max(0, gain);
        source.connect(level);
        level.connect(ctx.destination);
      } else {
        source.connect(ctx.destination);
      }
      const voice = { source, priority, handle: this.next++, ended: false };
      source.onended = () => {
        voice.ended = true;
        this.restSoon();
      };
      clearTimeout(this.restTimer);
      if (ctx.state === 'suspended' && !this.paused) ctx.resume().catch(() => {});
      source.start();
      this.voices.push(voice);
      return voice.handle;
    },
    stopAll() {
      for (const v of this.voices) if (!v.ended) v.source.stop();
      this.voices = [];
      if (this.ctx) this.restSoon();
    },
    pause(on) {
      this.paused = on;
      if (!this.ctx || !this.unlocked) return;
      (on ? this.ctx.suspend() : this.ctx.resume()).catch(() => {});
      if (!on) this.restSoon();
    },
  };

  // --- storage --------------------------------------------------------------------------------

  const zs = {
    get(key) {
      try {
        return window.localStorage.getItem(key);
      } catch (e) {
        return null;
      }
    },
    set(key, value) {
      try {
        window.localStorage.setItem(key, value);
        return true;
      } catch (e) {
        return false;  // storage full or switched off
      }
    },
    remove(key) {
      try {
        const had = window.localStorage.getItem(key) !== null;
        window.localStorage.removeItem(key);
        return had;
      } catch (e) {
        return false;
      }
    },
  };

  // --- page services --------------------------------------------------------------------------

  const dialogLayer = document.getElementById('dialogs');
  function panel(text) {
    const box = document.createElement('div');
    box.className = 'panel';
    const p = document.createElement('p');
    p.textContent = text;
    box.appendChild(p);
    return box;
  }
  function button(label, onClick) {
    const b = document.createElement('button');
    b.textContent = label;
    b.addEventListener('click', onClick);
    return b;
  }

  // The screen stays awake while the game asks (power saving off), where the page may ask: a
  // frame of another site may only when its host allows it, and a hidden page never may; the
  // lock the browser drops while the page is hidden is asked for again when it is shown.
  const wake = {
    wanted: false,
    lock: null,
    allowed() {
      if (!navigator.wakeLock || document.hidden) return false;
      const policy = document.permissionsPolicy || document.featurePolicy;
      return !policy || typeof policy.allowsFeature !== 'function' || policy.allowsFeature('screen-wake-lock');
    },
    update() {
      if (this.wanted && !this.lock && this.allowed()) {
        this.lock = 'asking';
        navigator.wakeLock.request('screen').then(
          (l) => {
            this.lock = l;
            l.addEventListener('release', () => { if (this.lock === l) this.lock = null; });
            if (!this.wanted) this.update();
          },
          (e) => { this.lock = null; log('the screen cannot be kept awake: ' + e.message); });
      } else if (!this.wanted && this.lock && this.lock !== 'asking') {
        this.lock.release().catch(() => {});
        this.lock = null;
      }
    },
  };
  document.addEventListener('visibilitychange', () => wake.update());

  // Text to the clipboard: the asynchronous clipboard where the page may use it, else the old
  // copy command (a page served over plain HTTP on a home network has only that).
  function copyText(text) {
    const byCommand = () => {
      const area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      let ok = false;
      try {
        ok = document.execCommand('copy');
      } catch (e) {
        ok = false;
      }
      document.body.removeChild(area);
      return ok ? Promise.resolve() : Promise.reject(new Error('the clipboard refused'));
    };
    if (navigator.clipboard && navigator.clipboard.writeText) return navigator.clipboard.writeText(text).catch(byCommand);
    return byCommand();
  }

  const zp = {
    clip: '',
    log,
    setClipboard(text) {
      this.clip = text;
      if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
    },
    clipboard() {
      return this.clip;
    },
    askText(id, prompt, prefilled) {
      const box = panel(prompt);
      const input = document.createElement('input');
      input.type = 'text';
      input.value = prefilled;
      box.appendChild(input);
      const done = (ok) => {
        dialogLayer.removeChild(box);
        Module.ccall('web_dialog_answer', null, ['number', 'number', 'string'], [id, ok ? 1 : 0, ok ? input.value : '']);
      };
      input.addEventListener('keydown', (e) => {
        e.stopPropagation();
        if (e.key === 'Enter') done(true);
        if (e.key === 'Escape') done(false);
      });
      box.appendChild(button('OK', () => done(true)));
      box.appendChild(button('Cancel', () => done(false)));
      dialogLayer.appendChild(box);
      input.focus();
    },
    askNumber(prompt, prefilled) {
      const answer = window.prompt(prompt, prefilled);
      return answer === null ? null : String(answer);
    },
    message(text) {
      const box = panel(text);
      box.appendChild(button('OK', () => dialogLayer.removeChild(box)));
      dialogLayer.appendChild(box);
    },
    open(url) {
      window.open(url, '_blank', 'noopener,noreferrer');
      return true;
    },
    // The "Web" build's share button: the browser's share sheet where it has one, else the
    // page's address on the clipboard (the game then says so); where even that fails, the
    // address is shown to copy by hand. The game hears how it went.
    share(title, mimeType, content) {
      const url = content || location.href.replace(/[?#].*$/, '');
      const answer = (how) => Module.ccall('web_share_answer', null, ['string'], [how]);
      const copy = () => copyText(url).then(() => answer('copied'), () => { this.message(url); answer('failed'); });
      if (navigator.share) {
        navigator.share({ title, url })
          .then(() => answer('shared'), (e) => (e && e.name === 'AbortError' ? answer('cancelled') : copy()));
      } else {
        copy();
      }
    },
    powerSaving(on) {
      wake.wanted = !on;
      wake.update();
    },
    setFullscreen(on) {
      if (on && !document.fullscreenElement && document.documentElement.requestFullscreen)
        document.documentElement.requestFullscreen().catch(() => {});
      else if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
    fullscreen() {
      return !!document.fullscreenElement;
    },
    frameDone(room, frames, ms) {
      // The game's first drawn frame, for any browser tool to time the start by.
      if (!status.frames) performance.mark('zerindel-first-frame');
      status.room = room;
      status.frames = frames;
      status.frameMs.push(ms);
      if (status.frameMs.length > 600) status.frameMs.shift();
      if (room === 'Room_Menu' && !status.firstMenuMs) status.firstMenuMs = performance.now();
    },
    // The size of the part of the world the game shows (world units), as its view scaler
    // placed it; a page that hosts the game may lay out around it.
    viewSize(w, h) {
      status.view = { w, h };
      window.dispatchEvent(new CustomEvent('zerindel-view', { detail: { w, h } }));
    },
    canvasWidth() {
      return canvas.width;
    },
    canvasHeight() {
      return canvas.height;
    },
  };
  // The game reads its link (#figure=…, #room=…) once, as it starts: a new one starts it anew.
  window.addEventListener('hashchange', () => window.location.reload());
  document.addEventListener('paste', (e) => {
    const text = e.clipboardData && e.clipboardData.getData('text/plain');
    if (text) zp.clip = text;
  });

  // --- the portal bridge ----------------------------------------------------------------------

  // The game's portal hooks reach the portal through these few calls. A page hosted by the
  // portal carries its SDK script (window.PokiSDK); it is looked for when the game starts, after
  // the page has loaded, so a script loaded `async` or `defer` after the game's is found too.
  // Without one the game's own simulated portal answers, so the game stays playable. Every call
  // waits for the SDK's init, which the game asks for first.
  const portal = {
    real: false,
    sdk: null,
    ready: null,
    find() {
      const look = () => {
        // Only the portal's own build talks to a portal, whatever a page carries.
        this.sdk = settings.config === 'Poki' && typeof window.PokiSDK !== 'undefined' ? window.PokiSDK : null;
        this.real = !!this.sdk;
        if (this.real) log('the portal SDK is there');
      };
      if (document.readyState === 'complete') return Promise.resolve(look());
      return new Promise((done) => window.addEventListener('load', () => done(look()), { once: true }));
    },
    // Runs a call of the SDK once its init has settled; what the SDK throws or rejects is logged.
    after(what, call) {
      const run = () => {
        log('portal: ' + what);
        try {
          return Promise.resolve(call(this.sdk));
        } catch (e) {
          return Promise.reject(e);
        }
      };
      return (this.ready || Promise.resolve()).then(run).catch((e) => { log('portal: ' + what + ' failed: ' + e); throw e; });
    },
    init() {
      this.ready = Promise.resolve()
        .then(() => { log('portal: init'); return this.sdk.init(); })
        .catch((e) => log('the portal did not start: ' + e));
    },
    loadingFinished() {
      if (this.real) this.after('gameLoadingFinished', (sdk) => sdk.gameLoadingFinished && sdk.gameLoadingFinished()).catch(() => {});
    },
    gameplayStart() {
      this.after('gameplayStart', (sdk) => sdk.gameplayStart()).catch(() => {});
    },
    gameplayStop() {
      this.after('gameplayStop', (sdk) => sdk.gameplayStop()).catch(() => {});
    },
    // Sound pauses while the portal shows its break.
    commercialBreak(done) {
      za.pause(true);
      this.after('commercialBreak', (sdk) => sdk.commercialBreak())
        .then(() => false, () => false)
        .then(() => { za.pause(false); done(false); });
    },
    rewardedBreak(done) {
      za.pause(true);
      this.after('rewardedBreak', (sdk) => sdk.rewardedBreak())
        .then((granted) => !!granted, () => false)
        .then((granted) => { za.pause(false); done(granted); });
    },
  };

  // --- the program ----------------------------------------------------------------------------

  // At most two canvas pixels per CSS pixel: a phone of three draws less than half the pixels
  // and looks the same at arm's length.
  const MAX_PIXEL_RATIO = 2;
  function pixelRatio() {
    return Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
  }
  // A browser that knows no dvh gets the window's inner height, which follows its bars.
  const knowsDvh = !!(window.CSS && CSS.supports && CSS.supports('height', '100dvh'));
  function canvasSize() {
    const ratio = pixelRatio();
    if (!knowsDvh) canvas.style.height = window.innerHeight + 'px';
    return { w: Math.max(1, Math.round(window.innerWidth * ratio)), h: Math.max(1, Math.round(window.innerHeight * ratio)) };
  }
  function sendSize() {
    if (!status.started) return;
    const s = canvasSize();
    const request = JSON.stringify({ w: s.w, h: s.h, x: window.screenX || 0, y: window.screenY || 0 });
    Module.ccall('window_set_size_callback', null, ['string'], [request]);
  }

  function canvasPoint(e) {
    const rect = canvas.getBoundingClientRect();
    return [(e.clientX - rect.left) * (canvas.width / rect.width), (e.clientY - rect.top) * (canvas.height / rect.height)];
  }
  function pointer(kind) {
    return (e) => {
      if (!status.started || !e.isPrimary) return;
      if (kind === 1) {
        za.unlock();
        canvas.setPointerCapture(e.pointerId);
      }
      const [x, y] = canvasPoint(e);
      Module._web_pointer(kind, e.button === 2 ? 2 : 0, x, y);
      e.preventDefault();
    };
  }
  canvas.addEventListener('pointerdown', pointer(1));
  canvas.addEventListener('pointermove', pointer(0));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(2));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  const keyNames = { ' ': 'space', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
                     Shift: 'shift', Escape: 'escape', Enter: 'enter', F11: 'f11', Tab: 'tab',
                     Backspace: 'backspace' };
  function key(down) {
    return (e) => {
      if (!status.started || e.target instanceof HTMLInputElement) return;
      const name = keyNames[e.key] || (/^[a-zA-Z0-9]$/.test(e.key) ? e.key.toLowerCase() : null);
      if (!name) return;
      if (down) za.unlock();
      if (e.repeat) return;
      Module.ccall('web_key', null, ['string', 'number'], [name, down ? 1 : 0]);
      if (name === 'f11' || name === 'space' || keyNames[e.key]) e.preventDefault();
    };
  }
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));
  window.addEventListener('resize', sendSize);
  window.addEventListener('orientationchange', sendSize);
  document.addEventListener('visibilitychange', () => {
    if (!status.started) return;
    Module._web_focus(document.hidden ? 0 : 1);
    za.pause(document.hidden);
  });

  // The self-hosted build's service worker keeps the page's files to play offline after the
  // first visit. It is registered once the game runs, when every file is in the browser's cache,
  // so keeping them downloads nothing again. Portal builds have none.
  function keepForOffline() {
    if (!settings.worker || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register(settings.worker)
      .catch((e) => log('the game cannot be kept for offline play: ' + e.message));
  }

  function fail(text) {
    status.errors.push(text);
    console.error('zerindel: ' + text);
    loadingScreen.stop();
    canvas.dataset.state = 'failed';
    const note = document.getElementById('failure');
    note.textContent = text;
    note.hidden = false;
  }

  // --- loading --------------------------------------------------------------------------------

  // A page opened from a file cannot fetch the program: it says so in one line and stops.
  if (location.protocol === 'file:') {
    const note = document.getElementById('failure');
    note.textContent = 'Zerindel must be served over HTTP to run: run `make serve` and open the address it prints.';
    note.hidden = false;
    canvas.dataset.state = 'failed';
    return;
  }


  // Bytes fetched of the program (its script and its wasm) and of the asset bundle, for the
  // loading screen's bar. The total comes from the build.
  const bytes = { done: 0, total: settings.bytes };
  function arrived(n) {
    bytes.done += n;
    status.progress = bytes.total > 0 ? Math.min(1, bytes.done / bytes.total) : 0;
  }
  // A response whose body is counted as it streams in (as `type`, when given).
  function counted(response, type) {
    if (!response.ok) throw new Error(response.url.replace(/^.*\//, '') + ': ' + response.status);
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(c) {
        const { done, value } = await reader.read();
        if (done) {
          c.close();
        } else {
          arrived(value.byteLength);
          c.enqueue(value);
        }
      },
    });
    return new Response(body, { headers: { 'Content-Type': type || response.headers.get('Content-Type') || '' } });
  }

  // The program's two files, fetched at once; the wasm compiles while it streams in.
  const wasmResponse = fetch(settings.program + '.wasm').then((r) => counted(r, 'application/wasm'));
  wasmResponse.catch(() => {});  // reported where it is used
  // The script is fetched here, not imported by its address, so its bytes count on the bar. A
  // page whose policy forbids scripts from blob: addresses (a portal's frame may) imports it by
  // its address after all: the browser has it in its cache by then.
  const programModule = fetch(settings.program + '.js')
    .then((r) => counted(r))
    .then((r) => r.blob())
    .then((b) => {
      const url = URL.createObjectURL(new Blob([b], { type: 'text/javascript' }));
      const done = () => URL.revokeObjectURL(url);
      return import(url).then((m) => { done(); return m; }, () => {
        done();
        return import(new URL(settings.program + '.js', document.baseURI).href);
      });
    });
  // The assets in one bundle (scripts/web_site.py writes it): "ZPK1", the index's length, the
  // index (JSON), then the files' bytes.
  function unpack(buffer) {
    const view = new DataView(buffer);
    if (buffer.byteLength < 8 || view.getUint32(0) !== 0x5a504b31) throw new Error(settings.assets + ': not a bundle');
    const headLength = view.getUint32(4, true);
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 8, headLength)));
    const base = 8 + headLength;
    return index.files.map((f) => {
      if (f.offset + f.size > buffer.byteLength - base) throw new Error(settings.assets + ': ' + f.path + ' is cut short');
      return [f.path, new Uint8Array(buffer, base + f.offset, f.size)];
    });
  }
  const assetsReady = fetch(settings.assets)
    .then((r) => counted(r))
    .then((r) => r.arrayBuffer())
    .then(unpack);
  // A browser that plays no Opus gets the sounds' WAV files instead, fetched only then.
  const playsOpus = (() => {
    try {
      return new Audio().canPlayType('audio/ogg; codecs=opus') !== '';
    } catch (e) {
      return false;
    }
  })();
  const wavSounds = playsOpus ? Promise.resolve([]) : Promise.all(settings.sounds.map((name) =>
    fetch(name)
      .then((r) => { if (!r.ok) throw new Error(name + ': ' + r.status); return r.arrayBuffer(); })
      .then((b) => ['sounds/' + name.replace(/\.[0-9a-f]+\.wav$/, '.wav'), new Uint8Array(b)])));

  function installAssets(files) {
    const work = [];
    for (const [path, bytes] of files) {
      const full = '/assets/' + path;
      Module.FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      Module.FS.writeFile(full, bytes);
      let m;
      if (/^fonts\/DejaVuSans\.(ttf|woff2)$/.test(path)) {
        const face = new FontFace(FONT_FAMILY, bytes);
        work.push(face.load().then((f) => { document.fonts.add(f); zg.metrics.clear(); }));
      } else if ((m = /^sounds\/snd_(\d+)\.(wav|opus)$/.exec(path))) {
        if ((m[2] === 'opus') === playsOpus) work.push(za.decode(Number(m[1]), bytes));
      }
    }
    return Promise.all(work);
  }

  const moduleArg = {
    canvas,
    zg, za, zs, zp, portal,
    print: log,
    printErr: log,
    onAbort: (what) => fail('the program stopped: ' + what),
    locateFile: (path) => path,
    instantiateWasm(imports, receive) {
      wasmResponse
        .then((r) => WebAssembly.instantiateStreaming(r, imports))
        .then((made) => receive(made.instance, made.module))
        .catch((e) => fail('cannot load the game: ' + e.message));
      return {};
    },
  };

  // The portal's loading screen takes its look from the game (loadbar_callback), one property
  // at a time. Until the program has arrived the page answers from its own copy of that look,
  // the same values (the browser test checks that they agree); other builds show the game's
  // violet. Its image is a strip of four frames, a node that hops round a square. Sizes are
  // CSS pixels.
  const LOADING_FRAME = 96;
  const loadingImage = (() => {
    const c = makeCanvas(4 * LOADING_FRAME, LOADING_FRAME);
    const ctx = c.getContext('2d');
    const corners = [[0.3, 0.3], [0.7, 0.3], [0.7, 0.7], [0.3, 0.7]];
    for (let f = 0; f < 4; ++f) {
      const x0 = f * LOADING_FRAME;
      ctx.strokeStyle = 'rgba(0,43,80,0.5)';
      ctx.lineWidth = 4;
      ctx.lineCap = 'round';
      ctx.beginPath();
      corners.forEach(([u, v], i) => (i ? ctx.lineTo : ctx.moveTo).call(ctx, x0 + u * LOADING_FRAME, v * LOADING_FRAME));
      ctx.closePath();
      ctx.stroke();
      corners.forEach(([u, v], i) => {
        ctx.beginPath();
        ctx.arc(x0 + u * LOADING_FRAME, v * LOADING_FRAME, i === f ? 11 : 7, 0, 2 * Math.PI);
        ctx.fillStyle = i === f ? '#009CFF' : '#ffffff';
        ctx.fill();
      });
    }
    return c;
  })();
  const portalLook = {
    image_rect: (ms, w, imageW) => [(Math.floor(ms / 500) % 4) * Math.floor(imageW / 4), 0, 0, 0],
    background_color: () => '#79FEE7',
    bar_background_color: () => '#79FEE7',
    bar_foreground_color: () => '#009CFF',
    bar_border_color: () => '#002B50',
    bar_width: (ms, w) => Math.round(w * 0.6),
    bar_height: () => 20,
    bar_border_width: () => 2,
    bar_offset: () => 0,
  };
  const plainLook = Object.assign({}, portalLook, {
    background_color: () => '#7978FF',
    bar_background_color: () => '#5F5ED8',
    bar_foreground_color: () => '#FFFFFF',
    bar_border_color: () => '#FFFFFF',
  });
  const loadingScreen = {
    timer: 0,
    started: 0,
    portal: settings.config === 'Poki',
    // One property of the look, from the game once it is there.
    ask(name, ms, w, imageW) {
      if (this.portal && Module && typeof Module._web_loadbar === 'function') {
        const answer = Module.ccall('web_loadbar', 'number', ['string', 'number', 'number', 'number'], [name, ms, w, imageW]);
        return JSON.parse(Module.UTF8ToString(answer));
      }
      const look = this.portal ? portalLook : plainLook;
      return look[name] ? look[name](ms, w, imageW) : null;
    },
    draw() {
      const ratio = pixelRatio();
      const s = canvasSize();
      if (canvas.width !== s.w || canvas.height !== s.h) {
        canvas.width = s.w;
        canvas.height = s.h;
      }
      const ctx = canvas.getContext('2d');
      const w = s.w / ratio, h = s.h / ratio;  // CSS pixels
      const ms = performance.now() - this.started;
      const ask = (name) => this.ask(name, ms, w, loadingImage.width);
      const barW = ask('bar_width'), barH = ask('bar_height'), border = ask('bar_border_width');
      const [frameX] = ask('image_rect');
      const x = (w - barW) / 2, y = h / 2 + ask('bar_offset');
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = ask('background_color');
      ctx.fillRect(0, 0, w, h);
      ctx.drawImage(loadingImage, frameX, 0, LOADING_FRAME, LOADING_FRAME, (w - LOADING_FRAME) / 2, y - LOADING_FRAME - 24, LOADING_FRAME, LOADING_FRAME);
      ctx.fillStyle = ask('bar_border_color');
      ctx.fillRect(x - border, y - border, barW + 2 * border, barH + 2 * border);
      ctx.fillStyle = ask('bar_background_color');
      ctx.fillRect(x, y, barW, barH);
      ctx.fillStyle = ask('bar_foreground_color');
      ctx.fillRect(x, y, barW * status.progress, barH);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      if (!status.loadingFrames++) status.loadingFirstMs = performance.now();
    },
    start() {
      this.started = performance.now();
      canvas.dataset.state = 'loading';
      const tick = () => {
        this.draw();
        this.timer = requestAnimationFrame(tick);
      };
      tick();
    },
    stop() {
      cancelAnimationFrame(this.timer);
    },
  };

  // Drawn now, before the page's first paint, and every frame until the game starts.
  loadingScreen.start();
  const programReady = programModule
    .then((m) => m.default(moduleArg))
    .then((instance) => {
      Module = instance;
      status.programArrived = true;
    });
  Promise.all([programReady, assetsReady, wavSounds, portal.find()])
    .then(([, files, wavs]) => installAssets(files.concat(wavs)))
    .then(() => {
      status.loaded = true;
      // What the bar counted against what the build's list said there was (the browser test
      // compares them); the bar ends full either way.
      status.bytes = { listed: bytes.total, counted: bytes.done };
      arrived(bytes.total - bytes.done);
      loadingScreen.draw();
      loadingScreen.stop();
      const s = canvasSize();
      canvas.width = s.w;
      canvas.height = s.h;
      Module.callMain([]);
      status.started = true;
      canvas.dataset.state = 'running';
      portal.loadingFinished();
      Module._web_focus(document.hidden ? 0 : 1);
      sendSize();
      keepForOffline();
    })
    .catch((e) => fail('cannot load the game: ' + e.message));

  // For tests and for a person at the console, on the test build's page only (its script tag
  // carries data-test-hook, and its program exports the dump): the game's state as the headless
  // dump shows it.
  if (script && 'testHook' in script.dataset) {
    window.zerindel = {
      status,
      portal,
      log: logLines,
      module: () => Module,
      config: () => Module.UTF8ToString(Module._web_config()),
      clipboard: () => zp.clip,
      dump() {
        if (!status.started || typeof Module._web_dump !== 'function') return null;
        return JSON.parse(Module.UTF8ToString(Module._web_dump()));
      },
      // The last frame drawn again, whole, at once (a frame drawn in part should look the same).
      redrawWhole() {
        if (typeof Module._web_redraw_whole === 'function') Module._web_redraw_whole();
      },
      // A property of the loading screen's look: as the loading screen asks it (the game's
      // answer once the program is there), and the page's own copy.
      look: (name, ms, w, imageW) => [loadingScreen.ask(name, ms, w, imageW),
                                      (loadingScreen.portal ? portalLook : plainLook)[name](ms, w, imageW)],
      // The converted art, for the test that compares it with the SVG files' rendering: every
      // sprite that has it (with its streams), and one frame drawn alone at a scale, or another
      // stream drawn in its place.
      art: {
        sprites: () => [...zg.sprites.values()].filter((s) => s.art && s.art.length)
          .map((s) => ({ name: s.name, frames: s.frames, w: s.w, h: s.h, ops: s.art.map((a) => Array.from(a.ops)) })),
        draw(name, frame, scale, ops) {
          const s = [...zg.sprites.values()].find((x) => x.name === name && x.art && x.art[frame]);
          if (!s) return null;
          if (!ops) return zg.renderArt(s, frame, scale);
          const a = s.art[frame];
          return zg.renderArt({ w: s.w, h: s.h, art: [{ viewW: a.viewW, viewH: a.viewH, program: compileArt(ops) }] }, 0, scale);
        },
      },
      // A world point of the camera of view 0 in page (CSS) pixels.
      toPage(d, x, y) {
        const rect = canvas.getBoundingClientRect();
        const px = d.port.x + (x - d.view.x) * d.port.w / d.view.w;
        const py = d.port.y + (y - d.view.y) * d.port.h / d.view.h;
        return [rect.left + px * rect.width / canvas.width, rect.top + py * rect.height / canvas.height];
      },
    };
  }
})();
