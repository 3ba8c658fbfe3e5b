import { useEffect, useRef } from 'react';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { ReaderUI } from './readerState';

const MEMO_LIMIT = 3000;

/** The memo as plain text: read-only until "Edit", then a text area filling the window. */
export function MemoEditor({ text }: { text: string }) {
  const { t } = useTranslation('card');
  const editing = ReaderUI((state) => state.noteEditEnabled);
  const draft = ReaderUI((state) => state.noteContent);
  const area = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    const field = area.current;
    if (!editing || !field) return;
    field.focus();
    field.setSelectionRange(field.value.length, field.value.length);
  }, [editing]);

  if (!editing) return <div className="reader-memo">{text}</div>;
  return (
    <textarea
      ref={area}
      className="reader-memo reader-memo--editing"
      value={draft}
      maxLength={MEMO_LIMIT}
      placeholder={t('bjsj编辑速记')}
      style={{ height: 'calc(100vh - 125px)' }}
      onChange={(event) =>
        ReaderUI.setState({ noteContent: event.target.value, noteExitTouched: false })
      }
    />
  );
}
