import { useQuery } from '@tanstack/react-query';
import { Button, Input, Select } from 'antd';
import { useEffect, useRef, useState } from 'react';
import {
  BackupLibrary,
  RESTORE_FORM_LIMIT,
  RestoreLibrary,
  UploadFileType,
  clearToken,
  environment,
  getFileUrl,
  isSuccess,
  readServiceSocketPort,
  uploadFile,
} from '../../client';
import { queryClient } from '../../model/queryCache';
import { libraryInfoQuery } from '../../model/serviceQueries';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { LANGUAGE_KEY } from '../../presentation/i18n/language';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { saveBlob } from '../../reader/saveFile';
import { desktopBridge } from '../../shell/desktopBridge';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import {
  backupFileName,
  serviceOriginOf,
  sizeLabel,
  socketOriginOf,
  storedLanguage,
  type LanguageChoice,
} from './libraryRules';
import './library.css';

const LANGUAGES: readonly { value: LanguageChoice; key: string }[] = [
  { value: 'auto', key: 'gsdq跟随地区' },
  { value: 'zh', key: 'zw中文' },
  { value: 'en', key: 'English' },
];

/** The interface language; a new choice reloads the page so every text follows it. */
function LanguageSection() {
  const { t } = useTranslation('settings');
  const stored = localStorage.getItem(LANGUAGE_KEY);
  const current: LanguageChoice = stored === 'zh' || stored === 'en' ? stored : 'auto';
  const choose = (choice: LanguageChoice) => {
    const next = storedLanguage(choice);
    if (next) localStorage.setItem(LANGUAGE_KEY, next);
    else localStorage.removeItem(LANGUAGE_KEY);
    window.location.reload();
  };
  return (
    <SectionCard title={t('yy语言')}>
      <label className="setting-row">
        <span className="setting-row__value">{t('jmyy界面语言')}</span>
        <Select
          className="library-language"
          aria-label={t('jmyy界面语言')}
          value={current}
          options={LANGUAGES.map(({ value, key }) => ({ value, label: t(key) }))}
          onChange={choose}
        />
      </label>
    </SectionCard>
  );
}

/** Sends the backup: in the request when it fits, else through private storage first. */
async function restoreFrom(file: File) {
  if (file.size <= RESTORE_FORM_LIMIT) return RestoreLibrary({ file });
  const stored = await uploadFile({ file, type: UploadFileType.ImportFile, bucketPrivate: true });
  return RestoreLibrary({ url: getFileUrl({ key: stored.key, isResource: true }) });
}

/** Backing up to a file and restoring from one; the service refuses anything but its own backup. */
function BackupSection() {
  const { t } = useTranslation('settings');
  const [backingUp, setBackingUp] = useState(false);
  const [chosen, setChosen] = useState<File | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  const backUp = async () => {
    setBackingUp(true);
    toast.loading(t('zzbf正在备份'), { key: 'library-backup' });
    try {
      const reply = await BackupLibrary();
      // A JSON envelope in place of the archive is the service saying no.
      if (!(reply.data instanceof Blob) || reply.data.type.includes('json'))
        throw new Error('refused');
      saveBlob(reply.data, backupFileName(new Date()));
      toast.success(t('bfybc备份已保存'), { key: 'library-backup' });
    } catch (error) {
      console.error('backup failed', error);
      toast.error(t('bfsbqshzs备份失败请稍后再试'), { key: 'library-backup' });
    } finally {
      setBackingUp(false);
    }
  };

  const restore = async (file: File) => {
    toast.loading(t('zzhf正在恢复'), { key: 'library-restore' });
    const reply = await restoreFrom(file).catch(() => null);
    if (reply && isSuccess(reply)) {
      toast.success(t('hfcg恢复成功'), { key: 'library-restore' });
      // Everything may have changed: every view reads the library again.
      void queryClient.invalidateQueries();
      return true;
    }
    toast.error(t('hfsbwjbsbzlkdyxbf恢复失败文件不是本资料库的有效备份'), {
      key: 'library-restore',
    });
    return true;
  };

  return (
    <SectionCard title={t('bf备份')} subtitle={t('bfbhsykphxhwj备份包含所有卡片划线和文件')}>
      <div className="setting-row">
        <span className="setting-row__value">{t('bfzlk备份资料库')}</span>
        <Button loading={backingUp} onClick={() => void backUp()}>
          {t('bf备份')}
        </Button>
      </div>
      <div className="setting-row">
        <span className="setting-row__value">{t('cbfhf从备份恢复')}</span>
        <Button onClick={() => picker.current?.click()}>{t('xzbfwj选择备份文件')}</Button>
        <input
          ref={picker}
          type="file"
          accept=".zip,application/zip"
          hidden
          aria-label={t('xzbfwj选择备份文件')}
          onChange={(event) => {
            setChosen(event.target.files?.[0] ?? null);
            event.target.value = '';
          }}
        />
      </div>
      <ConfirmDialog
        open={chosen !== null}
        title={t('hfzlk恢复资料库')}
        confirmText={t('hf恢复')}
        danger
        onConfirm={async () => (chosen ? restore(chosen) : true)}
        onCancel={() => setChosen(null)}
      >
        {t('hfhdqzlkdqbnrjbbfzdnrth恢复后当前资料库的全部内容将被备份中的内容替换')}
      </ConfirmDialog>
    </SectionCard>
  );
}

/**
 * In the desktop app: connecting it to another Vantu service by address, and going back to the
 * library on this computer. The host starts the interface again on the chosen one.
 */
function ServiceSection() {
  const { t } = useTranslation('settings');
  const [state, setState] = useState<{ local: boolean; switchable: boolean } | null>(null);
  const [address, setAddress] = useState('');
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let live = true;
    void desktopBridge.library.state().then((value) => live && setState(value));
    return () => {
      live = false;
    };
  }, []);
  if (!state?.switchable) return null;

  const connect = async () => {
    const origin = serviceOriginOf(address);
    if (!origin) {
      toast.error(t('fwdzgscw服务地址格式错误'));
      return;
    }
    setBusy(true);
    const socketPort = await readServiceSocketPort(origin);
    if (socketPort === null) {
      setBusy(false);
      toast.error(t('gdzmyvantufw该地址没有Vantu服务'));
      return;
    }
    // This library's session is no key to the other one, and must not be sent there.
    clearToken();
    // The page is replaced once the host has the address; stay busy until then.
    await desktopBridge.library
      .connect(origin, socketOriginOf(origin, socketPort))
      .catch((error) => {
        console.error('connecting failed', error);
        setBusy(false);
        toast.error(t('gdzmyvantufw该地址没有Vantu服务'));
      });
  };

  const useLocal = () => {
    setBusy(true);
    desktopBridge.library.useLocal().catch((error) => {
      console.error('opening the local library failed', error);
      setBusy(false);
    });
  };

  return (
    <SectionCard title={t('fw服务')}>
      {state.local ? (
        <>
          <p className="library-note">{t('xzxsbjdzlk现在显示本机的资料库')}</p>
          <form
            className="setting-row library-connect"
            onSubmit={(event) => {
              event.preventDefault();
              void connect();
            }}
          >
            <Input
              aria-label={t('fwdz服务地址')}
              placeholder="https://library.example.com"
              value={address}
              onChange={(event) => setAddress(event.target.value)}
            />
            <Button htmlType="submit" loading={busy} disabled={!address.trim()}>
              {t('lj连接')}
            </Button>
          </form>
        </>
      ) : (
        <div className="setting-row">
          <span className="setting-row__value">
            {t('yljd已连接到', { origin: environment.serviceOrigin })}
          </span>
          <Button loading={busy} onClick={useLocal}>
            {t('sybjzlk使用本机资料库')}
          </Button>
        </div>
      )}
    </SectionCard>
  );
}

/** "Library" ("/settings/library"): the language, where the library lives, backup and restore. */
export default function LibraryPage() {
  const { t } = useTranslation('settings');
  const info = useQuery(libraryInfoQuery());
  const owner = info.data?.owner === true;
  return (
    <SettingsPage label={t('zlk资料库')}>
      <LanguageSection />
      <ServiceSection />
      <SectionCard title={t('zlk资料库')}>
        {owner ? (
          <>
            <div className="setting-row">
              <span className="setting-row__label library-label">{t('wz位置')}</span>
              <span className="setting-row__value" title={info.data?.location}>
                {info.data?.location}
              </span>
            </div>
            <div className="setting-row">
              <span className="setting-row__label library-label">{t('dx大小')}</span>
              <span className="setting-row__value">{sizeLabel(info.data?.size ?? 0)}</span>
            </div>
          </>
        ) : (
          info.isSuccess && (
            <p className="library-note">
              {t('zyzlksyzkyckwzbfhhf只有资料库所有者可以查看位置备份和恢复')}
            </p>
          )
        )}
      </SectionCard>
      {owner && <BackupSection />}
    </SettingsPage>
  );
}
