import { Button, Checkbox, Dropdown, Tooltip } from 'antd';
import { useRef, type ReactNode } from 'react';
import { Bookmark } from '../../model/bookmarkStore';
import { toMenuItems } from '../../presentation/components/actionMenu';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { listLabelOf } from '../../transfer/transferRules';
import { cardDialogs } from '../cardDialogs';
import { openManyLinks } from '../cardList/cardActions';
import { openTagEditor } from '../tags/TagEditor';
import { batchDialogs, batchStar } from './batchActions';
import { batchMenuItems, type BatchHandlers } from './batchMenu';
import { exitBatch, selectedList, tickAll } from './selection';
import './batch.css';

/** The batch menu's actions; an export names its zip after the list's label. */
const handlersFor = (listLabel: () => string): BatchHandlers => ({
  openLinks: () => openManyLinks(Bookmark.getState().batchBookmarks, 'links'),
  readInTabs: () => openManyLinks(Bookmark.getState().batchBookmarks, 'reader'),
  copy: (cards, form) => cardDialogs.getState().copyCard?.(cards, form),
  exportAs: (cards, form) => cardDialogs.getState().exportCard?.(cards, form, listLabel()),
  star: () => void batchStar(),
  move: () => batchDialogs.setState({ picker: 'move' }),
  tag: () => openTagEditor(null),
  archive: () => batchDialogs.setState({ archiving: true }),
  restore: () => batchDialogs.setState({ picker: 'restore' }),
  delete: () => batchDialogs.setState({ deleting: true }),
});

/**
 * The header row while batch mode is on: select-all labelled with the view's title, the count
 * selected, the batch menu and "Exit Batch Edit".
 */
export function BatchToolbar({
  title,
  archiveList,
  archivedCards,
}: {
  title: ReactNode;
  /** The selection is made on the archive list. */
  archiveList: boolean;
  /** The cards shown are archived: "Restore to..." instead of "Move" and "Archive". */
  archivedCards: boolean;
}) {
  const { t } = useTranslation('card');
  const label = useRef<HTMLSpanElement>(null);
  const handlers = handlersFor(() => listLabelOf(label.current));
  const cards = Bookmark((state) => state.batchBookmarks);
  const all = Bookmark((state) => state.batchAll);
  const loaded = selectedList(archiveList)((state) => state.dataSource.length);
  const ticked = all || (loaded > 0 && cards.length >= loaded);
  return (
    <div className="list-header batch-toolbar" role="toolbar" aria-label={t('plcz批量操作')}>
      <Checkbox
        className="batch-toolbar__all"
        checked={ticked}
        indeterminate={!ticked && cards.length > 0}
        onChange={(event) => tickAll(event.target.checked, archiveList)}
      >
        <span ref={label} className="list-header__title">
          {title}
        </span>
      </Checkbox>
      {cards.length > 0 && (
        <span className="batch-toolbar__count">{t('gxzx个选中项', { count: cards.length })}</span>
      )}
      <div className="list-header__controls">
        <Dropdown
          trigger={['click']}
          placement="bottomRight"
          menu={{
            items: toMenuItems(batchMenuItems(cards, archivedCards, t, handlers)),
            style: { width: 178 },
          }}
        >
          <Tooltip title={t('plcz批量操作')}>
            <Button
              className="batch-toolbar__menu"
              aria-label={t('plcz批量操作')}
              icon={<Icon name="icon_batch" size={18} />}
            />
          </Tooltip>
        </Dropdown>
        <Button type="primary" onClick={exitBatch}>
          {t('tcplbj退出批量编辑')}
        </Button>
      </div>
    </div>
  );
}
