import { create } from 'zustand';
import type { Card } from '../model/wire';

/** The four copied link forms and the content copy forms of a card. */
export type CopyForm =
  | 'url'
  | 'markdown-link'
  | 'vantu-link'
  | 'vantu-markdown-link'
  | 'text'
  | 'markdown'
  | 'html'
  | 'snapshot-html';

export type ExportForm = 'txt' | 'markdown' | 'html' | 'pdf' | 'snapshot-html';

/**
 * Dialogs and helpers the card menu opens but other features own: the tag editor, the edit
 * form, the share panel, and copy and export. Each feature registers its entry here when it
 * lands; until then the menu shows the item disabled.
 */
export interface CardDialogEntries {
  editTags?: (card: Card) => void;
  /** `step` "folder" opens the form on its folder step. */
  editCard?: (card: Card, step?: 'folder') => void;
  /** Move, and Restore to... for an archived card: the folder picker. */
  moveCard?: (card: Card) => void;
  shareReading?: (card: Card) => void;
  /** Copies the cards (one from a card menu, the selection from the batch menu). */
  copyCard?: (cards: readonly Card[], form: CopyForm) => void;
  /** Saves the cards as a file; several go in one zip named after `listLabel`. */
  exportCard?: (cards: readonly Card[], form: ExportForm, listLabel?: string) => void;
}

export const cardDialogs = create<CardDialogEntries>()(() => ({}));

/** Registers a feature's entry; returns the function that removes it again. */
export function provideCardDialog<K extends keyof CardDialogEntries>(
  name: K,
  entry: NonNullable<CardDialogEntries[K]>,
): () => void {
  cardDialogs.setState({ [name]: entry } as Partial<CardDialogEntries>);
  return () => cardDialogs.setState({ [name]: undefined } as Partial<CardDialogEntries>);
}
