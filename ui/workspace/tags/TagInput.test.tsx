import { QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { queryKeys, queryClient } from '../../model/queryCache';
import type { Tag } from '../../model/wire';
import { translate } from '../../presentation/i18n/translate';
import { ComponentSettings } from '../../shell/ComponentSettings';
import { clearToasts, shownToasts } from '../../test/api';
import { TagInput, type ChosenTag } from './TagInput';

const tag = (tagID: string, name: string, parentId = ''): Tag => ({
  tagID,
  name,
  parentId,
  rank: 0,
  bookmarkCount: 0,
});

function Harness({ initial }: { initial: ChosenTag[] }) {
  const [value, setValue] = useState(initial);
  return <TagInput value={value} onChange={setValue} label="tags" />;
}

function showInput(initial: ChosenTag[] = []) {
  queryClient.setQueryData(queryKeys.tags, {
    tagList: [tag('r', 'Reading'), tag('b', 'Books', 'r')],
    hasNoTagEngineCount: 0,
  });
  queryClient.setQueryData(queryKeys.recentTags, []);
  render(
    <QueryClientProvider client={queryClient}>
      <ComponentSettings>
        <Harness initial={initial} />
      </ComponentSettings>
    </QueryClientProvider>,
  );
  return screen.getByRole('textbox', { name: 'tags' });
}

const chips = () =>
  [...document.querySelectorAll('.tag-chip')].map((chip) => chip.getAttribute('title'));

describe('the tag input', () => {
  afterEach(() => {
    cleanup();
    clearToasts();
    queryClient.clear();
  });

  it('adds a typed path as a new tag and an existing path by its id', () => {
    const field = showInput();
    fireEvent.change(field, { target: { value: 'reading/bo' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    fireEvent.change(field, { target: { value: 'Reading/Novels' } });
    expect(screen.getByText(/Reading\/Novels/)).toBeTruthy();
    fireEvent.keyDown(field, { key: 'ArrowUp' });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(chips()).toEqual(['Reading/Books', 'Reading/Novels']);
  });

  it.each([
    ['/', ''],
    [' a', ''],
    ['a/ ', ''],
    ['a//', ''],
    ['x'.repeat(31), ''],
  ])('refuses typing %j', (typed, kept) => {
    const field = showInput();
    fireEvent.change(field, { target: { value: typed } });
    expect((field as HTMLInputElement).value).toBe(kept);
  });

  it('removes the last chip on the second Backspace, not on a held key', () => {
    const field = showInput([
      { key: 'r', title: 'Reading' },
      { key: 'b', title: 'Reading/Books' },
    ]);
    fireEvent.keyDown(field, { key: 'Backspace' });
    expect(chips()).toHaveLength(2);
    fireEvent.keyDown(field, { key: 'Backspace', repeat: true });
    expect(chips()).toHaveLength(2);
    fireEvent.keyDown(field, { key: 'Backspace' });
    expect(chips()).toEqual(['Reading']);
  });

  it('says so when the typed tag is already chosen', async () => {
    const field = showInput([{ key: 'new-1', title: 'Later' }]);
    fireEvent.change(field, { target: { value: 'Later' } });
    await act(async () => fireEvent.keyDown(field, { key: 'Enter' }));
    expect(chips()).toEqual(['Later']);
    expect(shownToasts()).toContainEqual(['error', translate('tag', 'bqyjczd标签已经存在点')]);
  });
});
