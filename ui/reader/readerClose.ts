import type { Location } from 'react-router-dom';
import { listOf, removeCards, replaceCard } from '../model/cardPatch';
import { currentInboxId } from '../model/libraryData';
import { takeCardForReader } from '../model/keys';
import type { Card } from '../model/wire';
import { closePatch } from './cardView';

/** Patches the list under the reader with what became of the card while it was open. */
export function closeOverList(
  background: Location,
  opened: Card | null,
  current: Card | null,
  deleted: boolean,
): void {
  if (!opened) return;
  // A change made by a dialog of the list (the card editor) is handed over here.
  const handed = takeCardForReader() as Partial<Card> | undefined;
  const latest =
    current && handed?.userSearchEngineID === current.userSearchEngineID
      ? { ...current, ...handed }
      : (current ?? undefined);
  const route = {
    pathname: background.pathname,
    query: Object.fromEntries(new URLSearchParams(background.search)),
  };
  const patch = closePatch(route, opened, latest, deleted, currentInboxId());
  if (!patch) return;
  const list = listOf(route);
  if ('remove' in patch) removeCards(list, [patch.remove]);
  else replaceCard(list, patch.replace);
}
