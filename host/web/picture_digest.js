// A picture's digest: FNV-1a over its RGBA pixels' 32-bit words, the same number for the same
// pixels in any browser and in Node.js (the tests take camsim-replay's pictures' digests with it).
export function digestOf(rgba) {
  const words = new Uint32Array(rgba.buffer, rgba.byteOffset, rgba.byteLength / 4);
  let hash = 0x811c9dc5;
  for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 0x01000193);
  return hash >>> 0;
}
