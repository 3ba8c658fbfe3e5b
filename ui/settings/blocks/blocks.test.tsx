import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../presentation/i18n/translate';
import { SectionTabCard } from './SectionTabCard';
import { SettingDialog } from './SettingDialog';
import { openSettingDialog, SettingDialogStore } from './settingDialogStore';

beforeAll(() => setLanguage('en'));
afterEach(() => {
  cleanup();
  act(() => SettingDialogStore.getState().closeAll());
});

describe('the settings dialog', () => {
  it('opens by its key, spins and refuses a second confirm while loading, and cancels', () => {
    const confirm = vi.fn();
    render(
      <SettingDialog dialogKey="ChangeUserName" title="Edit user name" onConfirm={confirm}>
        field
      </SettingDialog>,
    );
    expect(screen.queryByText('field')).toBeNull();
    act(() => openSettingDialog('ChangeUserName', { from: 'test' }));
    expect(screen.getByText('field')).toBeTruthy();
    expect(SettingDialogStore.getState().state).toEqual({ from: 'test' });

    const button = screen.getByRole('button', { name: 'Confirm' });
    fireEvent.click(button);
    expect(confirm).toHaveBeenCalledOnce();
    act(() => SettingDialogStore.getState().setConfirmLoading(true));
    expect(screen.getByRole('button', { name: /Confirm/ }).hasAttribute('disabled')).toBe(true);

    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    // Closing also ends the spinner, so the next opening starts idle.
    expect(SettingDialogStore.getState()).toMatchObject({
      active: expect.objectContaining({ ChangeUserName: false }),
      confirmLoading: false,
    });
  });
});

describe('the tabbed section card', () => {
  it('shows the chosen tab and tells the page', () => {
    const change = vi.fn();
    render(
      <SectionTabCard
        label="Lists"
        onChange={change}
        tabs={[
          { key: 'black', title: 'Blacklist', content: 'never parsed' },
          { key: 'white', title: 'Whitelist', content: 'always parsed' },
        ]}
      />,
    );
    expect(screen.getByRole('tabpanel').textContent).toBe('never parsed');
    fireEvent.click(screen.getByRole('tab', { name: 'Whitelist' }));
    expect(screen.getByRole('tabpanel').textContent).toBe('always parsed');
    expect(screen.getByRole('tab', { name: 'Whitelist' }).getAttribute('aria-selected')).toBe(
      'true',
    );
    expect(change).toHaveBeenCalledWith('white');
  });
});
