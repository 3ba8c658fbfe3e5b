import { QRCode } from 'antd';
import { useState } from 'react';
import { environment } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { UserGuideDialog } from '../../onboarding/UserGuideDialog';
import { openOutside } from '../../workspace/cardList/cardActions';
import { SectionCard, SettingsPage } from '../blocks/SectionCard';
import { aboutRows } from './aboutLinks';
import './about.css';

/** "About Vantu" ("/settings/about"): the version, help, feedback, changelog and contacts. */
export default function AboutPage() {
  const { t } = useTranslation(['settings/about', 'settings']);
  const [guide, setGuide] = useState(false);
  const wechat = environment.socialPages.wechat;
  return (
    <SettingsPage label={t('gyVantu关于Vantu')}>
      <SectionCard title={t('gy关于')}>
        <div className="setting-row">
          <span className="setting-row__label about-label">{t('bb版本')}</span>
          <span className="setting-row__value">{environment.version}</span>
        </div>
        <div className="setting-row">
          <span className="setting-row__label about-label">{t('syzn使用指南')}</span>
          <button type="button" className="about-link" onClick={() => setGuide(true)}>
            {t('syzn使用指南')}
          </button>
        </div>
        {aboutRows().map((row) => (
          <div key={row.label} className="setting-row">
            <span className="setting-row__label about-label">{t(row.label)}</span>
            <a
              className="about-link"
              href={row.url}
              onClick={(event) => {
                event.preventDefault();
                openOutside(row.url);
              }}
            >
              {row.shown}
            </a>
          </div>
        ))}
        {/* An element of region "cn"; global builds publish no official account. */}
        {wechat && (
          <figure className="about-qr" data-region="cn">
            <QRCode value={wechat} size={120} bordered={false} color="#000" bgColor="#fff" />
            <figcaption>{t('smgzwxgzh扫码关注微信公众号')}</figcaption>
          </figure>
        )}
      </SectionCard>
      <UserGuideDialog open={guide} onClose={() => setGuide(false)} />
    </SettingsPage>
  );
}
