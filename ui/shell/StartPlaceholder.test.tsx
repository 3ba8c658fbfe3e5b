import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { StartPlaceholder } from './StartPlaceholder';

describe('start placeholder', () => {
  it('takes the "loading" class off the body once rendered', () => {
    document.body.classList.add('loading');
    render(<StartPlaceholder />);
    expect(document.body.classList.contains('loading')).toBe(false);
    expect(screen.getByText('工作区尚未包含在此版本中。')).toBeTruthy();
  });
});
