import { useCallback, useEffect, useReducer, useRef } from 'react';
import { StreamError, askAI, type AnswerStream } from '../../client';
import { ReaderUI } from '../../reader/readerState';
import { showToast } from '../../presentation/toast/toast';
import { IDLE, answerReducer, askSubject, type AssistantContext } from './askRules';

/**
 * The assistant's one answer stream: pieces are added as they arrive; a stop, the end or an
 * error finishes the answer and keeps it as the window's last answer.
 */
export function useAnswerStream() {
  const [state, dispatch] = useReducer(answerReducer, IDLE);
  const stream = useRef<AnswerStream | null>(null);

  // A dropped stream finishes nothing: its close comes after the reset.
  const drop = useCallback(() => {
    const running = stream.current;
    stream.current = null;
    running?.stop();
  }, []);

  useEffect(() => drop, [drop]);

  const ask = useCallback(
    (context: AssistantContext, question: string) => {
      drop();
      const subject = askSubject(context);
      const handle = askAI(subject, question);
      stream.current = handle;
      let answer = '';
      const finish = () => {
        if (stream.current !== handle) return;
        stream.current = null;
        dispatch({ type: 'end' });
        ReaderUI.setState({
          answerCache: {
            selectionText: context.selectionText,
            question,
            request: { ...subject, question },
            answer,
          },
        });
      };
      dispatch({ type: 'ask' });
      handle
        .onClose(finish)
        .onError((error) => {
          const known = error instanceof StreamError && error.isKnown;
          showToast(known ? 'warning' : 'error', error.message, { duration: 1 });
          finish();
        })
        .subscribe((message) => {
          if (message.data === null) return;
          answer += message.data;
          dispatch({ type: 'data', text: message.data });
        });
    },
    [drop],
  );

  /** Stops the stream; what arrived so far is the answer. */
  const stop = useCallback(() => stream.current?.stop(), []);

  const reset = useCallback(() => {
    drop();
    dispatch({ type: 'reset' });
  }, [drop]);

  const show = useCallback((answer: string) => {
    dispatch({ type: 'show', answer });
  }, []);

  return { state, ask, stop, reset, show };
}
