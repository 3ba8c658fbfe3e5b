import { Button } from 'antd';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { maskAccount } from './accountRules';
import type { AuthView } from './authActor';
import type { Code } from './authTypes';
import { BackButton } from './BackButton';
import { CodeInput } from './CodeInput';

/** The code views of sign-in and of the password reset. */
export function CodeView({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  const { snapshot, context, send } = auth;
  const signInCode = snapshot.matches({ signin: 'inputEmailCode' });
  const checking =
    snapshot.matches({ signin: { inputEmailCode: 'validating' } }) ||
    snapshot.matches({ signin: { inputForgotPasswordCode: 'validating' } });
  const count = signInCode ? context.loginCountDown : context.forgotPasswordCountDown;

  const change = (code: Code) => {
    send({ type: 'update.code', code });
    // A complete code goes at once, without a button.
    if (auth.actor.getSnapshot().can({ type: 'submit.code' })) send({ type: 'submit.code' });
  };

  return (
    <section className="auth-page__view">
      <BackButton auth={auth} />
      <h1>{t('sryzm输入验证码')}</h1>
      <p className="auth-page__hint">
        {signInCode && checking ? (
          t('zzyznyzm正在验证你的验证码')
        ) : (
          <>
            {t('yzmyfsz验证码已发送至')} <strong>{maskAccount(context.email)}</strong>
          </>
        )}
      </p>
      <CodeInput value={context.code} disabled={checking} onChange={change} />
      <div className="auth-page__row">
        <Button
          type="link"
          className="auth-page__link"
          disabled={!auth.can({ type: 'resend.code' })}
          onClick={() => send({ type: 'resend.code' })}
        >
          {count > 0 ? t('mhzxfs秒后重新发送', { seconds: count }) : t('zxfs重新发送')}
        </Button>
        {signInCode && context.signPageType === 'sign_in' && (
          <Button
            type="link"
            className="auth-page__link"
            disabled={!auth.can({ type: 'auth.password' })}
            onClick={() => send({ type: 'auth.password' })}
          >
            {t('symmdl使用密码登录')}
          </Button>
        )}
      </div>
    </section>
  );
}
