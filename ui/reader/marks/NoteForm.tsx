import { Input } from 'antd';
import type { TextAreaRef } from 'antd/es/input/TextArea';
import { useEffect, useRef, useState } from 'react';
import { keepUnsavedNote, takeUnsavedNote } from '../../model/persisted';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { openOutside } from '../../workspace/cardList/cardActions';
import { ReaderIcon } from '../ReaderIcon';

const FOCUS_AFTER_MS = 260;
const ADDRESS = /(https?:\/\/[^\s<>"]+)/g;

export interface NotePlace {
  top: number;
  left: number;
}

interface Props {
  markId: string;
  text: string;
  editing: boolean;
  place: NotePlace;
  onEdit: () => void;
  /** Leaving the text area: the text as it stands. */
  onSave: (text: string) => void;
  onDelete: () => void;
  /** Floats the mark's card in the form's place, given its box; the typed note goes with it. */
  onPin: (form: DOMRect) => void;
}

/** A note's text with its web addresses as links. */
function NoteText({ text }: { text: string }) {
  return (
    <>
      {text.split(ADDRESS).map((part, index) =>
        index % 2 === 1 ? (
          <a
            key={index}
            href={part}
            onClick={(event) => {
              event.preventDefault();
              event.stopPropagation();
              openOutside(part);
            }}
          >
            {part}
          </a>
        ) : (
          part
        ),
      )}
    </>
  );
}

/** The note of one mark: shown, or edited in place. */
export function NoteForm(props: Props) {
  const { t } = useTranslation(['card', 'highlights/all']);
  // A note left unsaved when the editor had to close comes back once.
  const [text, setText] = useState(
    () => (props.editing && takeUnsavedNote(props.markId)) || props.text,
  );
  const area = useRef<TextAreaRef>(null);
  const deleting = useRef(false);
  const form = useRef<HTMLDivElement>(null);
  const left = useRef(false);
  const latest = useRef({ text, editing: props.editing });
  latest.current = { text, editing: props.editing };

  // Closed while editing without the text area being left (the reader went): keep the words.
  useEffect(
    () => () => {
      const { text: unsaved, editing } = latest.current;
      if (editing && !left.current && unsaved.trim() && unsaved !== props.text) {
        keepUnsavedNote(props.markId, unsaved);
      }
    },
    [props.markId, props.text],
  );

  useEffect(() => {
    if (!props.editing) return;
    const timer = setTimeout(() => {
      const element = area.current?.resizableTextArea?.textArea;
      if (!element) return;
      element.focus();
      element.setSelectionRange(element.value.length, element.value.length);
    }, FOCUS_AFTER_MS);
    return () => clearTimeout(timer);
  }, [props.editing]);

  return (
    <div
      ref={form}
      className="mark-note-form"
      role="dialog"
      aria-label={t('bj笔记')}
      style={{ top: props.place.top, left: props.place.left }}
    >
      {props.editing ? (
        <Input.TextArea
          ref={area}
          aria-label={t('bj笔记')}
          value={text}
          placeholder={t('tjbj添加笔记')}
          autoSize={{ minRows: 5, maxRows: 20 }}
          onChange={(event) => setText(event.target.value)}
          onBlur={() => {
            left.current = true;
            if (!deleting.current) props.onSave(text);
          }}
        />
      ) : (
        <div className="mark-note-form__text" onClick={props.onEdit}>
          <NoteText text={props.text} />
        </div>
      )}
      <div className="mark-note-form__side">
        <IconButton
          label={t('fd浮动')}
          icon={<ReaderIcon name="pin" />}
          // Before the text area is left, so leaving it does not save what floats on.
          onMouseDown={() => {
            deleting.current = true;
          }}
          onClick={() => {
            left.current = true;
            if (props.editing && text !== props.text) keepUnsavedNote(props.markId, text);
            if (form.current) props.onPin(form.current.getBoundingClientRect());
            deleting.current = false;
          }}
        />
        <IconButton
          label={t('scbj删除笔记')}
          icon={<ReaderIcon name="delete" />}
          onMouseDown={() => {
            deleting.current = true;
          }}
          onClick={() => {
            props.onDelete();
            deleting.current = false;
          }}
        />
      </div>
    </div>
  );
}
