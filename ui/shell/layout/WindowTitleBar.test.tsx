import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { translate } from '../../presentation/i18n/translate';
import { WindowTitleBar } from './WindowTitleBar';

const label = (key: string) => translate('inbox', key);

function fakeHost(maximized: boolean | Error) {
  const calls: string[] = [];
  window.__VANTU_HOST__ = {
    call: async (op) => {
      calls.push(op);
      if (op === 'window.isMaximized') {
        if (maximized instanceof Error) throw maximized;
        return maximized;
      }
      return undefined;
    },
    listen: () => () => {},
  };
  return calls;
}

describe('WindowTitleBar', () => {
  afterEach(() => {
    cleanup();
    delete window.__VANTU_HOST__;
  });

  it('asks once at mount, then toggles maximise and restore by itself', async () => {
    const calls = fakeHost(true);
    render(<WindowTitleBar />);
    await act(async () => {});
    fireEvent.click(screen.getByLabelText(label('hy还原')));
    fireEvent.click(screen.getByLabelText(label('zdh最大化')));
    await act(async () => {});
    expect(screen.getByLabelText(label('hy还原'))).toBeTruthy();
    expect(calls).toEqual(['window.isMaximized', 'window.unmaximize', 'window.maximize']);
  });

  it('takes a window whose state cannot be read as not maximised', async () => {
    fakeHost(new Error('no window'));
    render(<WindowTitleBar />);
    await act(async () => {});
    expect(screen.getByLabelText(label('zdh最大化'))).toBeTruthy();
  });

  it('keeps a button press from reaching the drag region', async () => {
    const calls = fakeHost(false);
    render(<WindowTitleBar />);
    await act(async () => {});
    fireEvent.mouseDown(screen.getByLabelText(label('gb关闭')));
    fireEvent.click(screen.getByLabelText(label('gb关闭')));
    fireEvent.mouseDown(document.querySelector('.window-title-bar')!);
    await act(async () => {});
    expect(calls).toEqual(['window.isMaximized', 'window.close', 'window.startDragging']);
  });
});
