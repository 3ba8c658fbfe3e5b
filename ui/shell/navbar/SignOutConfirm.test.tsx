import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { translate } from '../../presentation/i18n/translate';
import { fakeService } from '../../test/api';
import { ComponentSettings } from '../ComponentSettings';
import { SignOutConfirm } from './SignOutConfirm';

const exitButton = () => screen.getByText(translate('settings', 'tc退出')).closest('button')!;

function leaving() {
  const assign = vi.fn();
  vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, assign });
  return assign;
}

describe('the sign-out confirmation', () => {
  afterEach(cleanup);

  it('signs out once however often Exit is pressed, and leaves for the start page', async () => {
    localStorage.setItem('token', 't1');
    let answer: (() => void) | undefined;
    fakeService(() => ({ body: { code: 200, message: '', data: null } }));
    vi.mocked(fetch).mockImplementationOnce(
      () =>
        new Promise((resolve) => {
          answer = () =>
            resolve(new Response(JSON.stringify({ code: 200, message: '', data: null })));
        }),
    );
    const assign = leaving();
    render(
      <ComponentSettings>
        <SignOutConfirm open onClose={() => {}} />
      </ComponentSettings>,
    );
    fireEvent.click(exitButton());
    fireEvent.click(exitButton());
    await act(async () => answer?.());
    expect(vi.mocked(fetch)).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem('token')).toBeNull();
    expect(assign).toHaveBeenCalledWith(`${window.location.origin}/`);
  });

  it('keeps the session when the service cannot be reached', async () => {
    localStorage.setItem('token', 't1');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.stubGlobal(
      'fetch',
      vi.fn(() => Promise.reject(new TypeError('offline'))),
    );
    const assign = leaving();
    const onClose = vi.fn();
    render(
      <ComponentSettings>
        <SignOutConfirm open onClose={onClose} />
      </ComponentSettings>,
    );
    await act(async () => fireEvent.click(exitButton()));
    expect(localStorage.getItem('token')).toBe('t1');
    expect(assign).not.toHaveBeenCalled();
    expect(onClose).toHaveBeenCalledOnce();
  });
});
