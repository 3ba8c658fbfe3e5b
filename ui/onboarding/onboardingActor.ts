import { useSelector } from '@xstate/react';
import { createActor } from 'xstate';
import { onboarding, onboardingConfig } from '../client';
import { onboardingMachine } from './onboardingMachine';

type OnboardingActor = ReturnType<typeof createActor<typeof onboardingMachine>>;

let running: OnboardingActor | undefined;

/** The page's one onboarding machine; it lives as long as the page. */
function onboardingActor(): OnboardingActor {
  running ??= createActor(onboardingMachine, {
    input: {
      showRecommend: () => onboardingConfig()?.showRecommend ?? true,
      save: (cardIds) => onboarding.saveRecommendArticles({ cardIds }),
    },
  }).start();
  return running;
}

/** The running machine's snapshot, its `send`, and the machine itself for its emitted events. */
export function useOnboardingActor() {
  const actor = onboardingActor();
  const snapshot = useSelector(actor, (current) => current);
  return { actor, snapshot, send: actor.send.bind(actor) };
}
