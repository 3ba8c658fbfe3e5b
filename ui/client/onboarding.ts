import { joined } from './fields';
import { apiClient } from './http/apiClient';
import { httpClient } from './http/httpClient';

/** One of the articles the first-run dialog offers to save. */
export interface SuggestedArticle {
  userSearchEngineID: string;
  title: string;
  targetURL: string;
  description?: string;
  cover?: string;
}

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
    return httpClient.get<SuggestedArticle[]>('/card/article/recommend');
  },

  /** Saves the chosen recommended articles, with the other fields of the save event. */
  saveRecommendArticles(event: { cardIds: readonly string[]; [field: string]: unknown }) {
    const { cardIds, ...fields } = event;
    return httpClient.post('/card/article/recommend/save', { ...fields, cardIds: joined(cardIds) });
  },
};

/** One entry of a guide: a picture with its explanation and an optional link. */
export interface GuideContent {
  image: string;
  title: string;
  description: string;
  link: string;
  linkTitle: string;
}

/** The guide catalogues: headed groups of guides, each with its entries. */
export interface UserGuides {
  guide: {
    catalog: string;
    data: { title: string; subTitle: string; image: string; content: GuideContent[] }[];
  }[];
}

/** The guide catalogues of the web interface in the page's language (query "useUserGuides"). */
export function getUserGuides(lang: 'zh' | 'en') {
  return apiClient.get<UserGuides>('/guide/list', { params: { type: 'Web', lang } });
}
