import { Button, Input, type InputRef } from 'antd';
import { useEffect, useId, useRef } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { maskAccount } from './accountRules';
import type { AuthView } from './authActor';
import { BackButton } from './BackButton';

/** Password sign-in for the account typed on the entry. */
export function PasswordView({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  const { context, send, snapshot } = auth;
  const id = useId();
  const field = useRef<InputRef>(null);
  const checking = snapshot.matches({ signin: { inputPassword: 'validating' } });

  // Focused whenever it is empty: on arrival and after a refused password.
  useEffect(() => {
    if (context.password === '' && !checking) field.current?.focus();
  }, [context.password, checking]);

  return (
    <section className="auth-page__view">
      <BackButton auth={auth} />
      <h1>{t('srmm输入密码')}</h1>
      <p className="auth-page__hint">
        {t('nzzdl你正在登录')} <strong>{maskAccount(context.email)}</strong>
      </p>
      <div className="auth-page__field">
        <label htmlFor={id}>{t('mm密码')}</label>
        <Input.Password
          id={id}
          ref={field}
          size="large"
          autoComplete="current-password"
          placeholder={t('qsrmm请输入密码')}
          value={context.password}
          onChange={(event) => send({ type: 'input.password', value: event.target.value })}
          onPressEnter={() => send({ type: 'submit.password' })}
        />
      </div>
      <div className="auth-page__row">
        <Button
          type="link"
          className="auth-page__link"
          onClick={() => send({ type: 'forgot.password' })}
        >
          {t('wjmm忘记密码')}
        </Button>
        <Button
          type="link"
          className="auth-page__link"
          onClick={() => send({ type: 'auth.email' })}
        >
          {t('syyzmdl使用验证码登录')}
        </Button>
      </div>
      <Button
        type="primary"
        size="large"
        block
        loading={checking}
        disabled={!auth.can({ type: 'submit.password' })}
        onClick={() => send({ type: 'submit.password' })}
      >
        {t('dl登录')}
      </Button>
    </section>
  );
}
