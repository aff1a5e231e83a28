// The helper object of the Testware gauge plug-in: app code and the
// components' methods reach it as the global TestwareGauge.
const TestwareGauge = {
  version: "1.0",
  // Level within 0..max, as a number.
  clamp(level, max) {
    const number = Number(level) || 0;
    return Math.min(Math.max(number, 0), max);
  },
};
