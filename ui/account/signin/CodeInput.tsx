import { useEffect, useRef, type ClipboardEvent, type KeyboardEvent } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import type { Code } from './authTypes';

interface Props {
  value: Code;
  disabled: boolean;
  onChange: (code: Code) => void;
}

/**
 * Four one-character boxes. Typing moves on, Backspace in an empty box moves back, a pasted or
 * autofilled code of 4 or more characters fills them all, and a code that is emptied after being
 * complete (a failed check) puts the focus back on the first box.
 */
export function CodeInput({ value, disabled, onChange }: Props) {
  const { t } = useTranslation('auth');
  const boxes = useRef<Array<HTMLInputElement | null>>([]);
  const wasComplete = useRef(false);
  const joined = value.join('');

  useEffect(() => {
    if (joined === '' && wasComplete.current) boxes.current[0]?.focus();
    wasComplete.current = joined.length === 4;
  }, [joined]);

  useEffect(() => {
    if (!disabled && joined === '') boxes.current[0]?.focus();
    // Only when the view (re)appears.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const fill = (text: string) => {
    onChange(text.slice(0, 4).split('') as Code);
    boxes.current[3]?.focus();
    boxes.current[3]?.blur();
  };

  const type = (index: number, typed: string) => {
    if (typed.length === 4) return fill(typed);
    const char = typed.slice(-1);
    const next = [...value] as Code;
    next[index] = char;
    onChange(next);
    if (!char) return;
    if (index < 3) boxes.current[index + 1]?.focus();
    else boxes.current[index]?.blur();
  };

  const back = (index: number, event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Backspace' && value[index] === '' && index > 0) {
      event.preventDefault();
      boxes.current[index - 1]?.focus();
    }
  };

  const paste = (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    const text = event.clipboardData.getData('text').trim();
    if (text.length >= 4) fill(text);
  };

  return (
    <div className="auth-code-input">
      {value.map((char, index) => (
        <input
          key={index}
          ref={(box) => {
            boxes.current[index] = box;
          }}
          aria-label={t('yzmdjw验证码第几位', { n: index + 1 })}
          inputMode="numeric"
          autoComplete="off"
          disabled={disabled}
          value={char}
          onChange={(event) => type(index, event.target.value)}
          onKeyDown={(event) => back(index, event)}
          onPaste={paste}
        />
      ))}
    </div>
  );
}
