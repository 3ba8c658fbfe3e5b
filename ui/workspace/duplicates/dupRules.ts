import type { Card } from '../../model/wire';

/** "Select for me": older unannotated cards (1), older read cards (2), or all older cards (3). */
export type SelectChoice = 1 | 2 | 3;

/** The duplicates tab: cards sharing an address (0) or a title (1). */
export type DupType = 0 | 1;

export const dupKey = (card: Card, type: DupType) => (type === 0 ? card.targetURL : card.title);

const candidate: Record<SelectChoice, (card: Card) => boolean> = {
  1: (card) => !card.markCount,
  2: (card) => Number(card.visitCount ?? 0) > 0,
  3: () => true,
};

/**
 * The cards "Select for me" selects: among the cards the choice allows, grouped by address or
 * title, every card but the newest of its group.
 */
export function selectForMe(cards: readonly Card[], choice: SelectChoice, type: DupType): Card[] {
  const groups = new Map<string, Card[]>();
  for (const card of cards.filter(candidate[choice])) {
    const key = dupKey(card, type);
    groups.set(key, [...(groups.get(key) ?? []), card]);
  }
  return [...groups.values()].flatMap((group) =>
    [...group].sort((a, b) => b.createTime.localeCompare(a.createTime)).slice(1),
  );
}
