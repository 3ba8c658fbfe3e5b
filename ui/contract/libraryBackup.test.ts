import { describe, expect, it } from 'vitest';
import { BackupLibrary, getLibraryInfo } from '../client';
import { dataOf, signInNewUser } from './library';

// The contract service names no owner: the whole library is nobody's to see or back up.
describe('library backup endpoints', () => {
  it('tell an account that is not the owner so and refuse it a backup', async () => {
    await signInNewUser('library');
    expect(await dataOf(getLibraryInfo())).toEqual({ owner: false });

    // The refusal comes as an envelope where the archive would be.
    const backup = await BackupLibrary();
    const bytes = new Uint8Array(await backup.data.arrayBuffer());
    expect(JSON.parse(new TextDecoder().decode(bytes))).toMatchObject({ code: 400 });
  });
});
