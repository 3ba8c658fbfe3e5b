import { useEffect } from 'react';
import { onboarding, setupOnboarding } from '../client';
import { reloadUnlessSelecting } from '../model/listStore';
import { useOnboardingActor } from './onboardingActor';

let visited = false;

/**
 * Reports the visit once per page; the service answers whether the dialog shows and whether the
 * article step is offered. Saved suggestions refresh the workspace as a change from elsewhere.
 */
export function useOnboardingStart() {
  const { actor } = useOnboardingActor();
  useEffect(() => {
    if (!visited) {
      visited = true;
      // A failed visit has shown the shared error toast; there is then no dialog.
      onboarding.getOnboardingState().then(
        (state) => {
          if (!state.startReading) setupOnboarding({ showRecommend: false });
          if (state.onboarding) actor.send({ type: 'show' });
        },
        () => undefined,
      );
    }
    const collected = actor.on('recommend.collected', () =>
      reloadUnlessSelecting(window.location.pathname),
    );
    return () => collected.unsubscribe();
  }, [actor]);
}
