import { useQuery, useQueryClient } from '@tanstack/react-query';
import { QRCode, Select, Switch } from 'antd';
import { useState } from 'react';
import { changeWechatFolder, changeWechatNotice, environment } from '../../client';
import { useLibraryFolders } from '../../model/libraryData';
import { wechatFolderQuery, wechatNoticeQuery } from '../../model/libraryQueries';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { openOutside } from '../../workspace/cardList/cardActions';
import { SectionCard } from '../blocks/SectionCard';

const STEPS = [
  ['sm扫码', 'smyswxewm扫描右侧微信二维码'],
  ['tj添加', 'VantusczsVantu收藏助手'],
  ['gl关联', 'VantuzhVantu账号'],
  ['zf转发', 'xxgzs消息给助手'],
] as const;

/** Where the assistant's QR code and instructions live: the help site's page about it. */
const assistantPage = () => `${environment.helpURL}/wechat-assistant`;

/** Whether saving through WeChat is announced there, and the folder its items go into. */
function WechatSettings() {
  const { t } = useTranslation('settings/extensions');
  const queries = useQueryClient();
  const notice = useQuery(wechatNoticeQuery());
  const folder = useQuery(wechatFolderQuery());
  const { folderList } = useLibraryFolders();
  const [busy, setBusy] = useState(false);

  const run = async (change: () => Promise<unknown>, key: readonly unknown[]) => {
    setBusy(true);
    try {
      await change();
    } finally {
      await queries.invalidateQueries({ queryKey: key });
      setBusy(false);
    }
  };

  const chosen = typeof folder.data?.groupId === 'string' ? folder.data.groupId : '';
  return (
    <>
      <div className="setting-row">
        <span className="setting-row__value">{t('wxtz微信通知')}</span>
        <Switch
          aria-label={t('wxtz微信通知')}
          checked={notice.data?.open === true}
          loading={notice.isPending || busy}
          onChange={(open) =>
            void run(() => changeWechatNotice({ open }), wechatNoticeQuery().queryKey)
          }
        />
      </div>
      <div className="setting-row">
        <span className="setting-row__value">{t('wxbcwjj微信保存文件夹')}</span>
        <Select
          className="bookmarklet__field"
          aria-label={t('wxbcwjj微信保存文件夹')}
          value={chosen}
          loading={folder.isPending}
          disabled={busy}
          options={[
            { value: '', label: t('wfl未分类') },
            ...folderList.map((item) => ({ value: item.groupId, label: item.groupName })),
          ]}
          onChange={(groupId: string) =>
            void run(() => changeWechatFolder({ groupId }), wechatFolderQuery().queryKey)
          }
        />
      </div>
    </>
  );
}

/** "WeChat Collect Assistant": how to forward articles to the assistant, and its settings. */
export function WechatSection() {
  const { t } = useTranslation('settings/extensions');
  return (
    // An element of region "cn": the assistant serves WeChat users.
    <div data-region="cn">
      <SectionCard
        title={t('wxsczs微信收藏助手')}
        subtitle={
          <>
            {t('jwzzfgVantuwxzs将文章转发给Vantu微信助手')}{' '}
            <a
              href={assistantPage()}
              onClick={(event) => {
                event.preventDefault();
                openOutside(assistantPage());
              }}
            >
              {t('ljgd了解更多')}
            </a>
          </>
        }
      >
        <div className="wechat-assistant">
          <ol className="wechat-steps">
            {STEPS.map(([title, note], index) => (
              <li key={title} className="wechat-step">
                {index > 0 && (
                  <Icon name="icon_chevron_right" size={16} className="wechat-step__arrow" />
                )}
                <span className="wechat-step__text">
                  <span className="wechat-step__title">{t(title)}</span>
                  <span className="wechat-step__note">{t(note)}</span>
                </span>
              </li>
            ))}
          </ol>
          <figure className="wechat-qr">
            <QRCode
              value={assistantPage()}
              size={96}
              bordered={false}
              color="#000"
              bgColor="#fff"
            />
            <figcaption>{t('VantusczsVantu收藏助手')}</figcaption>
          </figure>
        </div>
        <WechatSettings />
      </SectionCard>
    </div>
  );
}
