import { useQuery } from '@tanstack/react-query';
import { Button, Input, Switch } from 'antd';
import { useState } from 'react';
import { apiBaseURL, CreateAPIKey, DeleteAPIKey, environment, isSuccess } from '../../client';
import { queryClient, queryKeys } from '../../model/queryCache';
import { apiKeyQuery } from '../../model/serviceQueries';
import { toClipboard } from '../../presentation/clipboard';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { SectionCard } from '../blocks/SectionCard';

/** The personal API link: saving pages and memos from outside with the key in its address. */
export const apiLink = (key: string) => `${apiBaseURL()}/save/${key}`;

/**
 * "API Extension": switching it on makes a key, off (after asking) deletes it; the link is
 * copied or made anew.
 */
export function ApiKeySection() {
  const { t } = useTranslation('settings/extensions');
  const key = useQuery(apiKeyQuery());
  const [working, setWorking] = useState(false);
  const [askOff, setAskOff] = useState(false);
  const [copied, setCopied] = useState(false);
  const current = typeof key.data === 'string' && key.data ? key.data : undefined;

  const create = async () => {
    setWorking(true);
    try {
      const reply = await CreateAPIKey();
      if (isSuccess(reply)) queryClient.setQueryData(queryKeys.apiKey, reply.data?.data ?? null);
      setCopied(false);
    } finally {
      setWorking(false);
    }
  };

  const remove = async () => {
    setWorking(true);
    try {
      if (!isSuccess(await DeleteAPIKey())) return false;
      queryClient.setQueryData(queryKeys.apiKey, null);
      return true;
    } finally {
      setWorking(false);
    }
  };

  const copy = async () => {
    if (current && (await toClipboard(apiLink(current)))) setCopied(true);
  };

  return (
    <SectionCard
      title={t('APIkzAPI扩展')}
      subtitle={t('qyAPIbcwyhtjsj启用API保存网页或添加速记')}
      extra={
        <Switch
          aria-label={t('qyAPI启用API')}
          checked={Boolean(current)}
          loading={key.isLoading || working}
          onChange={(on) => (on ? void create() : setAskOff(true))}
        />
      }
    >
      {current && (
        <div className="extensions-api">
          <Input readOnly value={apiLink(current)} aria-label={t('APIljAPI链接')} />
          <Button onClick={() => void copy()}>{t(copied ? 'yfz已复制' : 'fz复制')}</Button>
          <Button loading={working} onClick={() => void create()}>
            {t('cxsc重新生成')}
          </Button>
        </div>
      )}
      <a className="extensions-help" href={environment.helpURL} target="_blank" rel="noreferrer">
        {t('APIsmAPI说明')}
      </a>
      <ConfirmDialog
        open={askOff}
        title={t('tzsyljm停止使用链接吗')}
        onConfirm={remove}
        onCancel={() => setAskOff(false)}
      >
        {t('xcdkshscxlj下次打开时会生成新链接')}
      </ConfirmDialog>
    </SectionCard>
  );
}
