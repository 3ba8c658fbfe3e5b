import { beforeAll, describe, expect, it } from 'vitest';
import {
  VisitBookmark,
  changeWechatFolder,
  changeWechatNotice,
  createFolder,
  getIconClasses,
  getStatistics,
  getWechatFolder,
  getWechatNotice,
  searchIcons,
} from '../client';
import { codeOfReply, dataOf, saveCard, signInAs, signInNewUser, type TestUser } from './library';

interface Icon {
  id: string;
  type: number;
  content: string;
}

describe('statistics, icons and WeChat settings', () => {
  let owner: TestUser;

  beforeAll(async () => {
    owner = await signInNewUser('settings');
  });

  it('counts the library for the statistics page', async () => {
    const site = await saveCard({ targetURL: 'https://news.example/a', title: 'A' });
    await saveCard({ targetURL: 'https://news.example/b', title: 'B' });
    await saveCard({ type: 2, title: 'Memo', content: 'a memo' });
    await dataOf(VisitBookmark(site.userSearchEngineID));
    const stats = await dataOf(getStatistics());
    expect(stats).toMatchObject({
      existDays: 1,
      bookmarkCount: 3,
      bookmarkWebPageCount: 2,
      bookmarkShorthandCount: 1,
      visitBookmarkCount: 1,
      collectWebsiteList: [{ homeURL: 'https://news.example', count: 2 }],
      visitWebsiteList: [{ homeURL: 'https://news.example', count: 1 }],
    });
  });

  it('lists icon classes and finds icons by keyword', async () => {
    const classes = (await dataOf(getIconClasses({ detail: true }))) as {
      titleEn: string;
      titleCn: string;
      contents: Icon[];
    }[];
    expect(classes.length).toBeGreaterThan(0);
    expect(classes[0]?.contents[0]).toMatchObject({ type: 1 });
    const found = (await dataOf(searchIcons({ keyword: 'travel music', split: true }))) as Icon[];
    expect(found.map((icon) => icon.id)).toEqual(expect.arrayContaining(['plane', 'music']));
    expect(await dataOf(searchIcons({ keyword: 'nothing like it', split: false }))).toEqual([]);
  });

  it('keeps the WeChat settings per user and only the user’s folders', async () => {
    expect(await dataOf(getWechatNotice())).toEqual({ open: true });
    await dataOf(changeWechatNotice({ open: false }));
    expect(await dataOf(getWechatNotice())).toEqual({ open: false });

    const folder = await dataOf(createFolder('From WeChat'));
    await dataOf(changeWechatFolder({ groupId: folder.groupId }));
    expect(await dataOf(getWechatFolder())).toEqual({
      groupId: folder.groupId,
      groupName: 'From WeChat',
    });

    await signInNewUser('settings-other');
    expect(await codeOfReply(changeWechatFolder({ groupId: folder.groupId }))).toBe(-2004);
    expect(await dataOf(getWechatFolder())).toEqual({ groupId: null, groupName: '' });
    expect(await dataOf(getWechatNotice())).toEqual({ open: true });
    await signInAs(owner);
  });
});
