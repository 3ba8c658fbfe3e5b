import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { Button, Modal, Spin, Switch } from 'antd';
import { useEffect, useRef } from 'react';
import { create } from 'zustand';
import { environment, isSuccess, operateUnishareLink, unwrapData } from '../client';
import { BookmarkType } from '../model/enums';
import { unishareLinkDetailQuery } from '../model/serviceQueries';
import type { Card } from '../model/wire';
import { IconButton } from '../presentation/components/IconButton';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { showToast } from '../presentation/toast/toast';
import { Icon } from '../shell/icons/Icon';
import { openOutside } from '../workspace/cardList/cardActions';
import { provideCardDialog } from '../workspace/cardDialogs';
import {
  copiedText,
  formOf,
  shareTypeOf,
  switchChange,
  targetOf,
  visibleSwitches,
  type ShareSubject,
  type ShareSwitch,
} from './shareRules';
import './share.css';

const sheet = create<{ subject: ShareSubject | null }>()(() => ({ subject: null }));

/** Opens the share sheet for a card or a mark. */
export const openShareSheet = (subject: ShareSubject) => sheet.setState({ subject });

export const cardSubject = (card: Card): ShareSubject => ({
  kind: 'card',
  id: card.userSearchEngineID,
  title: card.title ?? '',
  memo: card.type === BookmarkType.Note,
});

/** The share sheet, mounted once; the card menus and the reader open it. */
export function ShareSheetHost() {
  const subject = sheet((state) => state.subject);
  useEffect(
    () => provideCardDialog('shareReading', (card) => openShareSheet(cardSubject(card))),
    [],
  );
  if (!subject) return null;
  return <ShareSheet key={`${subject.kind}:${subject.id}`} subject={subject} />;
}

function ShareSheet({ subject }: { subject: ShareSubject }) {
  const { t } = useTranslation('share');
  const queries = useQueryClient();
  const target = targetOf(subject);
  const type = shareTypeOf(subject);
  const detailQuery = unishareLinkDetailQuery(target);
  const detail = useQuery(detailQuery);
  const form = formOf(detail.data, subject);

  const create = useMutation({
    mutationFn: () =>
      unwrapData(operateUnishareLink(target, { type, allowAccess: true, created: true })),
    onSettled: () => queries.invalidateQueries({ queryKey: detailQuery.queryKey }),
  });
  const change = useMutation({
    mutationFn: async ({ which, on }: { which: ShareSwitch; on: boolean }) => {
      const reply = await operateUnishareLink(target, { type, ...switchChange(form, which, on) });
      if (!isSuccess(reply)) throw new Error('share change refused');
    },
    onSettled: () => queries.invalidateQueries({ queryKey: detailQuery.queryKey }),
  });

  // The link is made at once the first time the sheet opens for an item.
  const asked = useRef(false);
  useEffect(() => {
    if (asked.current || !detail.isSuccess || form) return;
    asked.current = true;
    create.mutate();
  }, [detail.isSuccess, form, create]);

  // A creation answered without an address counts as failed once the detail was read again.
  const failed =
    detail.isError || create.isError || (create.isSuccess && !detail.isFetching && !form);
  const loading = detail.isFetching || create.isPending || change.isPending;
  const title = subject.title || t('tp图片');
  const switches = visibleSwitches(subject, form);
  const copy = async () => {
    if (!form?.url) return;
    await navigator.clipboard.writeText(copiedText(title, form.url));
    showToast('success', t('yfz已复制'), { duration: 1 });
  };
  const toggle = (which: ShareSwitch) => (on: boolean) => change.mutate({ which, on });

  return (
    <Modal
      open
      centered
      width={432}
      footer={null}
      title={
        <span className="share-sheet__title">
          {t('fxyd分享阅读')}
          <IconButton
            label={t('fxbz分享帮助')}
            icon={<Icon name="icon_help" />}
            onClick={() => openOutside(environment.helpURL)}
          />
        </span>
      }
      onCancel={() => sheet.setState({ subject: null })}
    >
      <p className="share-sheet__lead">{t('fxdhyvtsjx分享到好友Vantu收件箱')}</p>
      <div className="share-sheet__link">
        <div className="share-sheet__text">
          <div className="share-sheet__item-title">{title}</div>
          {failed ? (
            <button type="button" className="share-sheet__retry" onClick={() => create.mutate()}>
              {t('ljscsbdjcs链接生成失败点击重试')}
            </button>
          ) : form?.url ? (
            <div className="share-sheet__url">{form.url}</div>
          ) : (
            <div className="share-sheet__url">
              <Spin size="small" /> {t('zzscfxlj正在生成分享链接')}
            </div>
          )}
        </div>
        <Button
          type="primary"
          disabled={!form?.url || !form.allowAccess || loading}
          onClick={() => void copy()}
        >
          {t('fz复制')}
        </Button>
      </div>
      <div className="share-sheet__switches">
        <ShareSwitchRow
          label={t('yxfw允许访问')}
          checked={Boolean(form?.allowAccess)}
          disabled={!form || loading}
          onChange={toggle('access')}
        />
        {switches.highlight && (
          <ShareSwitchRow
            label={t('xsgl显示高亮')}
            checked={Boolean(form?.showHighlight)}
            disabled={!form || loading}
            onChange={toggle('highlight')}
          />
        )}
        {switches.note && (
          <ShareSwitchRow
            label={t('xsbj显示笔记')}
            checked={Boolean(form?.showNote)}
            disabled={!form || loading}
            onChange={toggle('note')}
          />
        )}
      </div>
      {(switches.highlight || switches.note) && (
        <p className="share-sheet__hint">{t('xzhxgnrtb选择后相关内容同步')}</p>
      )}
    </Modal>
  );
}

function ShareSwitchRow(props: {
  label: string;
  checked: boolean;
  disabled: boolean;
  onChange: (on: boolean) => void;
}) {
  return (
    <label className="share-sheet__switch">
      <span>{props.label}</span>
      <Switch
        size="small"
        aria-label={props.label}
        checked={props.checked}
        disabled={props.disabled}
        onChange={props.onChange}
      />
    </label>
  );
}
