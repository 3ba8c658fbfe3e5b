import { beforeAll, describe, expect, it } from 'vitest';
import {
  collectUnishare,
  getBookmark,
  getSharePage,
  getUnishareLinkDetail,
  getUnishareLinkPreview,
  operateUnishareLink,
  UnishareType,
  type ShareTarget,
} from '../client';
import type { Card } from '../model/records';
import { codeOfReply, dataOf, saveCard, signInAs, signInNewUser, type TestUser } from './library';

describe('sharing', () => {
  let sharer: TestUser;
  let collector: TestUser;
  let card: Card;
  let target: ShareTarget;

  beforeAll(async () => {
    collector = await signInNewUser('collector');
    sharer = await signInNewUser('sharer');
    card = await saveCard({
      targetURL: 'https://example.org/shared-essay',
      title: 'A shared essay',
      description: 'On sharing',
      content: '<p>Shared words.</p>',
    });
    target = { engineId: card.userSearchEngineID };
  });

  it('creates a link, lets a second user preview and collect it, and refuses it once closed', async () => {
    await signInAs(sharer);
    expect((await dataOf(getUnishareLinkDetail(target))).link ?? undefined).toBeUndefined();
    await dataOf(
      operateUnishareLink(target, { type: UnishareType.Link, allowAccess: true, created: true }),
    );
    const link = (await dataOf(getUnishareLinkDetail(target))).link!;
    expect(link).toMatchObject({ allowAccess: true, showHighlight: false, showNote: false });
    const name = link.name!;
    expect(link.url).toMatch(new RegExp(`^https?://[^/]+/shared/${name}$`));
    expect(await codeOfReply(collectUnishare(name))).toBe(-3096);

    await signInAs(collector);
    const preview = await dataOf(getUnishareLinkPreview({ name }));
    expect(preview).toMatchObject({ article: { title: 'A shared essay', url: card.targetURL } });
    expect((await dataOf(getSharePage(name))).searchEngine).toMatchObject({
      title: 'A shared essay',
    });
    const collected = await dataOf(collectUnishare(name));
    const copy = (collected.collection as Card).userSearchEngineID;
    expect(copy).not.toBe(card.userSearchEngineID);
    expect(await dataOf(getBookmark(copy))).toMatchObject({
      title: 'A shared essay',
      content: '<p>Shared words.</p>',
    });

    await signInAs(sharer);
    await dataOf(operateUnishareLink(target, { type: UnishareType.Link, allowAccess: false }));
    expect((await dataOf(getUnishareLinkDetail(target))).link).toMatchObject({
      allowAccess: false,
    });

    await signInAs(collector);
    expect(await codeOfReply(collectUnishare(name))).toBe(-3097);
    expect(await dataOf(getUnishareLinkPreview({ name }))).not.toHaveProperty('article');
    expect(await codeOfReply(getUnishareLinkDetail(target))).toBe(404);
  });
});
