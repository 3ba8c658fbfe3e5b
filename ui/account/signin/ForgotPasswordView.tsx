import { Button } from 'antd';
import { useEffect, useState } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { AccountField } from './AccountField';
import type { AuthView } from './authActor';
import { BackButton } from './BackButton';

const STEP_MS = 100;
// A request in flight for more than 200 ms shows the spinner: from the third step on.
const SPINNER_STEP = 3;

/** Steps of 100 ms counted while `running`; back to 0 when it stops. */
function useSteps(running: boolean): number {
  const [steps, setSteps] = useState(0);
  useEffect(() => {
    if (!running) return;
    const timer = setInterval(() => setSteps((n) => n + 1), STEP_MS);
    return () => {
      clearInterval(timer);
      setSteps(0);
    };
  }, [running]);
  return steps;
}

/** Asks for a password-reset code for the typed account. */
export function ForgotPasswordView({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  const waiting = useSteps(auth.context.isValidatingForgotPasswordEmail) >= SPINNER_STEP;
  return (
    <section className="auth-page__view">
      <BackButton auth={auth} />
      <h1>{t('czmm重置密码')}</h1>
      <p className="auth-page__hint">{t('sryxyczmm输入邮箱以重置密码')}</p>
      <AccountField auth={auth} />
      <Button
        type="primary"
        size="large"
        block
        loading={waiting}
        disabled={waiting || !auth.can({ type: 'submit.email' })}
        onClick={() => auth.send({ type: 'submit.email' })}
      >
        {t('xyb下一步')}
      </Button>
    </section>
  );
}
