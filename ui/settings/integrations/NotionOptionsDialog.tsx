import { useQuery } from '@tanstack/react-query';
import { Button, Select } from 'antd';
import { useEffect, useMemo, useState } from 'react';
import {
  bindNotionAnnotations,
  bindNotionCollections,
  isSuccess,
  updateNotionCollectionSettings,
  type NotionSelection,
} from '../../client';
import { foldersQuery } from '../../model/libraryQueries';
import { buildFolderTree } from '../../model/records';
import { notionSyncDatabaseQuery } from '../../model/serviceQueries';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import {
  canConfirmOptions,
  needsCardDatabase,
  selectionLabel,
  storedSelection,
} from './integrationRules';
import { NotionFolderPicker, type FolderSelection } from './NotionFolderPicker';
import type { NotionInfo } from './notionInfo';

/** The options panel of one Notion kind: which folders (cards) and which database. */
export function NotionOptionsDialog({
  kind,
  resetting,
  info,
  onDone,
  onCancel,
}: {
  /** Undefined while closed. */
  kind: 'collections' | 'annotations' | undefined;
  resetting: boolean;
  info: NotionInfo;
  onDone: () => void;
  onCancel: () => void;
}) {
  const { t } = useTranslation('settings/integrations');
  const open = kind !== undefined;
  const databases = useQuery({ ...notionSyncDatabaseQuery(), enabled: open });
  const folders = useQuery({ ...foldersQuery(), enabled: open && kind === 'collections' });
  const tree = useMemo(() => buildFolderTree(folders.data ?? []), [folders.data]);
  const stored = useMemo(() => storedSelection(info), [info]);
  const [selection, setSelection] = useState<FolderSelection>(stored);
  const [databaseId, setDatabaseId] = useState<string>();
  const [picking, setPicking] = useState(false);
  const [sending, setSending] = useState(false);

  useEffect(() => {
    if (!open) return;
    setSelection(stored);
    setDatabaseId(undefined);
  }, [open, stored]);

  const cardsEnabled = Boolean(info.collectionsEnable);
  const showDatabases =
    kind === 'annotations' ||
    needsCardDatabase({
      collectionsDatabaseId: info.collectionsDatabaseId,
      collectionsEnable: cardsEnabled,
      resetting,
    });
  const database = (databases.data ?? []).find((entry) => entry.id === databaseId);
  const label = selectionLabel(selection, (id) =>
    id === tree.inbox?.groupId ? t('wfl未分类') : (tree.byId.get(id)?.groupName ?? id),
  );

  const confirm = async () => {
    const wanted: NotionSelection = selection.all
      ? { syncAll: true }
      : { syncAll: false, folderIds: selection.ids };
    const choice = database && {
      databaseId: database.id,
      databaseName: database.name,
      reset: resetting,
    };
    setSending(true);
    try {
      const reply =
        kind === 'annotations'
          ? await bindNotionAnnotations(choice!)
          : !cardsEnabled || resetting
            ? await bindNotionCollections(choice!, wanted)
            : await updateNotionCollectionSettings(wanted);
      if (!isSuccess(reply)) throw new Error('refused');
      onDone();
      return true;
    } catch {
      toast.error(t('ljsbqshzs连接失败请稍后再试'));
      return false;
    } finally {
      setSending(false);
    }
  };

  const synced = (id: string) =>
    id === info.collectionsDatabaseId
      ? ` (${t('yscscj已同步收藏')})`
      : id === info.annotationsDatabaseId
        ? ` (${t('ytbbz已同步标注')})`
        : '';

  return (
    <>
      <ConfirmDialog
        open={open}
        title={t('xx选项')}
        confirmText={t('qr确认')}
        confirmDisabled={
          !kind ||
          !canConfirmOptions({
            kind,
            sending,
            resetting,
            cardsEnabled,
            databaseId: showDatabases ? databaseId : undefined,
            selection,
          })
        }
        onConfirm={confirm}
        onCancel={onCancel}
      >
        {kind === 'collections' && (
          <div className="notion-options__field">
            <span className="notion-options__label">{t('xzytbdscj选择要同步的收藏夹')}</span>
            <Button block onClick={() => setPicking(true)}>
              {'text' in label ? label.text : t(label.key, label.values)}
            </Button>
            <p className="notion-options__note">{t('jyzxzzydsj建议只选择重要的数据')}</p>
          </div>
        )}
        {showDatabases && (
          <div className="notion-options__field">
            <span className="notion-options__label">{t('xzytbdsjk选择要同步的数据库')}</span>
            <Select
              className="notion-options__select"
              aria-label={t('xzytbdsjk选择要同步的数据库')}
              placeholder={t('qxz请选择')}
              loading={databases.isLoading}
              value={databaseId}
              options={(databases.data ?? []).map((entry) => ({
                value: entry.id,
                label: `${entry.name}${synced(entry.id)}`,
              }))}
              onChange={setDatabaseId}
            />
            <p className="notion-options__note">{t('zbdsjk找不到数据库')}</p>
            <p className="notion-options__note">{t('tbkxyyxsj同步可能需要一些时间')}</p>
          </div>
        )}
      </ConfirmDialog>
      <NotionFolderPicker
        open={picking}
        selection={selection}
        onConfirm={setSelection}
        onCancel={() => setPicking(false)}
      />
    </>
  );
}
