import { describe, expect, inject, it, vi } from 'vitest';
import {
  RequestError,
  bindNotionAnnotations,
  bindNotionCollections,
  bindReadwise,
  cancelNotionSync,
  createFolder,
  getNotionDatabases,
  getNotionSyncInfo,
  getReadwiseSyncInfo,
  notionAuthURL,
  resetReadwiseSync,
  unbindReadwise,
  updateNotionCollectionSettings,
  user,
} from '../client';
import { codeOfReply, dataOf, signInNewUser } from './library';

/** Answers the authorisation page as a browser submits its form. */
async function allowNotion(url: string): Promise<Response> {
  const page = await fetch(url);
  expect(page.status).toBe(200);
  const form = new DOMParser()
    .parseFromString(await page.text(), 'text/html')
    .querySelector('form');
  const fields = new URLSearchParams();
  for (const input of form!.querySelectorAll('input')) fields.set(input.name, input.value);
  fields.set('answer', 'allow');
  return fetch(url, { method: 'POST', body: fields, redirect: 'manual' });
}

describe('Notion stand-in', () => {
  it('authorises in the pop-up, binds databases, changes the selection and disconnects', async () => {
    await signInNewUser('notion');
    expect(await dataOf(getNotionSyncInfo())).toBeNull();

    const url = await notionAuthURL();
    expect(url).toBeTruthy();
    const allowed = await allowNotion(url!);
    expect(allowed.status).toBe(303);
    const handOver = new URL(allowed.headers.get('location')!, url);
    expect(handOver.pathname).toBe('/my/settings/integrations');
    expect(await (await fetch(handOver)).text()).toContain('bindIntegration');
    // The state is used up with the answer.
    expect((await fetch(url!)).status).toBe(400);

    expect(await dataOf(getNotionSyncInfo())).toMatchObject({
      collectionsEnable: false,
      annotationsEnable: false,
    });
    const [collections, annotations] = await dataOf(getNotionDatabases());
    const choice = { databaseId: collections!.id, databaseName: collections!.name, reset: false };
    await dataOf(bindNotionCollections(choice, { syncAll: true }));
    // The sync runs in the service's background job; its state settles on its own.
    await vi.waitFor(async () =>
      expect(await dataOf(getNotionSyncInfo())).toMatchObject({
        collectionsEnable: true,
        collectionsDatabaseId: collections!.id,
        collectionsLastSyncResult: 'success',
        syncAll: true,
      }),
    );

    const folder = await dataOf(createFolder('Reading'));
    await dataOf(
      updateNotionCollectionSettings({ syncAll: false, folderIds: ['star', folder.groupId] }),
    );
    expect(await dataOf(getNotionSyncInfo())).toMatchObject({
      syncAll: false,
      starTarget: true,
      groupIds: folder.groupId,
    });

    const unknown = { databaseId: 'not-in-the-workspace', databaseName: 'X', reset: false };
    expect(await codeOfReply(bindNotionAnnotations(unknown))).toBe(-3060);
    await dataOf(
      bindNotionAnnotations({
        databaseId: annotations!.id,
        databaseName: annotations!.name,
        reset: false,
      }),
    );
    expect(await dataOf(getNotionSyncInfo())).toMatchObject({ annotationsEnable: true });

    await dataOf(cancelNotionSync());
    expect(await dataOf(getNotionSyncInfo())).toBeNull();
    expect(await codeOfReply(getNotionDatabases())).toBe(-3061);
  });
});

describe('Readwise stand-in', () => {
  const token = 'Ab3dEf6hIj9lMn2pQr5tUv8xYz1bCd4fGh7jKl0nOp3rSt6vWx';

  it('refuses a malformed token, connects with a good one, resets and disconnects', async () => {
    await signInNewUser('readwise');
    expect(await codeOfReply(bindReadwise('not-a-token'))).toBe(-3071);
    expect(await dataOf(getReadwiseSyncInfo())).toBeNull();

    await dataOf(bindReadwise(token));
    const info = await vi.waitFor(async () => {
      const settled = await dataOf(getReadwiseSyncInfo());
      expect(settled).toMatchObject({ tokenSet: true, lastSyncResult: 'success' });
      return settled;
    });
    expect(JSON.stringify(info)).not.toContain(token);

    await dataOf(resetReadwiseSync());
    expect((await dataOf(getReadwiseSyncInfo()))?.resetTime).toEqual(expect.any(Number));

    await dataOf(unbindReadwise());
    expect(await dataOf(getReadwiseSyncInfo())).toBeNull();
    expect(await codeOfReply(unbindReadwise())).toBe(-3070);
  });
});

describe('captcha stand-in', () => {
  it('the served loader passes a captcha whose ticket a mobile code request accepts once', async () => {
    const origin = inject('serviceOrigin');
    const script = await fetch(`${origin}/c/api/captcha/loader.js`);
    expect(script.headers.get('content-type')).toMatch(/^text\/javascript/);
    // As a script element would run it, with its own address as the current script's.
    Object.defineProperty(document, 'currentScript', {
      value: { src: `${origin}/c/api/captcha/loader.js` },
      configurable: true,
    });
    new Function(await script.text())();
    Reflect.deleteProperty(document, 'currentScript');

    const Captcha = (
      window as unknown as { TencentCaptcha: new (...args: unknown[]) => { show(): void } }
    ).TencentCaptcha;
    const answer = new Promise<{ ret: number; ticket: string; randstr: string }>((resolve) => {
      new Captcha('190000000', resolve, {}).show();
    });
    const dialog = document.querySelector('[role="dialog"]')!;
    const box = dialog.querySelector<HTMLInputElement>('input[type="checkbox"]')!;
    box.click();
    const verify = [...dialog.querySelectorAll('button')].find((b) => b.textContent === 'Verify')!;
    verify.click();
    const result = await answer;
    expect(result.ret).toBe(0);
    expect(document.querySelector('[role="dialog"]')).toBeNull();

    const mobile = '13900000001';
    await user.getVerificationCode(mobile, result);
    await expect(user.getVerificationCode(mobile, result)).rejects.toEqual(
      expect.objectContaining<Partial<RequestError>>({ code: -5000 }),
    );
  });
});
