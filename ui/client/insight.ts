import { readSetting } from '../model/persisted';
import type { InsightRate, InsightStatus } from '../model/records';
import { segment } from './fields';
import { apiClient, streamClient } from './http/apiClient';

/** A card's AI reading aids; the fields beyond these are the service's. */
export interface Insight {
  status: InsightStatus;
  summary?: unknown;
  summaryResult?: number;
  aiMarkResult?: number;
  marks?: Record<string, unknown>[];
  rate?: InsightRate;
  isRead?: boolean;
  [field: string]: unknown;
}

/** The insight of a card, polled while it is being generated. */
export function getInsight(cardId: string) {
  return apiClient.get<Insight>(`/card/insight/${segment(cardId)}`);
}

export function generateInsight(cardId: string) {
  return apiClient.post(`/card/insight/generate/${segment(cardId)}`);
}

/** Marks the summary as read. */
export function readSummary(cardId: string) {
  return apiClient.post(`/v2/card/insight/read/${segment(cardId)}`);
}

/** Rates the insight; no rate clears it. */
export function rateInsight(cardId: string, rate?: InsightRate) {
  return apiClient.post(`/v2/card/insight/rate/${segment(cardId)}`, { rate });
}

/** Further questions about the card, with their answers. */
export function getMoreQas(cardId: string) {
  return apiClient.get<{ q: string; a: string }[]>(`/card/insight/moreQas/${segment(cardId)}`);
}

/** The language new insights are written in (query ["preferedAILanguage"]). */
export function getPreferredAILanguage() {
  return apiClient.get<string>('/settings/ai/language');
}

export function updatePreferredAILanguage(aiLanguage: string) {
  return apiClient.post('/settings/ai/language/update', { aiLanguage });
}

/** The user's own OpenAI-compatible endpoint for questions; the key never comes back. */
export interface AiEndpoint {
  address: string;
  model: string;
  hasKey: boolean;
}

/** The configured endpoint, or null when answers are made locally. */
export function getAiEndpoint() {
  return apiClient.get<AiEndpoint | null>('/settings/ai/endpoint');
}

/**
 * Sets the endpoint (`address` empty: back to local answers). Without `apiKey` the stored key
 * stays; an empty one removes it.
 */
export function updateAiEndpoint(endpoint: { address: string; model?: string; apiKey?: string }) {
  return apiClient.post('/settings/ai/endpoint/update', endpoint);
}

/**
 * Asks about a whole card (`collectId`) or a selected passage (`context`); the answer streams.
 * The model options' sampling choices go along for a configured endpoint; their key never does
 * (the service keeps its own, sealed).
 */
export function askAI(question: { collectId: string } | { context: string }, text: string) {
  const { max_tokens, temperature } = readSetting('vantu_openai_options');
  return streamClient.stream('/ai/ask', { ...question, question: text, max_tokens, temperature });
}
