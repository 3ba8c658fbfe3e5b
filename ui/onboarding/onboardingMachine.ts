import { assign, emit, setup } from 'xstate';

export interface OnboardingContext {
  isSaving: boolean;
}

export type OnboardingEvent =
  | { type: 'show' }
  | { type: 'next' }
  | { type: 'collect'; cardIds: readonly string[] }
  | { type: 'collect.start' }
  | { type: 'collect.done' }
  | { type: 'skip' }
  | { type: 'moreInfo' }
  | { type: 'start' };

export interface OnboardingInput {
  /** Whether the article step is offered; read when the welcome page moves on. */
  showRecommend: () => boolean;
  /** Saves the suggested articles; a failure leaves the step busy, with "Skip" still there. */
  save: (cardIds: readonly string[]) => Promise<unknown>;
}

/**
 * The first-run dialog: welcome → suggested articles (when offered) → features → closed.
 * Saving sends `collect.start`, calls the service, then `collect.done`.
 */
export const onboardingMachine = setup({
  types: {
    context: {} as OnboardingContext & OnboardingInput,
    events: {} as OnboardingEvent,
    input: {} as OnboardingInput,
    emitted: {} as { type: 'recommend.collected' },
  },
  guards: {
    showRecommend: ({ context }) => context.showRecommend(),
  },
  actions: {
    saveRecommendArticles: ({ context, event, self }) => {
      if (event.type !== 'collect') return;
      self.send({ type: 'collect.start' });
      context.save(event.cardIds).then(
        () => self.send({ type: 'collect.done' }),
        () => undefined,
      );
    },
  },
}).createMachine({
  id: 'onboarding',
  initial: 'closed',
  context: ({ input }) => ({ isSaving: false, ...input }),
  states: {
    closed: { on: { show: 'welcome' } },
    welcome: {
      on: {
        next: [{ guard: 'showRecommend', target: 'recommend' }, { target: 'explore' }],
      },
    },
    recommend: {
      initial: 'idle',
      states: {
        idle: {
          on: {
            collect: { actions: 'saveRecommendArticles' },
            'collect.start': { actions: assign({ isSaving: true }) },
            'collect.done': {
              actions: [assign({ isSaving: false }), emit({ type: 'recommend.collected' })],
              target: 'collected',
            },
            skip: '#onboarding.closed',
          },
        },
        collected: { on: { moreInfo: '#onboarding.explore' } },
      },
    },
    explore: { on: { start: 'closed' } },
  },
});
