import { Checkbox } from 'antd';
import { environment } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { interceptLink } from '../../shell/interceptLink';
import type { AuthView } from './authActor';

/** The terms and privacy pages of the region's service. */
const termsPage = () => `https://${environment.serviceDomain}/terms`;
const privacyPage = () => `https://${environment.serviceDomain}/privacy`;

function PageLink({ href, children }: { href: string; children: string }) {
  return (
    <a
      href={href}
      target="_blank"
      rel="noreferrer"
      onClick={(event) => {
        event.preventDefault();
        interceptLink(href);
      }}
    >
      {children}
    </a>
  );
}

/** Region cn: the terms checkbox; region gb: the notice that continuing accepts them. */
export function TermsNotice({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  if (auth.context.region === 'gb') {
    return (
      <p className="auth-page__terms">
        {t('djjxjbsnjsw点击继续即表示你接受我们的')}{' '}
        <PageLink href={termsPage()}>{t('tkytj条款与条件')}</PageLink> {t('h和')}{' '}
        <PageLink href={privacyPage()}>{t('yszc隐私政策')}</PageLink>
        {t('jh句号')}
      </p>
    );
  }
  return (
    <p className="auth-page__terms">
      <Checkbox
        checked={auth.context.checkedTos}
        onChange={() => auth.send({ type: 'toggle.tos' })}
      >
        {t('wyydbty我已阅读并同意')}
      </Checkbox>
      <PageLink href={termsPage()}>{t('yhtk用户条款')}</PageLink> {t('h和')}{' '}
      <PageLink href={privacyPage()}>{t('yszc隐私政策')}</PageLink>
    </p>
  );
}
