import { Button } from 'antd';
import { useEffect, useState } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { CODE_WAIT_SECONDS, codeCaption, nextCount } from './classicFormRules';

/** The words of a code button in each of its states, for forms that word it their own way. */
export type CodeCaption = (state: { sent: boolean; counting: boolean; seconds: number }) => string;

/**
 * "Send Code", then "Send again" with a 60-second countdown. `onSend` gives false when the
 * request could not start (an invalid account), which leaves the button as it was.
 */
export function CodeButton({
  disabled,
  onSend,
  caption: wording,
  size = 'large',
}: {
  disabled: boolean;
  onSend: () => boolean;
  caption?: CodeCaption;
  size?: 'large' | 'middle';
}) {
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
      size={size}
      disabled={disabled || counting}
      onClick={() => {
        if (!onSend()) return;
        setSent(true);
        setCounting(true);
      }}
    >
      {wording ? (
        wording({ sent, counting, seconds })
      ) : (
        <>
          {t(caption.key)}
          {caption.count !== undefined && ` (${caption.count}s)`}
        </>
      )}
    </Button>
  );
}
