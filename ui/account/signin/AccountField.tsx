import { Input } from 'antd';
import { useId } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import type { AuthView } from './authActor';

/** The account field of the entry and reset views: focused, Enter submits. */
export function AccountField({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  const id = useId();
  return (
    <div className="auth-page__field">
      <label htmlFor={id}>{t('yx邮箱')}</label>
      <Input
        id={id}
        size="large"
        autoFocus
        autoComplete="username"
        placeholder={t('qsryx请输入邮箱')}
        value={auth.context.email}
        onChange={(event) => auth.send({ type: 'change.email', value: event.target.value })}
        onPressEnter={() => auth.send({ type: 'submit.email' })}
      />
    </div>
  );
}
