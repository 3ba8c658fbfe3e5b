import { Button } from 'antd';
import { useEffect } from 'react';
import { useParams } from 'react-router-dom';
import { leavePage, signOut } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { ClientAuthFrame } from './ClientAuthSignIn';

/** The hand-over address in the path (encoded twice, so it survives as one segment). */
export function handOverAddress(segment: string | undefined): string {
  try {
    return decodeURIComponent(decodeURIComponent(segment ?? ''));
  } catch {
    return '';
  }
}

/**
 * After an authorisation for a native client: opens its hand-over link (for example
 * "vantu://login?token=…"), with a way to try again or to use another account.
 */
export default function AuthSuccessPage() {
  const { t } = useTranslation('auth-success');
  const address = handOverAddress(useParams().url);
  const open = () => {
    if (address) leavePage(address);
  };
  useEffect(open, [address]);

  return (
    <ClientAuthFrame>
      <h1>{t('sqcgzztz授权成功正在跳转')}</h1>
      <p>{t('qyxllqtc请允许浏览器弹窗')}</p>
      <p>
        {t('mfy没反应')}{' '}
        <Button type="link" onClick={open}>
          {t('djcs点击重试')}
        </Button>
      </p>
      <Button type="link" onClick={() => signOut().catch(() => {})}>
        {t('syqtzhdl使用其他账号登录')}
      </Button>
    </ClientAuthFrame>
  );
}
