import type { AssistantOptions } from '../../model/settings';
import type { AskMode } from './prompts';

/** What the assistant is asked about (the reader's Ask-AI context). */
export interface AssistantContext {
  bookmarkId: string;
  /** Set when asking about the whole article. */
  title: string;
  /** The passage, or the whole article's text. */
  selectionText: string;
  /** The selected range, for turning the answer into a marked note. */
  selectionRange: Range | null;
  /** The selected mark: its key and note. */
  mark: { key: string; noteText: string } | null;
  question: string;
}

export const EMPTY_CONTEXT: AssistantContext = {
  bookmarkId: '',
  title: '',
  selectionText: '',
  selectionRange: null,
  mark: null,
  question: '',
};

export const modeOf = (context: Pick<AssistantContext, 'title'>): AskMode =>
  context.title ? 'article' : 'passage';

/** The request's subject: the card for the whole article, else the passage itself. */
export function askSubject(context: AssistantContext): { collectId: string } | { context: string } {
  return modeOf(context) === 'article'
    ? { collectId: context.bookmarkId }
    : { context: context.selectionText };
}

const MAP_OF: Record<AskMode, 'custom_article_questions' | 'custom_paragraph_questions'> = {
  article: 'custom_article_questions',
  passage: 'custom_paragraph_questions',
};

/** The options with `question` recorded as asked now in its mode's map. */
export function recordAsked(
  options: AssistantOptions,
  mode: AskMode,
  question: string,
  now: number,
): AssistantOptions {
  const key = MAP_OF[mode];
  return { ...options, [key]: { ...options[key], [question]: now } };
}

export const askedQuestions = (options: AssistantOptions, mode: AskMode) => options[MAP_OF[mode]];

/** The last finished answer of the window. */
export interface CachedAnswer {
  selectionText: string;
  question: string;
  request: Record<string, string>;
  answer: string;
}

export const cachedAnswerFor = (
  cache: CachedAnswer | null,
  selectionText: string,
  question: string,
): string | null =>
  cache && cache.selectionText === selectionText && cache.question === question
    ? cache.answer
    : null;

/** The copied text: with context, the card's title and address, and the question, first. */
export function copiedAnswer(
  answer: string,
  options: { withContext: boolean; title: string; address: string; question: string },
): string {
  if (!options.withContext) return answer;
  const heading = options.address ? `${options.title}\n${options.address}` : options.title;
  return [heading, options.question, answer].filter(Boolean).join('\n\n');
}

/** A mark's note with the answer added on a new line. */
export const noteWithAnswer = (noteText: string, answer: string) =>
  noteText ? `${noteText}\n${answer}` : answer;

/** A card description with the answer added after a blank line. */
export const descriptionWithAnswer = (description: string, answer: string) =>
  description ? `${description}\n\n${answer}` : answer;

/** The assistant's answer: idle (the question list), running (streaming) or done. */
export interface AnswerState {
  phase: 'idle' | 'running' | 'done';
  answer: string;
}

export type AnswerEvent =
  | { type: 'ask' }
  | { type: 'data'; text: string }
  | { type: 'end' }
  | { type: 'show'; answer: string }
  | { type: 'reset' };

export const IDLE: AnswerState = { phase: 'idle', answer: '' };

/** The answer as stream pieces, the end, a stored answer and resets arrive. */
export function answerReducer(state: AnswerState, event: AnswerEvent): AnswerState {
  switch (event.type) {
    case 'ask':
      return { phase: 'running', answer: '' };
    case 'data':
      return state.phase === 'running' ? { ...state, answer: state.answer + event.text } : state;
    case 'end':
      return state.phase === 'running' ? { ...state, phase: 'done' } : state;
    case 'show':
      return { phase: 'done', answer: event.answer };
    case 'reset':
      return IDLE;
  }
}
