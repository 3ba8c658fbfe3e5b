import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Button, Input, Select, Switch } from 'antd';
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { environment, isPasswordSet } from '../../client';
import { foldersQuery, tagsQuery } from '../../model/libraryQueries';
import { useLibraryFolders } from '../../model/libraryData';
import { userInfoQuery } from '../../model/serviceQueries';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { navigateTo } from '../../shell/navigation';
import type { ChosenTag } from '../../workspace/tags/TagInput';
import { SectionTabCard } from '../blocks/SectionTabCard';
import { openSettingDialog } from '../blocks/settingDialogStore';
import { buildBookmarklet } from './bookmarklet';
import type { DefaultTagsState } from './DefaultTagsDialog';
import { defaultTagsLabel } from './mailRules';

/**
 * A link to drag onto the bookmarks bar. Its address is a script, which React refuses to
 * render, so it is set on the element directly; a click here does nothing.
 */
function BookmarkletLink({ address, children }: { address: string; children: ReactNode }) {
  const link = useRef<HTMLAnchorElement>(null);
  useLayoutEffect(() => {
    link.current?.setAttribute('href', address);
  }, [address]);
  return (
    <a
      ref={link}
      className="bookmarklet-link"
      draggable
      onClick={(event) => event.preventDefault()}
    >
      {children}
    </a>
  );
}

/** The quick-save page signs in with a password, which an account made by code or the app lacks. */
function PasswordNeeded() {
  const { t } = useTranslation('settings/extensions');
  const user = useQuery(userInfoQuery()).data;
  if (!user || isPasswordSet(user)) return null;
  return (
    <div className="bookmarklet__password" role="note">
      <p>{t('sqgjxymm书签工具需要密码')}</p>
      <Button onClick={() => navigateTo('/settings/account?setPassword=true')}>
        {t('szmm设置密码')}
      </Button>
    </div>
  );
}

function QuickSaveTab() {
  const { t } = useTranslation('settings/extensions');
  const address = buildBookmarklet({
    homePage: environment.webAppURL,
    editable: false,
    height: 100,
  });
  return (
    <div className="bookmarklet">
      <PasswordNeeded />
      <p>{t('wxazcjjkscll无需安装插件即可收藏浏览')}</p>
      <p>{t('tjff添加方法')}</p>
      <BookmarkletLink address={address}>★ {t('kssc快速收藏')}</BookmarkletLink>
      <p className="bookmarklet__note">{t('yjbcdsjx一键保存到收集箱')}</p>
    </div>
  );
}

function CustomTab({ tags }: { tags: ChosenTag[] }) {
  const { t } = useTranslation('settings/extensions');
  const { folderList } = useLibraryFolders();
  const [groupId, setGroupId] = useState('');
  const [starred, setStarred] = useState(false);
  const [name, setName] = useState('');
  const [made, setMade] = useState<{ name: string; address: string } | null>(null);

  const generate = () => {
    const shown = name.trim();
    if (!shown) return;
    setMade({
      name: shown,
      address: buildBookmarklet({
        homePage: environment.webAppURL,
        groupId,
        tags: tags.map((tag) => tag.title).join(','),
        starTarget: starred,
        height: 100,
        editable: false,
      }),
    });
  };

  const folders = [
    { value: '', label: t('wfl未分类') },
    ...folderList.map((folder) => ({ value: folder.groupId, label: folder.groupName })),
  ];
  const tagLabel = defaultTagsLabel(
    tags.map((tag) => tag.title),
    t,
  );
  return (
    <div className="bookmarklet">
      <PasswordNeeded />
      <p>{t('yszbqhwjj预设标签和文件夹')}</p>
      <div className="setting-row">
        <span className="setting-row__label extensions-label">{t('wjj文件夹')}</span>
        <Select
          className="bookmarklet__field"
          aria-label={t('wjj文件夹')}
          value={groupId}
          options={folders}
          onChange={setGroupId}
        />
      </div>
      <div className="setting-row">
        <span className="setting-row__label extensions-label">{t('bq标签')}</span>
        <button
          type="button"
          className="extensions-choice"
          aria-label={`${t('bq标签')}: ${tagLabel}`}
          onClick={() =>
            openSettingDialog('DefaultTags', {
              target: 'bookmarklet',
              tags,
            } satisfies DefaultTagsState)
          }
        >
          {tagLabel}
        </button>
      </div>
      <div className="setting-row">
        <span className="setting-row__label extensions-label">{t('bjwxb标记为星标')}</span>
        <Switch aria-label={t('bjwxb标记为星标')} checked={starred} onChange={setStarred} />
      </div>
      <div className="setting-row">
        <span className="setting-row__label extensions-label">{t('xsmc显示名称')}</span>
        <Input
          className="bookmarklet__field"
          aria-label={t('xsmc显示名称')}
          placeholder={t('mc名称')}
          value={name}
          onChange={(event) => setName(event.target.value)}
          onPressEnter={generate}
        />
        <Button type="primary" disabled={!name.trim()} onClick={generate}>
          {t('sc生成')}
        </Button>
      </div>
      {made && (
        <div className="bookmarklet__made">
          <BookmarkletLink address={made.address}>★ {made.name}</BookmarkletLink>
          <p className="bookmarklet__note">{t('yscqtdsqsl已生成请拖到书签栏')}</p>
        </div>
      )}
    </div>
  );
}

/** The bookmarklets: one that saves to the inbox, and one made with a folder, tags and star. */
export function BookmarkletSection({ tags }: { tags: ChosenTag[] }) {
  const { t } = useTranslation('settings/extensions');
  const queries = useQueryClient();
  return (
    <SectionTabCard
      label={t('sqgj书签工具')}
      onChange={(key) => {
        // The folders and tags may have changed since the page opened.
        if (key !== 'custom') return;
        void queries.invalidateQueries({ queryKey: foldersQuery().queryKey });
        void queries.invalidateQueries({ queryKey: tagsQuery().queryKey });
      }}
      tabs={[
        { key: 'quick', title: t('sqgj书签工具'), content: <QuickSaveTab /> },
        { key: 'custom', title: t('zdysqgj自定义书签工具'), content: <CustomTab tags={tags} /> },
      ]}
    />
  );
}
