import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { environment } from '../../client';
import { desktopBridge } from '../desktopBridge';
import { resetUpdateCheck, UpdateButton } from './UpdateButton';

const tip = /new version|新版本/;

beforeEach(() => {
  resetUpdateCheck();
  vi.spyOn(environment, 'target', 'get').mockReturnValue('desktop');
});

afterEach(() => vi.restoreAllMocks());

describe('UpdateButton', () => {
  it.each([
    { name: 'up to date', check: () => Promise.resolve({ shouldUpdate: false as const }) },
    { name: 'a failed check', check: () => Promise.reject(new Error('offline')) },
  ])('stays hidden when $name', async ({ check }) => {
    const checkUpdate = vi.spyOn(desktopBridge.updater, 'checkUpdate').mockImplementation(check);
    render(<UpdateButton />);
    await waitFor(() => expect(checkUpdate).toHaveBeenCalled());
    await act(() => Promise.resolve());
    expect(screen.queryByRole('button', { name: tip })).toBeNull();
  });

  it('offers a newer version, checks once per page, and installs only when confirmed', async () => {
    const checkUpdate = vi.spyOn(desktopBridge.updater, 'checkUpdate').mockResolvedValue({
      shouldUpdate: true,
      manifest: { version: '0.3.0', date: '', body: '' },
    });
    const installUpdate = vi.spyOn(desktopBridge.updater, 'installUpdate').mockResolvedValue();
    const first = render(<UpdateButton />);
    first.unmount();
    render(<UpdateButton />);
    const button = await screen.findByRole('button', { name: tip });
    expect(checkUpdate).toHaveBeenCalledTimes(1);

    fireEvent.click(button);
    fireEvent.click(await screen.findByRole('button', { name: /Cancel|取\s*消/ }));
    expect(installUpdate).not.toHaveBeenCalled();

    fireEvent.click(button);
    fireEvent.click(await screen.findByRole('button', { name: /Quit and Install|退出并安装/ }));
    await waitFor(() => expect(installUpdate).toHaveBeenCalledTimes(1));
  });
});
