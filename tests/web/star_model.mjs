// An independent model of a star's contact (the trochoid with M = 4, the cam's centre on the pole
// at (p, p)): the highest of many points of the profile, narrowed by a ternary search, turned by
// the angle; its velocity by central differences, at dfi degrees a second. Null where the
// contact jumps within the differences.
// The program turns degrees into radians by 57.3 in single precision.
const DEG_PER_RAD = 57.29999923706055;
export function starVelocity(M, N, p, dfi, degree) {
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
