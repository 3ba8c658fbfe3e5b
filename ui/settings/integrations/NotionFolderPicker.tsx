import { useQuery } from '@tanstack/react-query';
import { Checkbox, Tooltip } from 'antd';
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { foldersQuery } from '../../model/libraryQueries';
import { buildFolderTree, type FolderNode } from '../../model/records';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';

export interface FolderSelection {
  all: boolean;
  ids: string[];
}

/**
 * "Select Folder": "All" (folders made later too), the inbox and the starred cards, then the
 * folder tree. Confirming keeps the choice; going back drops it.
 */
export function NotionFolderPicker({
  open,
  selection,
  onConfirm,
  onCancel,
}: {
  open: boolean;
  selection: FolderSelection;
  onConfirm: (selection: FolderSelection) => void;
  onCancel: () => void;
}) {
  const { t } = useTranslation('settings/integrations');
  const folders = useQuery(foldersQuery());
  const tree = useMemo(() => buildFolderTree(folders.data ?? []), [folders.data]);
  const [draft, setDraft] = useState(selection);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  useEffect(() => {
    if (open) setDraft(selection);
  }, [open, selection]);

  const toggle = (id: string) =>
    setDraft((current) => ({
      ...current,
      ids: current.ids.includes(id) ? current.ids.filter((x) => x !== id) : [...current.ids, id],
    }));

  const collapse = (id: string) =>
    setCollapsed((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });

  const entry = (id: string, name: string, depth = 0, children = false) => (
    <li key={id} className="notion-folders__row" style={{ paddingLeft: depth * 20 }}>
      {children ? (
        <IconButton
          label={name}
          aria-expanded={!collapsed.has(id)}
          icon={
            <Icon name={collapsed.has(id) ? 'icon_chevron_right' : 'icon_chevron_down'} size={14} />
          }
          onClick={() => collapse(id)}
        />
      ) : (
        <span className="notion-folders__caret" />
      )}
      <Checkbox
        disabled={draft.all}
        checked={draft.all || draft.ids.includes(id)}
        onChange={() => toggle(id)}
      >
        {name}
      </Checkbox>
    </li>
  );
  const branch = (node: FolderNode, depth: number): ReactNode[] => [
    entry(node.groupId, node.groupName, depth, node.childNodes.length > 0),
    ...(collapsed.has(node.groupId) ? [] : node.childNodes).flatMap((child) => {
      const childNode = tree.byId.get(child);
      return childNode ? branch(childNode, depth + 1) : [];
    }),
  ];

  return (
    <ConfirmDialog
      open={open}
      title={t('xzscj选择收藏夹')}
      confirmText={t('qr确认')}
      cancelText={t('fh返回')}
      onConfirm={() => {
        onConfirm(draft);
        return true;
      }}
      onCancel={onCancel}
    >
      <Tooltip title={t('bhnyhcjdscj包含你以后创建的收藏夹')} placement="right">
        <Checkbox
          checked={draft.all}
          onChange={(event) => setDraft((current) => ({ ...current, all: event.target.checked }))}
        >
          {t('qb全部')}
        </Checkbox>
      </Tooltip>
      <ul className="notion-folders" aria-label={t('xzscj选择收藏夹')}>
        <li className="notion-folders__heading">{t('tylb通用列表')}</li>
        {tree.inbox && entry(tree.inbox.groupId, t('wfl未分类'))}
        {entry('star', t('bx标星'))}
        <li className="notion-folders__heading">{t('scj收藏夹')}</li>
        {tree.roots.flatMap((root) => branch(root, 0))}
      </ul>
    </ConfirmDialog>
  );
}
