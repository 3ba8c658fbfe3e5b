import { useQuery } from '@tanstack/react-query';
import { Button, Input, Select } from 'antd';
import { useState } from 'react';
import {
  codeOf,
  ExportBookmarkWithEmail,
  getDailyExportCount,
  isSuccess,
  unwrapData,
} from '../../client';
import { userInfoQuery } from '../../model/serviceQueries';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { navigateTo } from '../../shell/navigation';
import { SectionCard } from '../blocks/SectionCard';
import { SettingDialog } from '../blocks/SettingDialog';
import { openSettingDialog, SettingDialogStore } from '../blocks/settingDialogStore';

const NS = 'settings/import-export';
/** Library exports by e-mail per day. */
const DAILY_EXPORTS = 3;
const EMAIL = /^\S+@\S+\.\S+/;

type ExportFormat = 'bookmarks' | 'content';

const closeBatchExport = () => SettingDialogStore.getState().setInActive('BatchExport');

/** "Batch Export" by e-mail: confirm the address, or connect one first. */
function BatchExportDialog() {
  const { t } = useTranslation(NS);
  const address = useQuery(userInfoQuery()).data?.email ?? '';
  if (!address) {
    return (
      <SettingDialog
        dialogKey="BatchExport"
        title={t('plsc批量导出')}
        confirmText={t('bd绑定')}
        onConfirm={() => {
          closeBatchExport();
          navigateTo('/settings/account?bindEmail=true');
        }}
      >
        <p>{t('wsbdyxsfxzbd尚未绑定邮箱是否现在绑定')}</p>
      </SettingDialog>
    );
  }
  // Keyed by the address: the field starts from it once the account is known.
  return <MailedExportDialog key={address} address={address} />;
}

/** The address the export goes to, prefilled with the account's own. */
function MailedExportDialog({ address }: { address: string }) {
  const { t } = useTranslation(NS);
  const [email, setEmail] = useState(address);
  const send = async () => {
    closeBatchExport();
    const reply = await ExportBookmarkWithEmail(email).catch(() => undefined);
    if (reply && isSuccess(reply)) toast.success(t('ysddcqq已收到导出请求'), { duration: 1 });
    else if (codeOf(reply) === -9003) openSettingDialog('BatchExportLimit');
  };
  return (
    <SettingDialog
      dialogKey="BatchExport"
      title={t('plsc批量导出')}
      confirmText={t('dc导出')}
      confirmDisabled={!EMAIL.test(email)}
      onConfirm={() => void send()}
      onClose={() => setEmail(address)}
    >
      <Input
        aria-label={t('yx邮箱')}
        value={email}
        onChange={(event) => setEmail(event.target.value.replace(/\s/g, ''))}
      />
      <p className="export-dialog__text">{t('qqrjsdcwjdyxdz请确认接收导出文件的邮箱地址')}</p>
    </SettingDialog>
  );
}

/** "You can only export up to 3 times per day". */
function BatchExportLimitDialog() {
  const { t } = useTranslation(NS);
  return (
    <SettingDialog
      dialogKey="BatchExportLimit"
      title={t('plsc批量导出')}
      footer={
        <Button
          type="primary"
          block
          onClick={() => SettingDialogStore.getState().setInActive('BatchExportLimit')}
        >
          {t('wzdl我知道了')}
        </Button>
      }
    >
      <p>{t('mtzddc3cqmtzs每天最多导出3次请明天再试')}</p>
    </SettingDialog>
  );
}

/** "Batch Export": the library as a bookmark file by e-mail, or a pointer to the card list. */
export function ExportSection() {
  const { t } = useTranslation(NS);
  const [format, setFormat] = useState<ExportFormat>('bookmarks');
  const [checking, setChecking] = useState(false);

  const startExport = async () => {
    setChecking(true);
    try {
      const used = await unwrapData(getDailyExportCount());
      openSettingDialog(used >= DAILY_EXPORTS ? 'BatchExportLimit' : 'BatchExport');
    } catch (error) {
      console.error('daily export count failed', error);
    } finally {
      setChecking(false);
    }
  };

  const lines =
    format === 'bookmarks'
      ? [
          'ytyHTMLgsdcsykpdyslj以通用HTML格式导出所有卡片的原始链接',
          'zcChromeFirefoxPocketSafarideng支持Chrome等',
          'mtzddc3cwljdkpbhbdc每天最多导出3次无链接的卡片不会被导出',
        ]
      : [
          'jdljdkpdcwsqHTMLwj将带链接的卡片导出为书签HTML文件',
          'kcllqhfwdr可从浏览器或服务导入',
          'bssqdkpbhbdc不是书签的卡片不会被导出',
        ];

  return (
    <SectionCard title={t('plsc批量导出')}>
      <div className="export-section">
        <div className="export-section__choice">
          <Select
            className="export-section__format"
            aria-label={t('dcgs导出格式')}
            value={format}
            onChange={setFormat}
            options={[
              { value: 'bookmarks', label: t('HTMLsqgsHTML书签格式') },
              { value: 'content', label: t('dcnrxqpzhkz导出内容详情批注或快照') },
            ]}
          />
          {format === 'bookmarks' && (
            <Button type="primary" loading={checking} onClick={() => void startExport()}>
              {t('dc导出')}
            </Button>
          )}
        </div>
        {format === 'content' && <p>{t('qzkplbzxznrsyplsc请在卡片列表中选择内容使用批量导出')}</p>}
        <ul className="export-section__lines">
          {lines.map((key) => (
            <li key={key}>{t(key)}</li>
          ))}
        </ul>
      </div>
      <BatchExportDialog />
      <BatchExportLimitDialog />
    </SectionCard>
  );
}
