import { Input, Tree } from 'antd';
import type { DataNode } from 'antd/es/tree';
import { useMemo, useState, type ReactNode } from 'react';
import type { FolderNode } from '../../model/conversions';
import { folderPathPrefix, searchFolders } from '../../model/folderTree';
import { useLibraryFolders } from '../../model/libraryData';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { createFolder } from './folderActions';
import { FolderIcon } from './FolderIcon';
import './folders.css';

/** The name with its first match of `query` in the theme colour. */
function marked(name: string, query: string): ReactNode {
  const at = name.toLowerCase().indexOf(query.toLowerCase());
  if (query === '' || at < 0) return name;
  return (
    <>
      {name.slice(0, at)}
      <span className="folder-picker__hit">{name.slice(at, at + query.length)}</span>
      {name.slice(at + query.length)}
    </>
  );
}

/** "Create <1>{{folder}}</1> and move in" with the typed name in the theme colour. */
function CreateEntry({ name }: { name: string }) {
  const { t } = useTranslation('collection');
  const [before, rest = ''] = t('cjbyr创建并移入', { folder: '\u0000' }).split('<1>');
  const [, after = ''] = rest.split('</1>');
  return (
    <>
      {before}
      <span className="folder-picker__hit">{name}</span>
      {after}
    </>
  );
}

/**
 * The folder picker of move, restore and save: "Uncategorized" and the folder tree, or, while
 * typing, the folders found by name and an entry that creates the typed folder.
 */
export function FolderPicker({
  placeholder,
  selectedFolderId,
  onSelectTreeNode,
}: {
  placeholder?: string;
  selectedFolderId?: string;
  onSelectTreeNode: (keys: string[]) => void;
}) {
  const { t } = useTranslation('collection');
  const { folderList: folders, inbox } = useLibraryFolders();
  const [text, setText] = useState('');
  const [expanded, setExpanded] = useState<string[] | null>(null);

  const treeData = useMemo(() => {
    const label = (folder: FolderNode | NonNullable<typeof inbox>) => (
      <span className="folder-picker__node">
        <FolderIcon icon={folder} fallback={folder === inbox ? 'icon_inbox' : 'icon_folder'} />
        <span className="folder-picker__name">{folder.groupName}</span>
        {folder.size > 0 && <span className="folder-picker__count">{folder.size}</span>}
      </span>
    );
    const byParent = (parent: string | null): DataNode[] =>
      folders
        .filter((folder) => (folder.parentGroupId || null) === parent)
        .map((folder) => ({
          key: folder.groupId,
          title: label(folder),
          children: byParent(folder.groupId),
        }));
    return [
      ...(inbox ? [{ key: inbox.groupId, title: label(inbox), isLeaf: true }] : []),
      ...byParent(null),
    ];
  }, [folders, inbox]);

  const query = text.trim();
  const { results, offerCreate } = searchFolders(folders, text);
  const flat = folders.every((folder) => !folder.parentGroupId);

  const create = async () => {
    const id = await createFolder(query);
    if (id) onSelectTreeNode([id]);
  };

  return (
    <div className="folder-picker">
      <Input
        autoFocus
        allowClear
        prefix={<Icon name="icon_folder" />}
        suffix={<Icon name="icon_filter" />}
        placeholder={placeholder ?? t('xzwjj选择文件夹')}
        aria-label={placeholder ?? t('xzwjj选择文件夹')}
        value={text}
        onChange={(event) => setText(event.target.value)}
        onPressEnter={() => {
          if (offerCreate) void create();
          else if (results[0]) onSelectTreeNode([results[0].groupId]);
        }}
      />
      <div className="folder-picker__body">
        {query === '' ? (
          <Tree
            className={flat ? 'folder-picker__tree is-flat' : 'folder-picker__tree'}
            treeData={treeData}
            blockNode
            expandedKeys={expanded ?? folders.map((folder) => folder.groupId)}
            onExpand={(keys) => setExpanded(keys.map(String))}
            selectedKeys={selectedFolderId ? [selectedFolderId] : []}
            onSelect={(_, info) => onSelectTreeNode([String(info.node.key)])}
          />
        ) : (
          <div role="listbox" aria-label={placeholder ?? t('xzwjj选择文件夹')}>
            {offerCreate && (
              <div
                role="option"
                aria-selected={false}
                className="folder-picker__entry"
                onClick={() => void create()}
              >
                <Icon name="icon_plus" />
                <span>
                  <CreateEntry name={query} />
                </span>
              </div>
            )}
            {results.map((folder) => (
              <div
                key={folder.groupId}
                role="option"
                aria-selected={folder.groupId === selectedFolderId}
                className="folder-picker__entry"
                onClick={() => onSelectTreeNode([folder.groupId])}
              >
                <FolderIcon icon={folder} />
                <span className="folder-picker__path">{folderPathPrefix(folders, folder)}</span>
                <span className="folder-picker__name">{marked(folder.groupName, query)}</span>
              </div>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
