import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Button, Drawer, Input, Switch } from 'antd';
import { useState } from 'react';
import { environment, isSuccess, updateMailSettings, type MailSettingsChange } from '../../client';
import { useLibraryFolders } from '../../model/libraryData';
import { mailSettingsQuery } from '../../model/serviceQueries';
import { copyWithNotice } from '../../presentation/clipboard';
import { EmptyState } from '../../presentation/components/EmptyState';
import { SkeletonRows } from '../../presentation/components/SkeletonRows';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { openOutside } from '../../workspace/cardList/cardActions';
import { FolderPicker } from '../../workspace/folders/FolderPicker';
import { SectionCard } from '../blocks/SectionCard';
import { openSettingDialog } from '../blocks/settingDialogStore';
import type { DefaultTagsState } from './DefaultTagsDialog';
import { defaultTagsLabel, mailAddress, mailPrefix, prefixSavable } from './mailRules';

/** The mail domain: the service's when it names one, else this build's service domain. */
const mailDomain = (domain: unknown) =>
  typeof domain === 'string' && domain ? domain : environment.serviceDomain;

/** Sends one change of the mail settings and reloads them, whatever the reply. */
export function useMailChange() {
  const queries = useQueryClient();
  return async (change: MailSettingsChange) => {
    try {
      return isSuccess(await updateMailSettings(change));
    } finally {
      await queries.invalidateQueries({ queryKey: mailSettingsQuery().queryKey });
    }
  };
}

/** "Email Drop": the personal address, the folder its cards go to and their default tags. */
export function MailSection() {
  const { t } = useTranslation('settings/extensions');
  const mail = useQuery(mailSettingsQuery());
  const change = useMailChange();
  const [switching, setSwitching] = useState(false);
  const [editing, setEditing] = useState(false);
  const [prefix, setPrefix] = useState('');
  const [saving, setSaving] = useState(false);
  const [picking, setPicking] = useState(false);
  const { inbox } = useLibraryFolders();

  const data = mail.data;
  const stored = data?.mailBoxPrefix ?? '';
  const domain = mailDomain(data?.domain);
  const address = mailAddress(stored, domain);

  const toggle = async (open: boolean) => {
    setSwitching(true);
    try {
      await change({ open });
    } finally {
      setSwitching(false);
    }
  };

  const save = async () => {
    setSaving(true);
    try {
      if (await change({ mailBoxPrefix: prefix })) {
        showToast('success', t('ybc已保存'), { duration: 1 });
        setEditing(false);
      }
    } finally {
      setSaving(false);
    }
  };

  const tagNames = (data?.tags ?? []).map((tag) => tag.name);
  // Cards mailed without a chosen folder land in the inbox, shown as "Uncategorized".
  const folderName =
    !data?.group || data.group.groupId === inbox?.groupId ? t('wfl未分类') : data.group.groupName;

  return (
    <SectionCard title={t('yxsc邮箱收藏')} subtitle={t('fsdyxdnrdhbc发送到邮箱的内容都会保存')}>
      {mail.isPending ? (
        <SkeletonRows count={1} variant="row" label={t('yxsc邮箱收藏')} />
      ) : !data ? (
        <EmptyState
          tone="error"
          text={t('yxszjzsb邮箱设置加载失败')}
          action={<Button onClick={() => void mail.refetch()}>{t('cs重试')}</Button>}
        />
      ) : (
        <>
          <div className="setting-row">
            <span className="setting-row__value">{t('qyVantuyx启用Vantu邮箱')}</span>
            <Switch
              aria-label={t('qyVantuyx启用Vantu邮箱')}
              checked={data.open}
              loading={switching}
              onChange={(open) => void toggle(open)}
            />
          </div>
          {data.open && (
            <>
              <div className="setting-row">
                <span className="setting-row__label extensions-label">{t('yxdz邮箱地址')}</span>
                {!stored || editing ? (
                  <form
                    className="extensions-prefix"
                    onSubmit={(event) => {
                      event.preventDefault();
                      if (prefixSavable(prefix, stored)) void save();
                    }}
                  >
                    <Input
                      autoFocus={editing}
                      value={prefix}
                      onChange={(event) => setPrefix(mailPrefix(event.target.value))}
                      placeholder={t('yxqz邮箱前缀')}
                      aria-label={t('yxqz邮箱前缀')}
                      suffix={<span className="extensions-prefix__domain">@{domain}</span>}
                    />
                    <Button
                      type="primary"
                      htmlType="submit"
                      loading={saving}
                      disabled={!prefixSavable(prefix, stored)}
                    >
                      {t('bc保存')}
                    </Button>
                  </form>
                ) : (
                  <>
                    <span className="setting-row__value extensions-address">{address}</span>
                    <Button
                      onClick={() => {
                        setPrefix(stored);
                        setEditing(true);
                      }}
                    >
                      {t('bj编辑')}
                    </Button>
                    <Button onClick={() => void copyWithNotice(address)}>{t('fz复制')}</Button>
                  </>
                )}
              </div>
              <div className="setting-row">
                <span className="setting-row__label extensions-label">{t('wjj文件夹')}</span>
                <button
                  type="button"
                  className="extensions-choice"
                  aria-label={`${t('wjj文件夹')}: ${folderName}`}
                  onClick={() => setPicking(true)}
                >
                  {folderName}
                </button>
              </div>
              <div className="setting-row">
                <span className="setting-row__label extensions-label">{t('mrbq默认标签')}</span>
                <button
                  type="button"
                  className="extensions-choice"
                  aria-label={`${t('mrbq默认标签')}: ${defaultTagsLabel(tagNames, t)}`}
                  onClick={() =>
                    openSettingDialog('DefaultTags', {
                      target: 'mail',
                      tags: (data.tags ?? []).map((tag) => ({ key: tag.tagID, title: tag.name })),
                    } satisfies DefaultTagsState)
                  }
                >
                  {defaultTagsLabel(tagNames, t)}
                </button>
              </div>
            </>
          )}
          <a
            className="extensions-help"
            href={environment.helpURL}
            onClick={(event) => {
              event.preventDefault();
              openOutside(environment.helpURL);
            }}
          >
            {t('yxscsm邮箱收藏说明')}
          </a>
        </>
      )}
      <Drawer
        open={picking}
        title={t('wjj文件夹')}
        width={360}
        destroyOnHidden
        onClose={() => setPicking(false)}
        footer={<Button onClick={() => setPicking(false)}>{t('qx取消')}</Button>}
      >
        <FolderPicker
          placeholder={t('sshcj搜索或创建')}
          selectedFolderId={data?.group?.groupId}
          onSelectTreeNode={([groupId]) => {
            setPicking(false);
            if (groupId) void change({ groupId });
          }}
        />
      </Drawer>
    </SectionCard>
  );
}
