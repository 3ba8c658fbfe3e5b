import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { setLanguage } from '../../presentation/i18n/translate';
import type { Code } from './authTypes';
import { CodeInput } from './CodeInput';

beforeAll(() => setLanguage('en'));
afterEach(cleanup);

let latest: Code = ['', '', '', ''];
let reset: () => void = () => {};

function Harness() {
  const [code, setCode] = useState<Code>(['', '', '', '']);
  latest = code;
  reset = () => setCode(['', '', '', '']);
  return <CodeInput value={code} disabled={false} onChange={setCode} />;
}

const box = (n: number) => screen.getByLabelText(`Code character ${n}`) as HTMLInputElement;

function paste(target: HTMLElement, text: string) {
  fireEvent.paste(target, { clipboardData: { getData: () => text } });
}

describe('the code boxes', () => {
  it('typing moves on, and the last box lets go of the focus', () => {
    render(<Harness />);
    expect(document.activeElement).toBe(box(1));
    fireEvent.change(box(1), { target: { value: '4' } });
    expect(document.activeElement).toBe(box(2));
    fireEvent.change(box(2), { target: { value: '2' } });
    fireEvent.change(box(3), { target: { value: '0' } });
    fireEvent.change(box(4), { target: { value: '9' } });
    expect(latest).toEqual(['4', '2', '0', '9']);
    expect(document.activeElement).not.toBe(box(4));
  });

  it('Backspace in an empty box goes back one', () => {
    render(<Harness />);
    fireEvent.change(box(1), { target: { value: '1' } });
    fireEvent.keyDown(box(2), { key: 'Backspace' });
    expect(document.activeElement).toBe(box(1));
  });

  it.each([
    ['12 34', ['1', '2', ' ', '3']],
    [' 56789 ', ['5', '6', '7', '8']],
    ['123', ['', '', '', '']],
  ])('pasting %j fills %j', (text, expected) => {
    render(<Harness />);
    paste(box(1), text);
    expect(latest).toEqual(expected);
  });

  it('an autofilled code in one box is split across all four', () => {
    render(<Harness />);
    fireEvent.change(box(1), { target: { value: '8765' } });
    expect(latest).toEqual(['8', '7', '6', '5']);
  });

  it('a complete code emptied by a failed check puts the focus on the first box', () => {
    render(<Harness />);
    paste(box(1), '1234');
    box(3).focus();
    act(() => reset());
    expect(document.activeElement).toBe(box(1));
  });
});
