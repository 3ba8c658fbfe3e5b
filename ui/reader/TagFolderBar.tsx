import { useQuery } from '@tanstack/react-query';
import { Select } from 'antd';
import { useState } from 'react';
import { cardTags, linkedName, tagPath } from '../model/conversions';
import { foldersQuery, tagsQuery } from '../model/libraryQueries';
import type { Card, Folder, LinkedName } from '../model/wire';
import { useTranslation } from '../presentation/i18n/useTranslation';

/** Folder names from the root to `groupId`, joined by "/"; undefined when it is not found. */
export function folderPath(folders: readonly Folder[], groupId: string): string | undefined {
  const byId = new Map(folders.map((folder) => [folder.groupId, folder]));
  const names: string[] = [];
  const seen = new Set<string>();
  for (let folder = byId.get(groupId); folder && !seen.has(folder.groupId);) {
    seen.add(folder.groupId);
    names.unshift(folder.groupName);
    folder = folder.parentGroupId ? byId.get(folder.parentGroupId) : undefined;
  }
  return names.length ? names.join('/') : undefined;
}

/** The card's tags, editable in place, and its folder path. */
export function TagFolderBar({
  card,
  onTagsChange,
  onFolderClick,
}: {
  card: Card;
  /** Sends the whole list of tag paths; resolves when the card is saved. */
  onTagsChange: (names: LinkedName[]) => Promise<void>;
  onFolderClick?: () => void;
}) {
  const { t } = useTranslation('card');
  const tags = useQuery(tagsQuery()).data?.tagList ?? [];
  const folders = useQuery(foldersQuery()).data ?? [];
  const current = cardTags(card).map((tag) => tagPath(tags, tag.tagID) || tag.name || '');
  const [editing, setEditing] = useState<string[] | null>(null);
  // The folder list starts with the inbox, the folder of cards not filed anywhere.
  const inboxId = folders[0]?.groupId;
  const folder =
    card.groupId && card.groupId !== inboxId
      ? (folderPath(folders, card.groupId) ?? t('wz未知'))
      : t('wfl未分类');

  const commit = async () => {
    if (!editing) return;
    const same =
      editing.length === current.length && editing.every((name, i) => name === current[i]);
    if (!same) {
      await onTagsChange(editing.map(linkedName).filter((name): name is LinkedName => !!name));
    }
    setEditing(null);
  };

  return (
    <footer className="reader-tagbar">
      <Select
        mode="tags"
        variant="borderless"
        className="reader-tagbar__tags"
        value={editing ?? current.filter(Boolean)}
        placeholder={t('tjbqsl添加标签省略')}
        options={tags.map((tag) => ({ value: tagPath(tags, tag.tagID) }))}
        onChange={(names: string[]) => setEditing(names.map((name) => name.trim()).filter(Boolean))}
        onBlur={() => void commit()}
        aria-label={t('bq标签')}
      />
      <button
        type="button"
        className="reader-tagbar__folder"
        onClick={onFolderClick}
        disabled={!onFolderClick}
      >
        {folder}
      </button>
    </footer>
  );
}
