import { joined } from './fields';
import { apiClient } from './http/apiClient';
import { httpClient } from './http/httpClient';

/**
 * The shared package's onboarding namespace (`httpClient`: replies are the envelope's `data`,
 * other codes throw `RequestError`).
 */
export const onboarding = {
  /** Whether to show onboarding, and whether its recommendation step applies. */
  getOnboardingState() {
    return httpClient.post<{ startReading: boolean; onboarding: boolean }>('/onboarding/visit', {
      platform: 'web',
    });
  },

  /** Recommended articles (query ["onboardingArticles"]). */
  getOnboardingArticles() {
    return httpClient.get<Record<string, unknown>[]>('/card/article/recommend');
  },

  /** Saves the chosen recommended articles, with the other fields of the save event. */
  saveRecommendArticles(event: { cardIds: readonly string[]; [field: string]: unknown }) {
    const { cardIds, ...fields } = event;
    return httpClient.post('/card/article/recommend/save', { ...fields, cardIds: joined(cardIds) });
  },
};

/** The guide entries of the web interface (query "useUserGuides"). */
export function getUserGuides() {
  return apiClient.get<Record<string, unknown>[]>('/guide/list', { params: { type: 'Web' } });
}
