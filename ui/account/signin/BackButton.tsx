import { Button } from 'antd';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import type { AuthView } from './authActor';

/** "Go Back", usable only when the machine would take `back`. */
export function BackButton({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  return (
    <Button
      type="text"
      className="auth-page__back"
      disabled={!auth.can({ type: 'back' })}
      onClick={() => auth.send({ type: 'back' })}
    >
      ← {t('fh返回')}
    </Button>
  );
}
