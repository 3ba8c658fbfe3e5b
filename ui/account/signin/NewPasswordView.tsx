import { Button, Input } from 'antd';
import { useId } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import type { AuthView } from './authActor';
import { BackButton } from './BackButton';

/** The new password of the reset, typed twice. */
export function NewPasswordView({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  const { context, send, snapshot } = auth;
  const first = useId();
  const second = useId();
  const sending = snapshot.matches({ signin: { newPassword: 'submitting' } });
  return (
    <section className="auth-page__view">
      <BackButton auth={auth} />
      <h1>{t('xmm新密码')}</h1>
      <p className="auth-page__hint">{t('mmzs8gzf密码至少8个字符')}</p>
      <div className="auth-page__field">
        <label htmlFor={first}>{t('xmmzd新密码字段')}</label>
        <Input.Password
          id={first}
          size="large"
          autoFocus
          autoComplete="new-password"
          placeholder={t('qsrxmm请输入新密码')}
          value={context.newPassword}
          onChange={(event) => send({ type: 'input.newPassword', value: event.target.value })}
        />
      </div>
      <div className="auth-page__field">
        <label htmlFor={second}>{t('cfmm重复密码')}</label>
        <Input.Password
          id={second}
          size="large"
          autoComplete="new-password"
          placeholder={t('qzcsrxmm请再次输入新密码')}
          value={context.confirmNewPassword}
          onChange={(event) =>
            send({ type: 'input.confirmNewPassword', value: event.target.value })
          }
          onPressEnter={() => send({ type: 'submit.newPassword' })}
        />
      </div>
      <Button
        type="primary"
        size="large"
        block
        loading={sending}
        disabled={!context.newPassword || !context.confirmNewPassword}
        onClick={() => send({ type: 'submit.newPassword' })}
      >
        {t('qr确认')}
      </Button>
    </section>
  );
}
