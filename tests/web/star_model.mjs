import assert from 'node:assert/strict';

// The program turns degrees into radians by 57.3 in single precision.
const DEG_PER_RAD = 57.29999923706055;

// An independent model of a star's contact (the trochoid with M = 4, the cam's centre on the pole
// at (p, p)): the highest of many points of the profile, narrowed by a ternary search, turned by
// the angle; its velocity by central differences, at dfi degrees a second. Null where the
// contact jumps within the differences.
function starVelocity(M, N, p, dfi, degree) {
  const u = (t) => M * Math.cos(t) + M * Math.cos(M * t) / 4, v = (t) => N * Math.sin(t) - N * Math.sin(M * t) / 4;
  const top = (F) => {
    const height = (t) => u(t) * Math.sin(F) + v(t) * Math.cos(F);
    let best = -Math.PI;
    for (let k = 0; k < 4096; ++k) {
      const t = -Math.PI + 2 * Math.PI * k / 4096;
      if (height(t) > height(best)) best = t;
    }
    let [a, b] = [best - Math.PI / 2048, best + Math.PI / 2048];
    for (let i = 0; i < 100; ++i) {
      const [m1, m2] = [a + (b - a) / 3, b - (b - a) / 3];
      if (height(m1) < height(m2)) a = m1; else b = m2;
    }
    const t = (a + b) / 2;
    return { t, x: p + u(t) * Math.cos(F) - v(t) * Math.sin(F), y: p + u(t) * Math.sin(F) + v(t) * Math.cos(F) };
  };
  const h = 1e-5, F = degree / DEG_PER_RAD, [before, after] = [top(F - h), top(F + h)];
  if (Math.abs(after.t - before.t) > 1e-3) return null;
  const w = dfi / DEG_PER_RAD;
  return [w * (after.x - before.x) / (2 * h), w * (after.y - before.y) / (2 * h)];
}

// The panel's plot of the star (M = N = 4, the pole at (2, 2)) at dfi degrees a second: a gap in
// the exact curve at each of the five jumps its note names, and the model's velocity at every
// other degree where the model has one, at 340 degrees at least.
export function assertStarAsModelled(plotted, dfi, what) {
  for (const [, d] of [...plotted.note.matchAll(/(\d+)°/g)].slice(0, 5))
    assert.equal(plotted.values[3][Number(d)], null, `${what}: a gap in the exact curve at the jump at ${d}°`);
  let compared = 0;
  for (let d = 0; d < 360; ++d) {
    const model = starVelocity(4, 4, 2, dfi, d);
    if (model === null || plotted.values[3][d] === null) continue;
    compared += 1;
    assert.ok(Math.abs(plotted.values[3][d] - model[0]) < 1e-6 && Math.abs(plotted.values[4][d] - model[1]) < 1e-6,
      `${what} at ${d}°: exact ${plotted.values[3][d]}, ${plotted.values[4][d]}; the model's ${model}`);
  }
  assert.ok(compared >= 340, `${what}: ${compared} degrees compared with the model`);
}
