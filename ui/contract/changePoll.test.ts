import { describe, expect, it } from 'vitest';
import { getSyncReady } from '../client';
import { saveCard, signInAs, signInNewUser } from './library';

/** The library's change marker, as the change poll reads it. */
async function changeMarker(): Promise<unknown> {
  const envelope = await getSyncReady();
  expect(envelope.code).toBe(200);
  return envelope.data.serverUpdateTime;
}

describe('change poll', () => {
  it('moves the marker on every change of the own library and on no one else’s', async () => {
    const owner = await signInNewUser('poll');
    const start = await changeMarker();
    expect(await changeMarker()).toEqual(start);

    // Memos: a link's page is fetched afterwards, and its arrival is a change of its own.
    await saveCard({ type: 2, content: 'first memo' });
    const changed = await changeMarker();
    expect(changed).not.toEqual(start);

    await signInNewUser('poll-other');
    await saveCard({ type: 2, content: 'someone else’s memo' });
    await signInAs(owner);
    expect(await changeMarker()).toEqual(changed);
  });
});
