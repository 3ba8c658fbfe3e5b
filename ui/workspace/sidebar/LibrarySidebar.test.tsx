import { cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it } from 'vitest';
import { libraryCountsQuery, smartFoldersQuery } from '../../model/libraryQueries';
import { queryClient } from '../../model/queryCache';
import { translate } from '../../presentation/i18n/translate';
import { cacheFolders, Providers } from '../../test/library';
import { LibrarySidebar } from './LibrarySidebar';

afterEach(cleanup);

describe('the library sidebar', () => {
  it('shows each fixed view with its own count, and none for an empty one', () => {
    queryClient.setQueryData(libraryCountsQuery().queryKey, {
      inboxSize: 1,
      allSize: 2,
      starSize: 0,
      todaySize: 4,
    });
    queryClient.setQueryData(smartFoldersQuery().queryKey, []);
    cacheFolders([]);
    render(
      <Providers>
        <MemoryRouter>
          <LibrarySidebar />
        </MemoryRouter>
      </Providers>,
    );
    const row = (key: string, namespace: 'card' | 'common' = 'card') =>
      screen.getByRole('link', { name: new RegExp(`^${translate(namespace, key)}`) });
    expect(row('wfl未分类').textContent).toBe(`${translate('card', 'wfl未分类')}1`);
    expect(row('qb全部').textContent).toBe(`${translate('card', 'qb全部')}2`);
    expect(row('xb星标').textContent).toBe(translate('card', 'xb星标'));
    expect(row('jt今天', 'common').textContent).toBe(`${translate('common', 'jt今天')}4`);
  });
});
