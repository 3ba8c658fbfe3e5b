import { Checkbox } from 'antd';
import { environment } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { interceptLink } from '../../shell/interceptLink';
import { toast } from '../../presentation/toast/toast';

const termsPage = () => `https://${environment.serviceDomain}/terms`;

/** The terms checkbox under the classic forms; every submit asks `termsAccepted` first. */
export function ClientTermsLine({
  checked,
  onChange,
}: {
  checked: boolean;
  onChange: (checked: boolean) => void;
}) {
  const { t } = useTranslation('signin');
  return (
    <p className="client-auth__terms">
      <Checkbox checked={checked} onChange={(event) => onChange(event.target.checked)}>
        {t('wyydbty我已阅读并同意')}
      </Checkbox>{' '}
      <a
        href={termsPage()}
        target="_blank"
        rel="noreferrer"
        onClick={(event) => {
          event.preventDefault();
          interceptLink(termsPage());
        }}
      >
        {t('tkytj条款与条件')}
      </a>
    </p>
  );
}

/** Warns and refuses while the terms are not ticked. */
export function termsAccepted(checked: boolean, t: (key: string) => string): boolean {
  if (!checked) toast.warning(t('qydbtyyhtk请阅读并同意用户条款'));
  return checked;
}
