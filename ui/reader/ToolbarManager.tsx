import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Button, Modal, Tabs } from 'antd';
import { useState, type DragEvent } from 'react';
import { sortCustomActions, type CustomAction } from '../client/customActions';
import { queryKeys } from '../model/queryCache';
import { defineAPIListQuery } from '../model/serviceQueries';
import { writeToolbarActions } from '../model/keys';
import { CONFIRM_WIDTH } from '../presentation/components/ConfirmDialog';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { showToast } from '../presentation/toast/toast';
import { CustomActionEditor } from './CustomActionEditor';
import { pinAction, unpinAction, type ToolbarKey } from './cardView';
import type { ToolbarAction } from './toolbarActions';

/** Moves the item at `from` to `to`. */
export function moved<T>(items: readonly T[], from: number, to: number): T[] {
  const next = [...items];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item);
  return next;
}

/** A list reordered by dragging its items. */
function useDragOrder<T>(items: T[], setItems: (items: T[]) => void, enabled: boolean) {
  const [dragged, setDragged] = useState<number | null>(null);
  return (index: number) => ({
    draggable: enabled,
    onDragStart: () => setDragged(index),
    onDragOver: (event: DragEvent) => {
      if (dragged === null) return;
      event.preventDefault();
      if (dragged !== index) {
        setItems(moved(items, dragged, index));
        setDragged(index);
      }
    },
    onDragEnd: () => setDragged(null),
    className: dragged === index ? 'is-dragged' : undefined,
  });
}

interface Props {
  open: boolean;
  initialTab: 'default' | 'custom';
  actions: readonly ToolbarAction[];
  pinned: readonly ToolbarKey[];
  cardId: string;
  onClose: () => void;
  onPinnedChange: (keys: ToolbarKey[]) => void;
}

/** The dialog that chooses the pinned actions and orders and edits the custom ones. */
export function ToolbarManager(props: Props) {
  const { t } = useTranslation('card');
  const [tab, setTab] = useState(props.initialTab);
  const [keys, setKeys] = useState<ToolbarKey[]>(() => [...props.pinned]);
  const serverActions = useQuery(defineAPIListQuery()).data ?? [];
  const [order, setOrder] = useState<CustomAction[] | null>(null);
  const [editing, setEditing] = useState<CustomAction | 'new' | null>(null);
  const queryClient = useQueryClient();
  const custom = order ?? serverActions;
  const byKey = new Map(props.actions.map((action) => [action.key, action]));
  const shown = keys.filter((key) => byKey.has(key));
  const dragPinned = useDragOrder(shown, setKeys, shown.length > 1);
  const dragCustom = useDragOrder(custom, setOrder, true);

  const pin = (key: ToolbarKey) => {
    const next = pinAction(keys, key);
    if (next) setKeys(next);
    else showToast('warning', t('zdgd5gdz最多固定5个动作'), { duration: 1 });
  };

  const save = async () => {
    if (tab === 'default') {
      writeToolbarActions(keys);
      props.onPinnedChange(keys);
      props.onClose();
      return;
    }
    if (order && !(await sortCustomActions(order.map((action) => action.id)))) return;
    await queryClient.invalidateQueries({ queryKey: queryKeys.defineAPIList });
    setOrder(null);
    props.onClose();
  };

  return (
    <>
      <Modal
        open={props.open && editing === null}
        width={CONFIRM_WIDTH}
        title={t('zdygjl自定义工具栏')}
        onCancel={props.onClose}
        footer={
          <Button type="primary" onClick={() => void save()}>
            {t('bc保存')}
          </Button>
        }
        className="reader-toolbar-manager"
      >
        <Tabs
          activeKey={tab}
          onChange={(key) => setTab(key as 'default' | 'custom')}
          items={[
            {
              key: 'default',
              label: t('mrdz默认动作'),
              children: (
                <>
                  <div className="reader-manager__pinned" aria-label={t('ygd已固定')}>
                    {shown.map((key, index) => (
                      <span
                        key={key}
                        {...dragPinned(index)}
                        className={`reader-manager__chip ${dragPinned(index).className ?? ''}`}
                      >
                        {byKey.get(key)?.icon}
                        {byKey.get(key)?.label}
                        {key !== 'more' && (
                          <button
                            type="button"
                            aria-label={t('qxgd取消固定')}
                            onClick={() => setKeys(unpinAction(keys, key))}
                          >
                            ×
                          </button>
                        )}
                      </span>
                    ))}
                  </div>
                  <div className="reader-manager__grid">
                    {props.actions
                      .filter((action) => action.key !== 'more')
                      .map((action) => (
                        <button
                          type="button"
                          key={action.key}
                          className={keys.includes(action.key) ? 'is-pinned' : undefined}
                          onClick={() => pin(action.key)}
                        >
                          {action.icon}
                          <span>{action.label}</span>
                        </button>
                      ))}
                  </div>
                </>
              ),
            },
            {
              key: 'custom',
              label: t('zdydz自定义动作'),
              children: (
                <>
                  <ul className="reader-manager__custom">
                    {custom.map((action, index) => (
                      <li key={action.id} {...dragCustom(index)}>
                        <button type="button" onClick={() => setEditing(action)}>
                          {action.coverType === 1 ? action.coverContent : null} {action.name}
                        </button>
                      </li>
                    ))}
                  </ul>
                  <Button block onClick={() => setEditing('new')}>
                    {t('xjURLdz新建URL动作')}
                  </Button>
                </>
              ),
            },
          ]}
        />
      </Modal>
      {editing !== null && (
        <CustomActionEditor
          action={editing === 'new' ? null : editing}
          cardId={props.cardId}
          onClose={() => {
            setEditing(null);
            setOrder(null);
            void queryClient.invalidateQueries({ queryKey: queryKeys.defineAPIList });
          }}
        />
      )}
    </>
  );
}
