import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Button } from 'antd';
import { useState } from 'react';
import {
  deleteUnishareLink,
  isSuccess,
  listUnishareLinks,
  operateUnishareLink,
  unwrapData,
  type ListedShare,
} from '../client';
import { ConfirmDialog } from '../presentation/components/ConfirmDialog';
import { EmptyState } from '../presentation/components/EmptyState';
import { SkeletonRows } from '../presentation/components/SkeletonRows';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { showToast } from '../presentation/toast/toast';
import { copiedText } from './shareRules';
import './share.css';

const LIST_KEY = ['unishareList'];

type Pending = { share: ListedShare; action: 'cancel' | 'delete' };

const targetOf = (share: ListedShare) =>
  share.markId ? { markId: share.markId } : { engineId: share.engineId };

/** The user's shares, for the settings: copy a link, cancel a share, delete its record. */
export function ShareList() {
  const { t } = useTranslation('settings/share');
  const queries = useQueryClient();
  const list = useQuery({
    queryKey: LIST_KEY,
    queryFn: () => unwrapData(listUnishareLinks()),
    refetchOnWindowFocus: true,
  });
  const [pending, setPending] = useState<Pending | null>(null);

  const confirm = async () => {
    if (!pending) return false;
    const { share, action } = pending;
    const reply =
      action === 'cancel'
        ? await operateUnishareLink(targetOf(share), { type: share.type, allowAccess: false })
        : await deleteUnishareLink(share.name);
    if (!isSuccess(reply)) return false;
    await queries.invalidateQueries({ queryKey: LIST_KEY });
    await queries.invalidateQueries({ queryKey: ['useUnishareLinkDetail'] });
    return true;
  };

  const copy = async (share: ListedShare) => {
    await navigator.clipboard.writeText(copiedText(share.title || t('tp图片'), share.url ?? ''));
    showToast('success', t('yfz已复制'), { duration: 1 });
  };

  if (list.isPending) return <SkeletonRows count={3} variant="row" label={t('wdfx我的分享')} />;
  const shares = list.data ?? [];
  if (shares.length === 0) return <EmptyState text={t('zwfx暂无分享')} />;
  return (
    <section aria-label={t('wdfx我的分享')}>
      <ul className="share-list" role="list">
        {shares.map((share) => (
          <li key={share.name} className="share-list__row" aria-label={share.title || t('tp图片')}>
            <span className="share-list__title">{share.title || t('tp图片')}</span>
            <span className="share-list__state">
              {share.allowAccess ? t('fxz分享中') : t('yqx已取消')}
            </span>
            {share.allowAccess && (
              <>
                <Button size="small" onClick={() => void copy(share)}>
                  {t('fzlj复制链接')}
                </Button>
                <Button size="small" onClick={() => setPending({ share, action: 'cancel' })}>
                  {t('qxfx取消分享')}
                </Button>
              </>
            )}
            <Button size="small" danger onClick={() => setPending({ share, action: 'delete' })}>
              {t('sc删除')}
            </Button>
          </li>
        ))}
      </ul>
      <ConfirmDialog
        open={pending !== null}
        title={pending?.action === 'delete' ? t('scfx删除分享') : t('qxfx取消分享')}
        confirmText={pending?.action === 'delete' ? t('sc删除') : t('qxfx取消分享')}
        danger
        onConfirm={confirm}
        onCancel={() => setPending(null)}
      >
        {pending?.action === 'delete' ? t('scfxqr删除分享确认') : t('qxfxqr取消分享确认')}
      </ConfirmDialog>
    </section>
  );
}
