import { create } from 'zustand';
import { getCardContentWithMarks, isSuccess } from '../client';
import type { InsightRate } from '../model/enums';
import { Reader } from '../model/viewStores';
import {
  EMPTY_CONTEXT,
  type AssistantContext,
  type CachedAnswer,
} from '../insight/assistant/askRules';

/** The reader's window-wide state: loading, memo editing, the image viewer, the panels. */
export interface ReaderUIFields {
  isLoading: boolean;
  showAssistant: boolean;
  assistantContext: AssistantContext;
  /** The assistant's last finished answer; forgotten when the reader closes. */
  answerCache: CachedAnswer | null;
  /** The rating given to the insight while this reader is open. */
  insightRate: InsightRate | null;
  isMarkPanelActive: boolean;
  isInsightPanelActive: boolean;
  noteEditEnabled: boolean;
  noteExitTouched: boolean;
  noteContent: string;
  zoomImageUrl: string | null;
}

const INITIAL: ReaderUIFields = {
  isLoading: false,
  showAssistant: false,
  assistantContext: EMPTY_CONTEXT,
  answerCache: null,
  insightRate: null,
  isMarkPanelActive: false,
  isInsightPanelActive: false,
  noteEditEnabled: false,
  noteExitTouched: false,
  noteContent: '',
  zoomImageUrl: null,
};

export const ReaderUI = create<ReaderUIFields>()(() => INITIAL);

export const resetReaderUI = () => ReaderUI.setState(INITIAL);

/** Opens one panel and closes the other (at most one is open). */
export function togglePanel(panel: 'mark' | 'insight'): void {
  const { isMarkPanelActive, isInsightPanelActive } = ReaderUI.getState();
  const open = panel === 'mark' ? !isMarkPanelActive : !isInsightPanelActive;
  ReaderUI.setState({
    isMarkPanelActive: panel === 'mark' && open,
    isInsightPanelActive: panel === 'insight' && open,
  });
}

/** Fills the content store; a failed reply leaves it empty. */
export async function getContentAndMarks(cardId: string): Promise<void> {
  const reply = await getCardContentWithMarks(cardId).catch(() => undefined);
  const { setReaderContent, setReaderMarks } = Reader.getState();
  if (reply && isSuccess(reply) && reply.data.data) {
    setReaderContent(reply.data.data.content ?? '');
    setReaderMarks(reply.data.data.marks ?? []);
  } else {
    resetReader();
  }
}

export function resetReader(): void {
  Reader.getState().setReaderContent(null);
  Reader.getState().setReaderMarks([]);
}
