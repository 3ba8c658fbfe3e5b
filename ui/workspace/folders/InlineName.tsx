import { Spin } from 'antd';
import { useRef, useState } from 'react';

/**
 * The inline name input of a tree row: focused and prefilled, committed on Enter or when focus
 * leaves. Commits within 100 ms of each other count once, so Enter and the blur that follows
 * send one request. `onCommit` resolves true to end editing.
 */
export function InlineName({
  initial,
  maxLength,
  label,
  filter,
  onCommit,
  onCancel,
}: {
  initial: string;
  maxLength: number;
  label: string;
  /** Refuses a typed value (e.g. a space at the start). */
  filter?: (next: string) => boolean;
  onCommit: (text: string) => Promise<boolean>;
  onCancel: () => void;
}) {
  const [text, setText] = useState(initial);
  const [busy, setBusy] = useState(false);
  const last = useRef(0);
  const commit = async () => {
    const now = Date.now();
    if (busy || now - last.current < 100) return;
    last.current = now;
    setBusy(true);
    const done = await onCommit(text);
    setBusy(false);
    last.current = Date.now();
    if (!done) window.setTimeout(() => document.getElementById(inputId)?.focus(), 0);
  };
  const inputId = `inline-name-${label}`;
  return (
    <span className="inline-name" onClick={(event) => event.stopPropagation()}>
      <input
        id={inputId}
        className="inline-name__input"
        aria-label={label}
        autoFocus
        value={text}
        maxLength={maxLength}
        disabled={busy}
        onFocus={(event) => event.currentTarget.select()}
        onChange={(event) => {
          if (!filter || filter(event.target.value)) setText(event.target.value);
        }}
        onKeyDown={(event) => {
          event.stopPropagation();
          if (event.key === 'Enter') void commit();
          if (event.key === 'Escape') onCancel();
        }}
        onBlur={() => void commit()}
      />
      {busy && <Spin size="small" />}
    </span>
  );
}
