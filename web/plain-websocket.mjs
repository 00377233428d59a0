// The little of a WebSocket client that web/browser-check.mjs needs to talk to Chromium's DevTools
// protocol, for a node without its own client (Debian 12's node 18; node 20 has one behind
// --experimental-websocket, node 22 always): connect, text messages both ways, close. The same
// calls as the browser's WebSocket: new PlainWebSocket(url), addEventListener('open' | 'message' |
// 'close' | 'error', f), send(text), close(); a message event's `data` is the text.
import { connect } from 'node:net';
import { randomBytes } from 'node:crypto';

export class PlainWebSocket {
  constructor(url) {
    const { hostname, port, pathname, search } = new URL(url);
    this.listeners = { open: [], message: [], close: [], error: [] };
    this.socket = connect(Number(port) || 80, hostname);
    let buffer = Buffer.alloc(0);
    let open = false;
    let parts = [];
    this.socket.on('connect', () => {
      const key = randomBytes(16).toString('base64');
      this.socket.write(`GET ${pathname}${search} HTTP/1.1\r\nHost: ${hostname}:${port}\r\nUpgrade: websocket\r\n` +
        `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
    });
    this.socket.on('error', (e) => this.emit('error', { error: e }));
    this.socket.on('close', () => this.emit('close', {}));
    this.socket.on('data', (chunk) => {
      buffer = buffer.length ? Buffer.concat([buffer, chunk]) : chunk;
      if (!open) {
        const end = buffer.indexOf('\r\n\r\n');
        if (end < 0) return;
        const head = buffer.toString('latin1', 0, end);
        if (!/^HTTP\/1\.1 101/.test(head)) {
          this.emit('error', { error: new Error('no WebSocket upgrade: ' + head.split('\r\n')[0]) });
          this.socket.destroy();
          return;
        }
        open = true;
        buffer = buffer.subarray(end + 4);
        this.emit('open', {});
      }
      // Frames from the server: FIN + opcode, a length of 7, 16 or 64 bits, no mask.
      for (;;) {
        if (buffer.length < 2) return;
        const fin = (buffer[0] & 0x80) !== 0, opcode = buffer[0] & 0x0f;
        let length = buffer[1] & 0x7f, at = 2;
        if (length === 126) {
          if (buffer.length < 4) return;
          length = buffer.readUInt16BE(2); at = 4;
        } else if (length === 127) {
          if (buffer.length < 10) return;
          length = Number(buffer.readBigUInt64BE(2)); at = 10;
        }
        if (buffer.length < at + length) return;
        const payload = buffer.subarray(at, at + length);
        buffer = buffer.subarray(at + length);
        if (opcode === 0x8) { this.close(); return; }
        if (opcode === 0x9) { this.frame(0xa, payload); continue; }
        if (opcode === 0x0 || opcode === 0x1 || opcode === 0x2) {
          parts.push(Buffer.from(payload));
          if (fin) {
            const data = Buffer.concat(parts).toString('utf8');
            parts = [];
            this.emit('message', { data });
          }
        }
      }
    });
  }

  addEventListener(name, listener) { this.listeners[name]?.push(listener); }

  send(text) { this.frame(0x1, Buffer.from(String(text), 'utf8')); }

  close() {
    try { this.frame(0x8, Buffer.alloc(0)); } catch {}
    this.socket.end();
  }

  // A client's frame: FIN, the opcode, the length and a fresh mask over the payload.
  frame(opcode, payload) {
    const length = payload.length;
    const head = length < 126 ? Buffer.alloc(2) : length < 65536 ? Buffer.alloc(4) : Buffer.alloc(10);
    head[0] = 0x80 | opcode;
    if (length < 126) head[1] = 0x80 | length;
    else if (length < 65536) { head[1] = 0x80 | 126; head.writeUInt16BE(length, 2); }
    else { head[1] = 0x80 | 127; head.writeBigUInt64BE(BigInt(length), 2); }
    const mask = randomBytes(4);
    const body = Buffer.alloc(length);
    for (let i = 0; i < length; i++) body[i] = payload[i] ^ mask[i & 3];
    this.socket.write(Buffer.concat([head, mask, body]));
  }

  emit(name, event) { for (const listener of this.listeners[name] ?? []) listener(event); }
}
