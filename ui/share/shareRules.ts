import { UnishareType, type ShareTarget, type UnishareForm } from '../client';

/** What the share sheet shares: a card, or one mark (its title is the marked text). */
export type ShareSubject =
  | { kind: 'card'; id: string; title: string; memo: boolean }
  | { kind: 'mark'; id: string; title: string };

export type ShareDetail = { image?: UnishareForm | null; link?: UnishareForm | null };

export const targetOf = (subject: ShareSubject): ShareTarget =>
  subject.kind === 'card' ? { engineId: subject.id } : { markId: subject.id };

/** An image mark has no title and uses the image form; everything else the link form. */
export const shareTypeOf = (subject: ShareSubject): UnishareType =>
  subject.kind === 'mark' && !subject.title ? UnishareType.Image : UnishareType.Link;

/** The subject's form of the detail, or nothing when the link was not made yet. */
export function formOf(detail: ShareDetail | undefined, subject: ShareSubject) {
  const form = shareTypeOf(subject) === UnishareType.Image ? detail?.image : detail?.link;
  return form?.url ? form : undefined;
}

/** Which switches beside "Enable Access" the sheet shows. */
export function visibleSwitches(subject: ShareSubject, form: UnishareForm | undefined) {
  const memo = subject.kind === 'card' && subject.memo;
  return {
    highlight: subject.kind === 'card' && !memo,
    note: !memo && (subject.kind === 'mark' || Boolean(form?.showHighlight)),
  };
}

export type ShareSwitch = 'access' | 'highlight' | 'note';

/**
 * The change one switch sends. Access always travels; turning highlights off hides the notes
 * with them, turning them on leaves the notes as they were.
 */
export function switchChange(form: UnishareForm | undefined, which: ShareSwitch, on: boolean) {
  const allowAccess = which === 'access' ? on : Boolean(form?.allowAccess);
  if (which === 'highlight')
    return on
      ? { allowAccess, showHighlight: true }
      : { allowAccess, showHighlight: false, showNote: false };
  if (which === 'note') return { allowAccess, showNote: on };
  return { allowAccess };
}

/** The copied share: the title, a line break and the address. */
export const copiedText = (title: string, url: string) => `${title}\n${url}`;

/** Bar colour of a shared mark by colour type; 6 to 10 are the active shades. */
const MARK_BAR_COLORS = [
  '#ffd845',
  '#a1eb7d',
  '#a3c8ff',
  '#ffadc4',
  '#cdb5ff',
  '#ffdfac',
  '#bcde75',
  '#8fabff',
  '#ff91ad',
  '#aca3ff',
];
export const markBarColor = (colorType: number) =>
  MARK_BAR_COLORS[colorType - 1] ?? MARK_BAR_COLORS[0];
