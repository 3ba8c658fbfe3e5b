import { useQuery } from '@tanstack/react-query';
import { Button, Input } from 'antd';
import { useState } from 'react';
import {
  bindReadwise,
  codeOf,
  environment,
  isSuccess,
  resetReadwiseSync,
  unbindReadwise,
} from '../../client';
import { queryClient, queryKeys } from '../../model/queryCache';
import { readwiseSyncInfoQuery } from '../../model/serviceQueries';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { ResetDialog } from './ResetDialog';
import { AppMark, SyncRow } from './SyncRow';

interface ReadwiseInfo {
  lastSyncResult?: string | null;
  lastSyncTime?: number | null;
  lastSyncErrorMsg?: string | null;
  resetTime?: number | null;
  updateTime?: number | null;
}

const reload = () => queryClient.invalidateQueries({ queryKey: queryKeys.readwiseSyncInfo });

/** Readwise: connected with the user's access token; marks sync there, reset or disconnected. */
export function ReadwiseBlock() {
  const { t } = useTranslation('settings/integrations');
  const info = useQuery(readwiseSyncInfoQuery());
  const data = (info.data ?? null) as ReadwiseInfo | null;
  const connected = Boolean(data);
  const [dialog, setDialog] = useState<'connect' | 'reset' | 'disconnect'>();
  const [token, setToken] = useState('');
  const close = () => setDialog(undefined);

  const connect = async () => {
    try {
      const reply = await bindReadwise(token.trim());
      // A refused token has been reported by the request client; the dialog stays.
      if (codeOf(reply) === -3071) return false;
      toast.success(t('ljcg连接成功'));
      setToken('');
      void reload();
      return true;
    } catch {
      toast.error(t('ljsbqshzs连接失败请稍后再试'));
      return false;
    }
  };

  const outcome = async (send: () => Promise<unknown>, done: string, failed: string) => {
    const ok = await send().then(isSuccess as (reply: unknown) => boolean, () => false);
    if (ok) {
      toast.success(t(done));
      void reload();
    } else toast.error(t(failed));
    return true;
  };

  return (
    <section className="integration-block" aria-label={t('ljReadwise连接Readwise')}>
      <header className="integration-block__header">
        <h3>{t('ljReadwise连接Readwise')}</h3>
        {connected ? (
          <Button onClick={() => setDialog('disconnect')}>{t('dklj断开连接')}</Button>
        ) : (
          <Button type="primary" onClick={() => setDialog('connect')}>
            {t('lj连接')}
          </Button>
        )}
      </header>
      <SyncRow
        logo={<AppMark letter="R" dark />}
        title={t('tbsybzdReadwise同步所有标注到Readwise')}
        state={{
          connected,
          enabled: connected,
          result: data?.lastSyncResult,
          lastSyncTime: data?.lastSyncTime,
          updateTime: data?.updateTime,
          errorMessage: data?.lastSyncErrorMsg,
        }}
        actions={
          connected && <Button onClick={() => setDialog('reset')}>{t('czth重置同步')}</Button>
        }
      />
      <ConfirmDialog
        open={dialog === 'connect'}
        title={t('xzsjk选择数据库')}
        confirmText={t('qr确认')}
        confirmDisabled={!token.trim()}
        onConfirm={connect}
        onCancel={close}
      >
        <Input
          autoFocus
          value={token}
          placeholder={t('srReadwiseAPItoken输入ReadwiseAPItoken')}
          aria-label={t('srReadwiseAPItoken输入ReadwiseAPItoken')}
          onChange={(event) => setToken(event.target.value)}
        />
        <a
          className="integration-block__link"
          href={environment.readwiseTokenPage}
          target="_blank"
          rel="noreferrer"
        >
          {t('hqReadwiseAPItoken获取ReadwiseAPItoken')}
        </a>
      </ConfirmDialog>
      <ResetDialog
        open={dialog === 'reset'}
        text={t('czbfgnyReadwise重置会覆盖Readwise')}
        resetTime={data?.resetTime}
        onConfirm={() => outcome(resetReadwiseSync, 'czcg重置成功', 'czsbqshzs重置失败请稍后再试')}
        onCancel={close}
      />
      <ConfirmDialog
        open={dialog === 'disconnect'}
        title={t('dk断开', { name: 'Readwise' })}
        danger
        onConfirm={() => outcome(unbindReadwise, 'dkcg断开成功', 'dksbqshzs断开失败请稍后再试')}
        onCancel={close}
      >
        {t('dkhtbjtz断开后同步将停止')}
      </ConfirmDialog>
    </section>
  );
}
