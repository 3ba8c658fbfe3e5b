import { useQuery } from '@tanstack/react-query';
import { Button, Modal } from 'antd';
import { useEffect, useState } from 'react';
import { cancelNotionSync, environment, isSuccess, notionAuthURL } from '../../client';
import { queryClient, queryKeys } from '../../model/queryCache';
import { notionSyncInfoQuery } from '../../model/serviceQueries';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { appEvents } from '../../shell/appEvents';
import { desktopBridge } from '../../shell/desktopBridge';
import type { NotionInfo } from './notionInfo';
import { NotionOptionsDialog } from './NotionOptionsDialog';
import { ResetDialog } from './ResetDialog';
import { AppMark, SyncRow } from './SyncRow';

type Kind = 'collections' | 'annotations';

const reload = () =>
  Promise.all([
    queryClient.invalidateQueries({ queryKey: queryKeys.notionSyncInfo }),
    queryClient.invalidateQueries({ queryKey: queryKeys.notionSyncDatabase }),
  ]);

/** Opens Notion's authorisation; its pop-up reports back when the workspace is connected. */
async function authorize() {
  const url = await notionAuthURL().catch(() => undefined);
  if (!url) return;
  if (environment.target === 'desktop') desktopBridge.openIntegrationBinding(url);
  else window.open(url, '_blank', 'width=480,height=640');
}

/**
 * Notion: connected through its authorisation pop-up; cards and marks each sync to a database
 * the user prepared, chosen in the options, reset once in 30 days, or disconnected.
 */
export function NotionBlock() {
  const { t } = useTranslation('settings/integrations');
  const info = useQuery(notionSyncInfoQuery());
  const data = (info.data ?? null) as NotionInfo | null;
  const connected = Boolean(data);
  const [guide, setGuide] = useState(false);
  const [options, setOptions] = useState<{ kind: Kind; resetting: boolean }>();
  const [resetKind, setResetKind] = useState<Kind>();
  const [disconnecting, setDisconnecting] = useState(false);

  useEffect(() => {
    const bound = () => {
      setGuide(false);
      void reload();
    };
    appEvents.on('BindIntegration', bound);
    return () => appEvents.off('BindIntegration', bound);
  }, []);

  const row = (kind: Kind, title: string) => {
    const enabled = Boolean(data?.[`${kind}Enable`]);
    return (
      <SyncRow
        key={kind}
        logo={<AppMark letter="N" />}
        title={t(title)}
        state={{
          connected,
          enabled,
          result: data?.[`${kind}LastSyncResult`],
          lastSyncTime: data?.[`${kind}LastSyncTime`],
          updateTime: data?.updateTime,
          errorMessage: data?.[`${kind}LastSyncErrorMsg`],
        }}
        actions={
          connected &&
          (enabled ? (
            <>
              {kind === 'collections' && (
                <Button onClick={() => setOptions({ kind, resetting: false })}>
                  {t('xx选项')}
                </Button>
              )}
              <Button onClick={() => setResetKind(kind)}>{t('czth重置同步')}</Button>
            </>
          ) : (
            <Button type="primary" onClick={() => setOptions({ kind, resetting: false })}>
              {t('tb同步')}
            </Button>
          ))
        }
      />
    );
  };

  const disconnect = async () => {
    const ok = await cancelNotionSync().then(isSuccess, () => false);
    if (ok) {
      toast.success(t('dkcg断开成功'));
      void reload();
    } else toast.error(t('dksbqshzs断开失败请稍后再试'));
    return true;
  };

  return (
    <section className="integration-block" aria-label={t('ljNotion连接Notion')}>
      <header className="integration-block__header">
        <h3>{t('ljNotion连接Notion')}</h3>
        {connected ? (
          <Button onClick={() => setDisconnecting(true)}>{t('dklj断开连接')}</Button>
        ) : (
          <Button type="primary" onClick={() => setGuide(true)}>
            {t('lj连接')}
          </Button>
        )}
      </header>
      {row('collections', 'tbscdNotion同步收藏到Notion')}
      {row('annotations', 'tbsybzdNotion同步所有标注到Notion')}
      <Modal
        open={guide}
        centered
        footer={null}
        width={480}
        title={t('ljNotion连接Notion')}
        onCancel={() => setGuide(false)}
      >
        <div className="notion-guide">
          <h4>{t('dyb第一步')}</h4>
          <p>{t('cjxymhlgzsjk创建新页面和两个子数据库')}</p>
          <h4>{t('deb第二步')}</h4>
          <p>{t('djxfanxznjdym点击下方按钮选择你建的页面')}</p>
          <Button type="primary" block onClick={() => void authorize()}>
            {t('wzbhlqsq我准备好了去授权')}
          </Button>
        </div>
      </Modal>
      {data && (
        <NotionOptionsDialog
          kind={options?.kind}
          resetting={options?.resetting ?? false}
          info={data}
          onDone={() => {
            setOptions(undefined);
            void reload();
          }}
          onCancel={() => setOptions(undefined)}
        />
      )}
      <ResetDialog
        open={resetKind !== undefined}
        text={t('nxycxxzkdsjk您需要重新选择空数据库')}
        resetTime={resetKind ? data?.[`${resetKind}ResetTime`] : undefined}
        onConfirm={async () => {
          const kind = resetKind!;
          await queryClient.invalidateQueries({ queryKey: queryKeys.notionSyncDatabase });
          setResetKind(undefined);
          setOptions({ kind, resetting: true });
          return true;
        }}
        onCancel={() => setResetKind(undefined)}
      />
      <ConfirmDialog
        open={disconnecting}
        title={t('dk断开', { name: 'Notion' })}
        danger
        onConfirm={disconnect}
        onCancel={() => setDisconnecting(false)}
      >
        {t('dkhtbjtz断开后同步将停止')}
      </ConfirmDialog>
    </section>
  );
}
