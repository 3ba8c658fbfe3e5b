/** Moves the window to an interface address. */
export type Navigate = (to: string) => void;

// Until the router mounts, a full page load is the only way to get there.
let current: Navigate = (to) => window.location.assign(to);

/** Goes to `to` through whatever navigation the interface has at the moment. */
export function navigateTo(to: string): void {
  current(to);
}

/** `AppShell` puts the router's navigation here; the returned function puts the page load back. */
export function setNavigate(navigate: Navigate): () => void {
  current = navigate;
  return () => {
    current = (to) => window.location.assign(to);
  };
}
