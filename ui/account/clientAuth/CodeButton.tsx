import { Button } from 'antd';
import { useEffect, useState } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { CODE_WAIT_SECONDS, codeCaption, nextCount } from './classicFormRules';

/**
 * "Send Code", then "Send again" with a 60-second countdown. `onSend` gives false when the
 * request could not start (an invalid account), which leaves the button as it was.
 */
export function CodeButton({ disabled, onSend }: { disabled: boolean; onSend: () => boolean }) {
  const { t } = useTranslation('signup');
  const [sent, setSent] = useState(false);
  const [seconds, setSeconds] = useState(CODE_WAIT_SECONDS);
  const [counting, setCounting] = useState(false);

  useEffect(() => {
    if (!counting) return;
    const timer = setInterval(() => {
      setSeconds((current) => {
        const next = nextCount(current);
        if (next === CODE_WAIT_SECONDS) setCounting(false);
        return next;
      });
    }, 1000);
    return () => clearInterval(timer);
  }, [counting]);

  const caption = codeCaption(sent, counting, seconds);
  return (
    <Button
      size="large"
      disabled={disabled || counting}
      onClick={() => {
        if (!onSend()) return;
        setSent(true);
        setCounting(true);
      }}
    >
      {t(caption.key)}
      {caption.count !== undefined && ` (${caption.count}s)`}
    </Button>
  );
}
