import { describe, expect, it } from 'vitest';
import {
  canConfirmOptions,
  needsCardDatabase,
  resetWait,
  selectionLabel,
  storedSelection,
  syncStatus,
} from './integrationRules';

const DAY = 86_400_000;

describe('the status line', () => {
  const on = { connected: true, enabled: true, lastSyncTime: 5, updateTime: 9 };
  it.each([
    [{ ...on, connected: false, result: null }, { key: 'wlj未连接' }],
    [{ ...on, enabled: false, result: 'success' }, { key: 'wtb未同步' }],
    [{ ...on, result: 'pending' }, { key: 'tbz同步中' }],
    [
      { ...on, result: 'success' },
      { key: 'tbwc同步完成', time: 5 },
    ],
    [
      { ...on, result: null },
      { key: 'tbwc同步完成', time: 9 },
    ],
    [{ ...on, result: 'failed', errorMessage: 'Database missing' }, { error: 'Database missing' }],
    [{ ...on, result: 'fail', errorMessage: 'Token expired' }, { error: 'Token expired' }],
  ])('%j shows %j', (state, status) => {
    expect(syncStatus(state)).toEqual(status);
  });
});

describe('resetting', () => {
  const now = 100 * DAY;
  it.each([
    [undefined, { allowed: true }],
    [now - 31 * DAY, { allowed: true }],
    [now - 20 * DAY, { allowed: false, days: 10 }],
    // Less than a day left still waits, and shows 0.
    [now - 30 * DAY + 1000, { allowed: false, days: 0 }],
  ])('last reset at %s gives %j', (resetTime, wait) => {
    expect(resetWait(resetTime, now)).toEqual(wait);
  });
});

describe('the card selection', () => {
  it.each([
    [
      { groupIds: 'a,b', starTarget: true, syncAll: false },
      { all: false, ids: ['star', 'a', 'b'] },
    ],
    [
      { groupIds: '', starTarget: false, syncAll: true },
      { all: true, ids: [] },
    ],
    [{}, { all: false, ids: [] }],
  ])('stored %j starts as %j', (info, selection) => {
    expect(storedSelection(info)).toEqual(selection);
  });

  const names: Record<string, string> = { inbox: 'Uncategorized', a: 'Sailing' };
  it.each([
    [{ all: true, ids: ['a'] }, { key: 'qb全部' }],
    [{ all: false, ids: [] }, { key: 'qxz请选择' }],
    [{ all: false, ids: ['star'] }, { key: 'bx标星' }],
    [{ all: false, ids: ['a'] }, { text: 'Sailing' }],
    [{ all: false, ids: ['inbox'] }, { text: 'Uncategorized' }],
    [
      { all: false, ids: ['a', 'star'] },
      { key: 'yxzgscj已选择个收藏夹', values: { count: 2 } },
    ],
  ])('%j is named %j', (selection, label) => {
    expect(selectionLabel(selection, (id) => names[id])).toEqual(label);
  });
});

describe('confirming the options', () => {
  const base = {
    kind: 'collections' as const,
    sending: false,
    resetting: false,
    cardsEnabled: false,
    databaseId: 'db1',
    selection: { all: true, ids: [] },
  };
  it.each([
    [{}, true],
    [{ sending: true }, false],
    [{ databaseId: undefined }, false],
    [{ databaseId: undefined, cardsEnabled: true }, true],
    [{ selection: { all: false, ids: [] } }, false],
    [{ selection: { all: false, ids: ['star'] } }, true],
    [{ resetting: true, cardsEnabled: true, databaseId: undefined }, false],
    [{ kind: 'annotations' as const, databaseId: undefined }, false],
    [{ kind: 'annotations' as const, selection: { all: false, ids: [] } }, true],
  ])('%j can be confirmed: %s', (change, allowed) => {
    expect(canConfirmOptions({ ...base, ...change })).toBe(allowed);
  });

  it.each([
    [{ collectionsDatabaseId: 'db', collectionsEnable: true, resetting: false }, false],
    [{ collectionsDatabaseId: null, collectionsEnable: true, resetting: false }, true],
    [{ collectionsDatabaseId: 'db', collectionsEnable: false, resetting: false }, true],
    [{ collectionsDatabaseId: 'db', collectionsEnable: true, resetting: true }, true],
  ])('cards of %j ask for a database: %s', (info, asks) => {
    expect(needsCardDatabase(info)).toBe(asks);
  });
});
