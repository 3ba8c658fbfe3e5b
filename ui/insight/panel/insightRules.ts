import type { Insight } from '../../client';
import { toMarkRecord } from '../../model/conversions';
import { InsightResult, InsightStatus, MarkSourceType } from '../../model/enums';
import type { Mark } from '../../model/wire';

/** What the panel shows: the invitation to generate, the wait, or the result. */
export type InsightPanelState = 'init' | 'pending' | 'finished';

export interface QuestionAnswer {
  q: string;
  a: string;
}

export interface InsightSummary {
  summary: string;
  qas: QuestionAnswer[];
  isRead: boolean;
}

const isPending = (result: number | undefined) => result === InsightResult.Pending;
const isDone = (result: number | undefined) => (result ?? 0) > 0;

/**
 * The panel's state for a reply. An insight still being made (`NotReady`) waits like a pending
 * one: the service answers `NotReady` from the moment generation is asked for.
 */
export function insightPanelState(insight: Insight | null | undefined): InsightPanelState {
  if (!insight) return 'init';
  if (insight.status === InsightStatus.NotReady) return 'pending';
  if (insight.status !== InsightStatus.Generated) return 'init';
  if (isPending(insight.summaryResult) || isPending(insight.aiMarkResult)) return 'pending';
  if (insight.summaryResult === InsightResult.InvalidContent) return 'init';
  if (isDone(insight.summaryResult) || isDone(insight.aiMarkResult)) return 'finished';
  return 'init';
}

/** Why a generation gave nothing (the text key), or null when it did not fail. */
export function generationFailure(insight: Insight | null | undefined): string | null {
  if (!insight || insight.status !== InsightStatus.Generated) return null;
  const result = insight.summaryResult ?? 0;
  if (result >= 0) return null;
  return result === InsightResult.InvalidContent
    ? 'wxnrclsb无效内容处理失败'
    : 'fwqmqshzs服务器忙请稍后再试';
}

/** The summary record, when the reply carries a usable one. */
export function summaryOf(insight: Insight | null | undefined): InsightSummary | null {
  const value = insight?.summary;
  if (!value || typeof value !== 'object') return null;
  const record = value as Partial<InsightSummary>;
  const qas = Array.isArray(record.qas)
    ? record.qas.filter((qa): qa is QuestionAnswer => typeof qa?.q === 'string')
    : [];
  return {
    summary: typeof record.summary === 'string' ? record.summary : '',
    qas: qas.map((qa) => ({ q: qa.q, a: typeof qa.a === 'string' ? qa.a : '' })),
    isRead: record.isRead === true || insight?.isRead === true,
  };
}

/** Which sections a finished insight shows, top to bottom. */
export function insightSections(insight: Insight) {
  const summary = summaryOf(insight);
  const summaryDone = isDone(insight.summaryResult);
  return {
    quickRead: summaryDone && Boolean(summary?.summary),
    keyQuestions: summaryDone,
    ghostHighlights: isDone(insight.aiMarkResult),
    feedback: summary !== null,
  };
}

/** The insight's suggested passages, kept or not, as mark records. */
export function ghostHighlights(insight: Insight | null | undefined): Mark[] {
  return (insight?.marks ?? [])
    .map((wire) => toMarkRecord(wire, 'reader'))
    .filter(
      (mark) =>
        mark.sourceType === MarkSourceType.AI || mark.sourceType === MarkSourceType.NormalFromAI,
    );
}

/** The host name of an address, or "" for one that does not parse. */
export function hostOf(address: string): string {
  try {
    return new URL(address).hostname;
  } catch {
    return '';
  }
}
