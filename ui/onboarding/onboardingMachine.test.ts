import { describe, expect, it, vi } from 'vitest';
import { createActor } from 'xstate';
import { onboardingMachine, type OnboardingEvent } from './onboardingMachine';

function started(showRecommend: boolean, save: () => Promise<unknown> = () => Promise.resolve()) {
  const actor = createActor(onboardingMachine, {
    input: { showRecommend: () => showRecommend, save },
  }).start();
  const collected = vi.fn();
  actor.on('recommend.collected', collected);
  return { actor, collected };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('onboarding steps', () => {
  it.each<[string, boolean, OnboardingEvent['type'][], unknown]>([
    ['welcome first', true, ['show'], 'welcome'],
    ['articles after welcome when offered', true, ['show', 'next'], { recommend: 'idle' }],
    ['straight to the features when not offered', false, ['show', 'next'], 'explore'],
    ['skipping the articles closes', true, ['show', 'next', 'skip'], 'closed'],
    ['features end the tour', false, ['show', 'next', 'start'], 'closed'],
    ['next means nothing while closed', true, ['next'], 'closed'],
    ['more info only after collecting', true, ['show', 'next', 'moreInfo'], { recommend: 'idle' }],
  ])('%s', (_, offered, events, state) => {
    const { actor } = started(offered);
    for (const type of events) actor.send({ type } as OnboardingEvent);
    expect(actor.getSnapshot().value).toEqual(state);
  });

  it('collecting saves every id, is busy meanwhile, then announces the collection', async () => {
    let finish = () => {};
    const save = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const { actor, collected } = started(true, save);
    actor.send({ type: 'show' });
    actor.send({ type: 'next' });
    actor.send({ type: 'collect', cardIds: ['1', '2'] });
    expect(save).toHaveBeenCalledWith(['1', '2']);
    expect(actor.getSnapshot().context.isSaving).toBe(true);
    finish();
    await flush();
    expect(actor.getSnapshot().value).toEqual({ recommend: 'collected' });
    expect(actor.getSnapshot().context.isSaving).toBe(false);
    expect(collected).toHaveBeenCalledTimes(1);
    actor.send({ type: 'moreInfo' });
    expect(actor.getSnapshot().value).toBe('explore');
  });

  it('a failed save stays busy on the articles, and skip still closes', async () => {
    const { actor, collected } = started(true, () => Promise.reject(new Error('offline')));
    actor.send({ type: 'show' });
    actor.send({ type: 'next' });
    actor.send({ type: 'collect', cardIds: ['1'] });
    await flush();
    expect(actor.getSnapshot().value).toEqual({ recommend: 'idle' });
    expect(actor.getSnapshot().context.isSaving).toBe(true);
    expect(collected).not.toHaveBeenCalled();
    actor.send({ type: 'skip' });
    expect(actor.getSnapshot().value).toBe('closed');
  });
});
