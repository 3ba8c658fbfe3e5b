import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { queryClient, queryKeys } from '../../model/queryCache';
import { setLanguage } from '../../presentation/i18n/translate';
import { cacheFolders, Providers } from '../../test/library';

const navigation = vi.hoisted(() => ({ navigateTo: vi.fn() }));
vi.mock('../../shell/navigation', async (original) => ({ ...(await original()), ...navigation }));

const { BookmarkletSection } = await import('./BookmarkletSection');

const NOTE = /The first save through a bookmarklet signs in with your e-mail and password/;

beforeAll(() => setLanguage('en'));
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('the bookmarklets and the account password', () => {
  it.each([
    ['an account without a password is sent to set one', '0', true],
    ['an account with a password is told nothing', '1', false],
  ])('%s', (_, password, told) => {
    cacheFolders([]);
    queryClient.setQueryData(queryKeys.userInfo, { id: '1', email: 'a@example.org', password });
    render(<BookmarkletSection tags={[]} />, { wrapper: Providers });
    const note = screen.queryByRole('note');
    expect(note !== null).toBe(told);
    if (!note) return;
    expect(note.textContent).toMatch(NOTE);
    fireEvent.click(screen.getByRole('button', { name: 'Set Password' }));
    expect(navigation.navigateTo).toHaveBeenCalledWith('/settings/account?setPassword=true');
  });
});
