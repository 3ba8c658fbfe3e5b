import { Popover } from 'antd';
import { useState } from 'react';
import { Link } from 'react-router-dom';
import { folderTrail } from '../../model/folderTree';
import { useArchivedFolders, useLibraryFolders } from '../../model/libraryData';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { FolderIcon } from './FolderIcon';
import './folders.css';

/**
 * The title of a folder's list: its ancestors and itself as links, then its only child, or
 * "{{ count }} subfolders" with a panel listing them. Nothing for a folder not in the lists.
 */
export function FolderBreadcrumb({ id }: { id: string }) {
  const { t } = useTranslation('collection');
  const library = useLibraryFolders().folderList;
  const archived = useArchivedFolders();
  const [open, setOpen] = useState(false);
  const inArchive = !library.some((folder) => folder.groupId === id);
  const folders = inArchive ? archived : library;
  const trail = folderTrail(folders, id);
  if (trail.length === 0) return null;
  const href = (groupId: string) =>
    `${inArchive ? '/archive/folder' : '/folder'}?id=${encodeURIComponent(groupId)}`;
  const current = trail[trail.length - 1];
  const children = folders.filter((folder) => folder.parentGroupId === current.groupId);
  const chevron = <Icon name="icon_chevron_right" size={14} className="breadcrumb__chevron" />;
  return (
    <nav className="breadcrumb" aria-label={t('wjj文件夹')}>
      {trail.map((folder, index) => (
        <span key={folder.groupId} className="breadcrumb__item">
          {index > 0 && chevron}
          <Link
            to={href(folder.groupId)}
            className={folder === current ? 'breadcrumb__link is-current' : 'breadcrumb__link'}
            aria-current={folder === current ? 'page' : undefined}
          >
            {folder.groupName}
          </Link>
        </span>
      ))}
      {children.length === 1 && (
        <span className="breadcrumb__item">
          {chevron}
          <Link to={href(children[0].groupId)} className="breadcrumb__link">
            {children[0].groupName}
          </Link>
        </span>
      )}
      {children.length > 1 && (
        <span className="breadcrumb__item">
          {chevron}
          <Popover
            open={open}
            onOpenChange={setOpen}
            trigger={['hover', 'click']}
            placement="bottomLeft"
            arrow={false}
            content={
              <ul className="breadcrumb__panel">
                {children.map((child) => (
                  <li key={child.groupId}>
                    <Link
                      to={href(child.groupId)}
                      className="breadcrumb__panel-entry"
                      onClick={() => setOpen(false)}
                    >
                      <FolderIcon icon={child} />
                      <span className="folder-picker__name">{child.groupName}</span>
                      {child.size > 0 && <span className="folder-picker__count">{child.size}</span>}
                    </Link>
                  </li>
                ))}
              </ul>
            }
          >
            <button type="button" className="breadcrumb__link breadcrumb__more">
              {t('gzwjj个子文件夹', { count: children.length })}
            </button>
          </Popover>
        </span>
      )}
    </nav>
  );
}
