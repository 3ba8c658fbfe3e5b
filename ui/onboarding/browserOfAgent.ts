export type ExtensionBrowser = 'edge' | 'chrome' | 'safari' | 'firefox';

// Checked in this order: the first rule whose token the agent holds decides.
const RULES: readonly (readonly [token: string, browser: ExtensionBrowser | null])[] = [
  ['Opera', null],
  ['OPR', null],
  ['QIHU 360', null],
  ['MetaSr', null],
  ['QQBrowser', null],
  ['Edg', 'edge'],
  ['Chrome', 'chrome'],
  ['Safari', 'safari'],
  ['Firefox', 'firefox'],
];

/** The browser whose extension store the welcome page offers; none for browsers without one. */
export function browserOfAgent(userAgent: string): ExtensionBrowser | null {
  return RULES.find(([token]) => userAgent.includes(token))?.[1] ?? null;
}
