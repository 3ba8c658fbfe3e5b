import type { Language } from '../../presentation/i18n/namespaces';
import { builtInPrompts, type AskMode } from './prompts';

/** One entry of the suggestion list; `typed` asks the question typed so far, as it stands. */
export interface Suggestion {
  question: string;
  typed?: boolean;
}

const RECENT_COUNT = 3;

/**
 * The questions offered for `typed` (q): the most recent of the user's own and the built-in
 * prompts (matched case-sensitively), then the built-in prompts that contain q in any case.
 */
export function suggestedQuestions(
  mode: AskMode,
  language: Language,
  asked: Readonly<Record<string, number>>,
  typed = '',
): Suggestion[] {
  const builtIn = builtInPrompts(mode, language);
  const own = Object.keys(asked).filter((question) => !builtIn.includes(question));
  // A stable sort keeps the candidates' order among equal times (never asked: 0).
  const recent = [...own, ...builtIn]
    .map((question) => ({ question, time: asked[question] ?? 0 }))
    .sort((a, b) => b.time - a.time)
    .map((entry) => entry.question)
    .filter((question) => !typed || question.includes(typed))
    .slice(0, RECENT_COUNT);
  const lower = typed.toLowerCase();
  const rest = builtIn.filter(
    (question) => !recent.includes(question) && question.toLowerCase().includes(lower),
  );
  const listed = [...recent, ...rest].map((question) => ({ question }));
  return typed ? [{ question: typed, typed: true }, ...listed] : listed;
}

/** Pieces of `text` with the matches of `typed` marked, matched literally and in any case. */
export function emphasise(text: string, typed: string): { text: string; match: boolean }[] {
  if (!typed) return [{ text, match: false }];
  const pattern = new RegExp(typed.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'gi');
  const pieces: { text: string; match: boolean }[] = [];
  let from = 0;
  for (const found of text.matchAll(pattern)) {
    const at = found.index ?? 0;
    if (at > from) pieces.push({ text: text.slice(from, at), match: false });
    pieces.push({ text: found[0], match: true });
    from = at + found[0].length;
  }
  if (from < text.length) pieces.push({ text: text.slice(from), match: false });
  return pieces;
}

/** The next active entry for Up or Down, wrapping at both ends; -1 for an empty list. */
export function moveActive(active: number, count: number, key: 'ArrowUp' | 'ArrowDown'): number {
  if (count === 0) return -1;
  if (active < 0) return key === 'ArrowDown' ? 0 : count - 1;
  const step = key === 'ArrowDown' ? 1 : -1;
  return (((active + step) % count) + count) % count;
}
