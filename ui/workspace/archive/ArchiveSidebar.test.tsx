import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Archive } from '../../model/libraryStores';
import type { Folder as FolderRecord } from '../../model/wire';
import { translate } from '../../presentation/i18n/translate';
import { clearToasts, fakeService, routeOf } from '../../test/api';
import { cacheArchivedFolders, Providers } from '../../test/library';
import { ArchiveSidebar } from './ArchiveSidebar';

const folder = (groupId: string, parentGroupId: string | null, index: number): FolderRecord => ({
  groupId,
  groupName: groupId,
  parentGroupId,
  index,
  archiving: true,
  size: 0,
});
const tree = [folder('A', null, 0), folder('A1', 'A', 0), folder('B', null, 1)];
const t = (key: string) => translate('card', key);

function Where() {
  const { pathname, search } = useLocation();
  return <output aria-label="address">{pathname + search}</output>;
}

/** The sidebar on `address`, with a service that answers the archived folders and `answer`. */
function showSidebar(address: string, answer: (route: string) => number = () => 200) {
  const sent = fakeService((request) => {
    const route = routeOf(request);
    if (route === '/v2/group/my') return { body: { code: 200, message: '', data: tree } };
    if (route === '/search_engine/my/archive/count')
      return { body: { code: 200, message: '', data: 0 } };
    return { body: { code: answer(route), message: '', data: null } };
  });
  // The menu measures itself; the test's document cannot.
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      unobserve() {}
      disconnect() {}
    },
  );
  cacheArchivedFolders(tree);
  Archive.setState({ folderTreeExpandedKeys: ['A'] });
  render(
    <Providers>
      <MemoryRouter initialEntries={[address]}>
        <Routes>
          <Route
            path="*"
            element={
              <>
                <ArchiveSidebar />
                <Where />
              </>
            }
          />
        </Routes>
      </MemoryRouter>
    </Providers>,
  );
  return sent;
}

const openSection = () =>
  fireEvent.click(screen.getByRole('button', { name: t('gdwjj归档文件夹') }));
const rowMenu = (name: string) =>
  fireEvent.contextMenu(screen.getByRole('treeitem', { name: new RegExp(`^${name}\\b`) }));

describe('the archive sidebar', () => {
  afterEach(() => {
    cleanup();
    clearToasts();
    localStorage.clear();
    vi.unstubAllGlobals();
  });

  it('keeps the archived folders closed until opened, and remembers the choice', () => {
    showSidebar('/archive/all');
    expect(screen.queryByRole('tree')).toBeNull();
    openSection();
    expect(localStorage.getItem('vantu_collapse_folder_archive')).toBe('1');
    // Empty archived folders still show their count.
    const row = screen.getByRole('treeitem', { name: /^B/ });
    expect(row.querySelector('.tree-row__count')?.textContent).toBe('0');
  });

  it.each([
    ['A', t('scqbzwjj删除全部子文件夹')],
    ['B', t('scqbwjj删除全部文件夹')],
  ])('asks about %s with the wording for its subfolders', async (name, title) => {
    localStorage.setItem('vantu_collapse_folder_archive', '1');
    showSidebar('/archive/all');
    rowMenu(name);
    fireEvent.click(await screen.findByText(t('sc删除')));
    expect(await screen.findByText(title)).toBeTruthy();
  });

  it('restoring the open folder moves the view to the folder before it', async () => {
    localStorage.setItem('vantu_collapse_folder_archive', '1');
    const sent = showSidebar('/archive/folder?id=B');
    rowMenu('B');
    await act(async () => fireEvent.click(await screen.findByText(t('hf恢复'))));
    expect(sent.map(routeOf)).toContain('/group/update');
    expect(screen.getByRole('status', { name: 'address' }).textContent).toBe(
      '/archive/folder?id=A',
    );
  });

  it('a refused delete keeps the dialog with its buttons usable', async () => {
    localStorage.setItem('vantu_collapse_folder_archive', '1');
    showSidebar('/archive/folder?id=B', () => 500);
    rowMenu('B');
    fireEvent.click(await screen.findByText(t('sc删除')));
    const dialog = await screen.findByRole('dialog');
    await act(async () =>
      fireEvent.click(within(dialog).getByRole('button', { name: t('scqb删除全部') })),
    );
    expect(within(dialog).getByRole('button', { name: t('scqb删除全部') })).not.toHaveProperty(
      'disabled',
      true,
    );
    expect(screen.getByRole('status', { name: 'address' }).textContent).toBe(
      '/archive/folder?id=B',
    );
  });
});
