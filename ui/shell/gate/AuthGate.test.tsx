import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, render, screen } from '@testing-library/react';
import { BrowserRouter, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it } from 'vitest';
import { createQueryClient } from '../../model/queryCache';
import { User } from '../../model/viewStores';
import { fakeService } from '../../test/api';
import { AuthGate } from './AuthGate';

function Where() {
  const { pathname, search } = useLocation();
  return <p data-testid="where">{pathname + search}</p>;
}

async function open(address: string) {
  window.history.replaceState(null, '', address);
  render(
    <QueryClientProvider client={createQueryClient()}>
      <BrowserRouter>
        <AuthGate>
          <p>routes</p>
        </AuthGate>
        <Where />
      </BrowserRouter>
    </QueryClientProvider>,
  );
  await act(async () => {});
}

describe('AuthGate', () => {
  afterEach(() => {
    cleanup();
    User.getState().setUserInfo(null);
  });

  it('sends a visitor without a token from a protected path to sign-in and back', async () => {
    await open('/tag?id=untagged');
    expect(screen.getByTestId('where').textContent).toBe(
      `/signin?redirect_url=${encodeURIComponent(`${window.location.origin}/tag?id=untagged`)}`,
    );
  });

  it('lets a visitor without a token see the library routes', async () => {
    await open('/inbox');
    expect(screen.getByText('routes')).toBeTruthy();
    expect(screen.getByTestId('where').textContent).toBe('/inbox');
  });

  it('stores a handed-over token and shows the routes once the user has arrived', async () => {
    const sent = fakeService(() => ({
      body: { code: 200, message: '', data: { nickName: 'Ada' } },
    }));
    await open('/?token=t1&autoLogin=true&from=desktop');
    expect(await screen.findByText('routes')).toBeTruthy();
    expect(localStorage.getItem('token')).toBe('t1');
    // Adopted once, the token leaves the address.
    expect(screen.getByTestId('where').textContent).toBe('/?from=desktop');
    expect(window.location.search).toBe('?from=desktop');
    expect(sent.map((request) => new URL(request.url).pathname)).toEqual(['/c/api/userInfo']);
    expect(sent[0].headers.Authorization).toBe('t1');
    expect(User.getState().userInfo).toMatchObject({ nickName: 'Ada' });
  });

  it('shows the loader while the user has not arrived', async () => {
    fakeService(() => 'hang');
    await open('/inbox?token=t1');
    expect(screen.queryByText('routes')).toBeNull();
    expect(document.querySelector('.page-loader')).not.toBeNull();
  });
});
