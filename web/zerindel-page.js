// The page's side of Zerindel: the canvas drawing, Web Audio, localStorage, dialogs and the
// other page services the program calls (Module.zg, .za, .zs, .zp), the asset loading before
// main(), input, the host's resize request, the portal bridge and a small hook for tests.
'use strict';

(function () {
  // What the build wrote on the script's tag: the hashed names of the program, the asset bundle
  // and the sounds' WAV files, the configuration, and in the "Web" build the service worker.
  const tag = document.currentScript ? document.currentScript.dataset : {};
  const settings = {
    program: tag.program || 'zerindel',
    assets: tag.assets || 'assets.pack',
    sounds: (tag.sounds || '').split(' ').filter(Boolean),
    config: tag.config || '',
    worker: tag.worker || '',
  };
  const canvas = document.getElementById('game');
  const status = { loaded: false, started: false, room: '', frames: 0, firstMenuMs: 0, frameMs: [], errors: [] };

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

  // SVG art of assets/art, as images the browser rasterises at the scale asked for.
  const svgImages = new Map();  // file path under assets/ -> HTMLImageElement

  const zg = {
    ctx: canvas.getContext('2d'),
    frame: { vx: 0, vy: 0, vw: 1, vh: 1, px: 0, py: 0, pw: 1, ph: 1, ww: 1, wh: 1 },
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

    beginFrame(vx, vy, vw, vh, px, py, pw, ph, ww, wh) {
      if (canvas.width !== ww || canvas.height !== wh) {
        canvas.width = ww;
        canvas.height = wh;
        this.ctx = canvas.getContext('2d');
      }
      this.frame = { vx, vy, vw, vh, px, py, pw, ph, ww, wh };
      this.targets = [];
      const ctx = this.ctx;
      ctx.restore();  // the previous frame's space, if any
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, ww, wh);
      ctx.save();
    },
    endFrame() {},
    setSpace(space, guiW, guiH, guiPort) {
      this.space = space;
      this.guiW = guiW;
      this.guiH = guiH;
      this.guiPort = guiPort;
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
        ctx.lineWidth = ow;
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
      this.sprites.set(id, { kind: 'art', name, w, h, frames, slice, files: [] });
    },
    spriteFile(id, frame, path) {
      const s = this.sprites.get(id);
      if (s) s.files[frame] = path;
    },
    renderArt(s, frame, scale) {
      const c = makeCanvas(Math.ceil(s.w * scale - 1e-6), Math.ceil(s.h * scale - 1e-6));
      const ctx = c.getContext('2d');
      ctx.scale(scale, scale);
      const art = builtinArt[s.name];
      const svg = s.files && svgImages.get(s.files[frame]);
      if (svg) {
        ctx.drawImage(svg, 0, 0, s.w, s.h);
      } else if (art) {
        art(ctx, frame);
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
    text(x, y, text, size, h, v, r, g, b, a) {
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
      lines.forEach((line, i) => {
        if (!line.length) return;
        const lx = left + (h === 0 ? 0 : h === 1 ? (blockW - widths[i]) / 2 : blockW - widths[i]);
        ctx.fillText(line, lx, top + i * m.height + m.ascent);
      });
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
  const za = {
    ctx: null,
    buffers: [],
    voices: [],
    next: 1,
    unlocked: false,
    context() {
      if (!this.ctx && (window.AudioContext || window.webkitAudioContext))
        this.ctx = new (window.AudioContext || window.webkitAudioContext)();
      return this.ctx;
    },
    // Browsers start sound only from a gesture of the player.
    unlock() {
      const ctx = this.context();
      if (!ctx || this.unlocked) return;
      this.unlocked = true;
      if (ctx.state === 'suspended') ctx.resume().catch(() => {});
    },
    decode(number, bytes) {
      const ctx = this.context();
      if (!ctx) return Promise.resolve();
      return ctx
        .decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .then((b) => { this.buffers[number] = b; })
        .catch(() => console.warn('zerindel: sound ' + number + ' could not be decoded'));
    },
    play(sound, priority, loop) {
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
      source.connect(ctx.destination);
      const voice = { source, priority, handle: this.next++, ended: false };
      source.onended = () => { voice.ended = true; };
      source.start();
      this.voices.push(voice);
      return voice.handle;
    },
    stopAll() {
      for (const v of this.voices) if (!v.ended) v.source.stop();
      this.voices = [];
    },
    pause(on) {
      if (!this.ctx || !this.unlocked) return;
      (on ? this.ctx.suspend() : this.ctx.resume()).catch(() => {});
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

  let wakeLock = null;
  const zp = {
    clip: '',
    log(text) {
      console.log('zerindel: ' + text);
    },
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
      if (!on && navigator.wakeLock && !wakeLock) {
        navigator.wakeLock.request('screen').then((l) => { wakeLock = l; }).catch(() => {});
      } else if (on && wakeLock) {
        wakeLock.release().catch(() => {});
        wakeLock = null;
      }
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
  document.addEventListener('paste', (e) => {
    const text = e.clipboardData && e.clipboardData.getData('text/plain');
    if (text) zp.clip = text;
  });

  // --- the portal bridge ----------------------------------------------------------------------

  // The game's portal hooks reach the portal through these few calls. A page hosted by the
  // portal carries its SDK script (window.PokiSDK) before the game's; without one the game's
  // own simulated portal answers, so the game stays playable.
  const portal = {
    real: typeof window.PokiSDK !== 'undefined',
    init() {
      window.PokiSDK.init().catch(() => console.warn('zerindel: the portal did not start'));
    },
    gameplayStart() {
      window.PokiSDK.gameplayStart();
    },
    gameplayStop() {
      window.PokiSDK.gameplayStop();
    },
    // Sound pauses while the portal shows its break.
    commercialBreak(done) {
      za.pause(true);
      window.PokiSDK.commercialBreak().then(() => { za.pause(false); done(false); }, () => { za.pause(false); done(false); });
    },
    rewardedBreak(done) {
      za.pause(true);
      window.PokiSDK.rewardedBreak().then((granted) => { za.pause(false); done(!!granted); }, () => { za.pause(false); done(false); });
    },
  };

  // --- the program ----------------------------------------------------------------------------

  // At most two canvas pixels per CSS pixel: a phone of three draws less than half the pixels
  // and looks the same at arm's length.
  const MAX_PIXEL_RATIO = 2;
  // A browser that knows no dvh gets the window's inner height, which follows its bars.
  const knowsDvh = window.CSS && CSS.supports && CSS.supports('height', '100dvh');
  function canvasSize() {
    const ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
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
      .catch((e) => console.warn('zerindel: the game cannot be kept for offline play: ' + e.message));
  }

  function fail(text) {
    status.errors.push(text);
    console.error('zerindel: ' + text);
    const note = document.getElementById('failure');
    note.textContent = text;
    note.hidden = false;
  }

  // The assets come in one bundle (scripts/web_site.py writes it): "ZPK1", the index's length,
  // the index (JSON), then the files' bytes. It is fetched while the program downloads.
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
    .then((r) => {
      if (!r.ok) throw new Error(settings.assets + ': ' + r.status);
      const total = Number(r.headers.get('Content-Length')) || 0;
      if (!r.body || !total || r.headers.get('Content-Encoding')) return r.arrayBuffer();
      // The bytes as they arrive, for the loading screen's bar.
      const reader = r.body.getReader();
      const whole = new Uint8Array(total);
      let at = 0;
      const more = () => reader.read().then(({ done, value }) => {
        if (done) return whole.buffer.slice(0, at);
        whole.set(value.subarray(0, Math.max(0, total - at)), at);
        at += value.byteLength;
        status.progress = Math.min(1, at / total);
        return more();
      });
      return more();
    })
    .then(unpack);

  // A browser that plays no Opus gets the sounds' WAV files instead (fetched only then).
  const playsOpus = (() => {
    try {
      return new Audio().canPlayType('audio/ogg; codecs=opus') !== '';
    } catch (e) {
      return false;
    }
  })();
  function wavSounds() {
    return Promise.all(settings.sounds.map((name) =>
      fetch(name)
        .then((r) => { if (!r.ok) throw new Error(name + ': ' + r.status); return r.arrayBuffer(); })
        .then((b) => ['sounds/' + name.replace(/\.[0-9a-f]+\.wav$/, '.wav'), new Uint8Array(b)])));
  }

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
      } else if (/^art\/[^/]+\.svg$/.test(path)) {
        // Rasterised by the browser from the same file as on the desktop, at each scale asked for.
        const img = new Image();
        img.src = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
        work.push(img.decode().then(() => svgImages.set(path, img), () => console.warn('zerindel: ' + path + ' could not be read')));
      }
    }
    return Promise.all(work);
  }

  window.Module = {
    canvas,
    // The program's wasm under its hashed name.
    locateFile: (path) => (path === 'zerindel.wasm' ? settings.program + '.wasm' : path),
    zg, za, zs, zp, portal,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onAbort: (what) => fail('the program stopped: ' + what),
    onRuntimeInitialized() {
      const s = canvasSize();
      canvas.width = s.w;
      canvas.height = s.h;
      loadingScreen.start();
      Promise.all([assetsReady, playsOpus ? [] : wavSounds()])
        .then(([files, wavs]) => installAssets(files.concat(wavs)))
        .then(() => {
          status.loaded = true;
          loadingScreen.stop();
          Module.callMain([]);
          status.started = true;
          Module._web_focus(document.hidden ? 0 : 1);
          sendSize();
          keepForOffline();
        })
        .catch((e) => fail('cannot load the game: ' + e.message));
    },
  };

  // The portal build's loading screen: its look comes from the game (loadbar_callback), one
  // property at a time; its image is a strip of four frames, a node that hops round a square.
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
  const loadingScreen = {
    timer: 0,
    start() {
      if (typeof Module._web_loadbar !== 'function' || Module.UTF8ToString(Module._web_config()) !== 'Poki') return;
      const draw = () => {
        const ctx = canvas.getContext('2d');
        const w = canvas.width, h = canvas.height;
        const ask = (name) => JSON.parse(Module.UTF8ToString(Module.ccall('web_loadbar', 'number',
          ['string', 'number', 'number', 'number'], [name, performance.now(), w, loadingImage.width])));
        const barW = ask('bar_width'), barH = ask('bar_height'), border = ask('bar_border_width');
        const [frameX] = ask('image_rect');
        const x = (w - barW) / 2, y = h / 2 + ask('bar_offset');
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = ask('background_color');
        ctx.fillRect(0, 0, w, h);
        ctx.drawImage(loadingImage, frameX, 0, LOADING_FRAME, LOADING_FRAME, (w - LOADING_FRAME) / 2, y - LOADING_FRAME - 24, LOADING_FRAME, LOADING_FRAME);
        ctx.fillStyle = ask('bar_border_color');
        ctx.fillRect(x - border, y - border, barW + 2 * border, barH + 2 * border);
        ctx.fillStyle = ask('bar_background_color');
        ctx.fillRect(x, y, barW, barH);
        ctx.fillStyle = ask('bar_foreground_color');
        ctx.fillRect(x, y, barW * (status.progress || 0), barH);
        status.loadingFrames = (status.loadingFrames || 0) + 1;
        this.timer = requestAnimationFrame(draw);
      };
      draw();
    },
    stop() {
      cancelAnimationFrame(this.timer);
    },
  };

  // For tests and for a person at the console: the game's state as the headless dump shows it.
  window.zerindel = {
    status,
    portal,
    config: () => Module.UTF8ToString(Module._web_config()),
    dump() {
      if (!status.started) return null;
      return JSON.parse(Module.UTF8ToString(Module._web_dump()));
    },
    // A world point of the camera of view 0 in page (CSS) pixels.
    toPage(d, x, y) {
      const rect = canvas.getBoundingClientRect();
      const px = d.port.x + (x - d.view.x) * d.port.w / d.view.w;
      const py = d.port.y + (y - d.view.y) * d.port.h / d.view.h;
      return [rect.left + px * rect.width / canvas.width, rect.top + py * rect.height / canvas.height];
    },
  };
})();
