import { describe, expect, it } from 'vitest';
import { windowKeyAction, type KeyContext } from './windowKeys';

const calm: KeyContext = {
  pathname: '/inbox',
  dialogShown: false,
  drawerOpen: false,
  typing: false,
};
const key = (
  name: string,
  held: Partial<Record<'ctrlKey' | 'altKey' | 'metaKey', boolean>> = {},
) => ({
  key: name,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  ...held,
});

describe('window-wide keys', () => {
  it.each([
    ['Escape in the list', key('Escape'), calm, undefined],
    ['Escape under a dialog', key('Escape'), { ...calm, dialogShown: true }, 'suppress'],
    ['Escape with a drawer open', key('Escape'), { ...calm, drawerOpen: true }, 'suppress'],
    ['Escape in the reader', key('Escape'), { ...calm, pathname: '/card' }, 'suppress'],
    ['Ctrl+B', key('b', { ctrlKey: true }), calm, 'focusSearch'],
    [
      'Ctrl+B while typing elsewhere',
      key('b', { ctrlKey: true }),
      { ...calm, typing: true },
      'focusSearch',
    ],
    [
      'Ctrl+B under a dialog',
      key('b', { ctrlKey: true }),
      { ...calm, dialogShown: true },
      undefined,
    ],
    [
      'Ctrl+B with a drawer open',
      key('b', { ctrlKey: true }),
      { ...calm, drawerOpen: true },
      undefined,
    ],
    ['a letter', key('k'), calm, 'focusSearch'],
    ['a digit', key('7'), calm, 'focusSearch'],
    ['a CJK character', key('书'), calm, 'focusSearch'],
    ['a letter while typing', key('k'), { ...calm, typing: true }, undefined],
    ['a letter under a dialog', key('k'), { ...calm, dialogShown: true }, undefined],
    ['a letter in the reader', key('k'), { ...calm, pathname: '/card' }, undefined],
    ['Ctrl+C', key('c', { ctrlKey: true }), calm, undefined],
    ['Alt+K', key('k', { altKey: true }), calm, undefined],
    ['Super+K', key('k', { metaKey: true }), calm, undefined],
    ['Enter', key('Enter'), calm, undefined],
    ['a space', key(' '), calm, undefined],
  ] as const)('%s', (_, event, context, action) => {
    expect(windowKeyAction(event, context)).toBe(action);
  });
});
