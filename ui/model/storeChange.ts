/** The setter of a store's actions: applies a patch and returns it, so every action returns what it changed. */
export const changer =
  <S>(set: (patch: Partial<S>) => void) =>
  (patch: Partial<S>): Partial<S> => (set(patch), patch);
