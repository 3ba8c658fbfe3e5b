import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentFolders } from '../../model/libraryData';
import { Folder } from '../../model/libraryStores';
import type { Folder as FolderRecord } from '../../model/wire';
import { translate } from '../../presentation/i18n/translate';
import { clearToasts, fakeService, routeOf, shownToasts, type SentRequest } from '../../test/api';
import { cacheFolders, Providers } from '../../test/library';
import { FolderSection } from './FolderSection';

const folder = (groupId: string, parentGroupId: string | null, index: number): FolderRecord => ({
  groupId,
  groupName: groupId,
  parentGroupId,
  index,
  archiving: false,
  size: 0,
});

function showTree(list: FolderRecord[]) {
  cacheFolders(list);
  Folder.setState({ folderTreeExpandedKeys: [] });
  render(
    <Providers>
      <MemoryRouter>
        <FolderSection />
      </MemoryRouter>
    </Providers>,
  );
}

// The test's document does not scroll.
Element.prototype.scrollIntoView ??= () => {};

const ok = { body: { code: 200, message: '', data: null } };
const rows = () =>
  screen.getAllByRole('treeitem').map((row) => row.querySelector('.tree-row__label')?.textContent);

describe('the folder section', () => {
  afterEach(() => {
    cleanup();
    clearToasts();
    localStorage.clear();
  });

  it('abandons a new folder left empty without asking the service', async () => {
    const sent = fakeService(() => ok);
    showTree([folder('A', null, 0)]);
    fireEvent.click(
      screen.getByRole('button', { name: translate('collection', 'xjwjj新建文件夹') }),
    );
    const input = screen.getByRole('textbox');
    expect(document.activeElement).toBe(input);
    expect(rows()).toHaveLength(2);
    await act(async () => fireEvent.keyDown(input, { key: 'Enter' }));
    expect(rows()).toEqual(['A']);
    expect(sent).toHaveLength(0);
  });

  it('creates a named subfolder under its parent, which opens', async () => {
    const sent: SentRequest[] = fakeService((request) =>
      routeOf(request) === '/group/new'
        ? { body: { code: 200, message: '', data: folder('B', 'A', 0) } }
        : { body: { code: 200, message: '', data: [] } },
    );
    // The menu measures itself; the test's document cannot.
    vi.stubGlobal(
      'ResizeObserver',
      class {
        observe() {}
        unobserve() {}
        disconnect() {}
      },
    );
    showTree([folder('A', null, 0)]);
    fireEvent.contextMenu(screen.getByRole('treeitem', { name: 'A' }));
    fireEvent.click(await screen.findByText(translate('collection', 'xjzwjj新建子文件夹')));
    expect(Folder.getState().folderTreeExpandedKeys).toContain('A');
    const input = screen.getByRole('textbox');
    fireEvent.change(input, { target: { value: '  Notes  ' } });
    await act(async () => fireEvent.keyDown(input, { key: 'Enter' }));
    const create = sent.find((request) => routeOf(request) === '/group/new');
    expect(Object.fromEntries(new URLSearchParams(create?.body))).toEqual({
      groupName: 'Notes',
      parentGroupId: 'A',
    });
  });

  it('puts the tree back and says so when a keyboard move fails', async () => {
    fakeService((request) =>
      routeOf(request) === '/group/move/another'
        ? { body: { code: 400, message: 'no', data: null } }
        : ok,
    );
    showTree([folder('A', null, 0), folder('B', null, 1)]);
    const before = currentFolders().folderList;
    fireEvent.keyDown(screen.getByRole('treeitem', { name: 'B' }), {
      key: 'ArrowRight',
      altKey: true,
    });
    await waitFor(() =>
      expect(shownToasts()).toContainEqual([
        'error',
        translate('collection', 'wjjczsb文件夹操作失败'),
      ]),
    );
    expect(currentFolders().folderList).toEqual(before);
  });

  it.each([
    ['ArrowDown', 'B'],
    ['End', 'C'],
  ])('moves keyboard focus with %s', (key, next) => {
    fakeService(() => ok);
    showTree([folder('A', null, 0), folder('B', null, 1), folder('C', null, 2)]);
    const first = screen.getByRole('treeitem', { name: 'A' });
    first.focus();
    fireEvent.keyDown(first, { key });
    expect(document.activeElement).toBe(screen.getByRole('treeitem', { name: next }));
    expect(screen.getByRole('treeitem', { name: next }).getAttribute('aria-level')).toBe('1');
  });
});
