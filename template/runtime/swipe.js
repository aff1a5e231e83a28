// Horizontal swipes on an element, from a touch or from a pointer drag: a
// quick, mostly horizontal move of at least MIN_DISTANCE pixels.
const MIN_DISTANCE = 50;
const MAX_DURATION_MS = 800;

export function listenForSwipes(target, onSwipe) {
  let start = null;

  const begin = (x, y) => {
    start = { x, y, time: Date.now() };
  };
  const end = (x, y, event) => {
    if (!start) {
      return;
    }
    const dx = x - start.x;
    const dy = y - start.y;
    const quick = Date.now() - start.time <= MAX_DURATION_MS;
    start = null;
    if (quick && Math.abs(dx) >= MIN_DISTANCE && Math.abs(dx) > 2 * Math.abs(dy)) {
      onSwipe(dx > 0 ? "right" : "left", event);
    }
  };

  // Touch gets its own events: a browser that starts scrolling cancels the
  // pointer events of a touch before they end.
  target.addEventListener(
    "touchstart",
    (event) => {
      if (event.touches.length === 1) {
        begin(event.touches[0].clientX, event.touches[0].clientY);
      } else {
        start = null;
      }
    },
    { passive: true },
  );
  target.addEventListener(
    "touchend",
    (event) => {
      const touch = event.changedTouches[0];
      if (touch) {
        end(touch.clientX, touch.clientY, event);
      }
    },
    { passive: true },
  );
  target.addEventListener("touchcancel", () => (start = null), { passive: true });

  target.addEventListener("pointerdown", (event) => {
    if (event.pointerType !== "touch" && event.isPrimary) {
      begin(event.clientX, event.clientY);
    }
  });
  target.addEventListener("pointerup", (event) => {
    if (event.pointerType !== "touch") {
      end(event.clientX, event.clientY, event);
    }
  });
}
