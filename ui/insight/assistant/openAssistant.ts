import { create } from 'zustand';
import type { Card } from '../../model/wire';
import { ReaderUI } from '../../reader/readerState';
import { EMPTY_CONTEXT, type AssistantContext } from './askRules';

/** Opens the assistant about `context`; with a question set it asks at once. */
export function openAssistant(context: Partial<AssistantContext>): void {
  ReaderUI.setState({
    assistantContext: { ...EMPTY_CONTEXT, ...context },
    showAssistant: true,
  });
}

/** Closes the assistant and forgets the question. */
export function closeAssistant(): void {
  const { assistantContext } = ReaderUI.getState();
  ReaderUI.setState({
    showAssistant: false,
    assistantContext: { ...assistantContext, question: '' },
  });
}

/** The open article's text, as the reader shows it. */
export function articleText(): string {
  return document.querySelector('.reader-page')?.textContent?.trim() ?? '';
}

/** The context of a question about the whole article (a title always, so the mode is clear). */
export function articleContext(card: Card): Partial<AssistantContext> {
  return {
    bookmarkId: card.userSearchEngineID,
    title: card.title || card.targetURL || card.userSearchEngineID,
    selectionText: articleText(),
  };
}

/** A prompt menu asked for at a point of the window (the mark tooltip's ask-AI button). */
export const promptMenuAt = create<{
  at: { x: number; y: number } | null;
  context: Partial<AssistantContext>;
}>()(() => ({ at: null, context: {} }));
