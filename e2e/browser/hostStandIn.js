// Test-only stand-in for the desktop host's bridge: every call resolves (window queries answer
// "not maximised") and is recorded, and host events can be raised from the test.
(() => {
  const listeners = new Map();
  const calls = [];
  const answers = { 'window.isMaximized': false };
  window.__VANTU_HOST__ = {
    call(op, args) {
      calls.push({ op, args });
      return Promise.resolve(answers[op]);
    },
    listen(event, fn) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(fn);
      return () => listeners.get(event)?.delete(fn);
    },
  };
  window.__VANTU_HOST_TEST__ = {
    calls,
    emit(event, payload) {
      for (const fn of listeners.get(event) ?? []) fn(payload);
    },
  };
})();
