// Compares two screenshots of the game loosely: the page's frame in the browser against the
// desktop build's frame of the same scene. Two pictures drawn by different rasterisers never match
// pixel for pixel (anti-aliased edges, a gradient's last bit), so this reports
//   mean   the mean absolute difference per channel (R, G, B; 0-255) over the region, and
//   block  the largest difference of one 20 x 20 block's mean colour (any channel), which a
//          missing or misplaced picture shows even where the mean over the screen stays small.
// Usage: node tests/web/png-compare.mjs A.png B.png [--region X,Y,W,H] [--max-mean N] [--max-block N]
//        [--min-mean N]
// Prints one JSON line (`worst`: the largest of the three means); exits 1 when a limit is broken,
// 2 when a file cannot be read.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

// Reads an 8-bit, non-interlaced grey, RGB or RGBA PNG into {width, height, rgb} (3 bytes a pixel).
export function readPng(path) {
  const file = readFileSync(path);
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error(`${path}: not a PNG`);
  let width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
  const data = [];
  for (let at = 8; at + 8 <= file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; colour = body[9]; interlace = body[12];
    } else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colour];
  if (depth !== 8 || !channels || interlace !== 0) throw new Error(`${path}: only 8-bit non-interlaced grey/RGB/RGBA PNGs are read`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`${path}: bad filter ${filter}`);
      out[i] = v & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; p++) {
    for (let k = 0; k < 3; k++) rgb[p * 3 + k] = pixels[p * channels + (channels < 3 ? 0 : k)];
  }
  return { width, height, rgb };
}

// The differences of two pictures of the same size over a region [x, y, w, h].
export function compare(a, b, region = [0, 0, a.width, a.height], blockSize = 20) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const [x0, y0] = [Math.max(0, Math.floor(region[0])), Math.max(0, Math.floor(region[1]))];
  const [x1, y1] = [Math.min(a.width, Math.ceil(region[0] + region[2])), Math.min(a.height, Math.ceil(region[1] + region[3]))];
  const sum = [0, 0, 0];
  let block = 0;
  for (let by = y0; by < y1; by += blockSize) {
    for (let bx = x0; bx < x1; bx += blockSize) {
      const mean = [0, 0, 0];
      let n = 0;
      for (let y = by; y < Math.min(by + blockSize, y1); y++) {
        for (let x = bx; x < Math.min(bx + blockSize, x1); x++) {
          const i = (y * a.width + x) * 3;
          for (let k = 0; k < 3; k++) {
            sum[k] += Math.abs(a.rgb[i + k] - b.rgb[i + k]);
            mean[k] += a.rgb[i + k] - b.rgb[i + k];
          }
          n++;
        }
      }
      for (let k = 0; k < 3; k++) block = Math.max(block, Math.abs(mean[k] / n));
    }
  }
  const count = Math.max(1, (x1 - x0) * (y1 - y0));
  return { mean: sum.map((s) => Math.round((s / count) * 100) / 100), block: Math.round(block * 10) / 10 };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args.splice(i, 2)[1] : undefined;
  };
  const region = option('--region');
  const maxMean = option('--max-mean'), minMean = option('--min-mean'), maxBlock = option('--max-block');
  const [pathA, pathB] = args;
  let a, b;
  try {
    a = readPng(pathA);
    b = readPng(pathB);
  } catch (e) {
    console.log(JSON.stringify({ error: String(e.message || e) }));
    process.exit(2);
  }
  const result = compare(a, b, region ? region.split(',').map(Number) : undefined);
  const worst = Math.max(...result.mean);
  const broken = [];
  if (maxMean !== undefined && worst > Number(maxMean)) broken.push(`mean ${worst} > ${maxMean}`);
  if (minMean !== undefined && worst < Number(minMean)) broken.push(`mean ${worst} < ${minMean}`);
  if (maxBlock !== undefined && result.block > Number(maxBlock)) broken.push(`block ${result.block} > ${maxBlock}`);
  console.log(JSON.stringify({ ...result, worst, broken }));
  process.exit(broken.length ? 1 : 0);
}
