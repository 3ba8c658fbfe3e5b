import { theme as antdTheme } from 'antd';
import { describe, expect, it } from 'vitest';
import { paletteTheme } from './antdTheme';

describe('toolkit theme from the palette', () => {
  const palette: Record<string, string> = {
    '--color-theme': '#123456',
    '--color-aura': '#010101',
    '--color-aura2': '#020202',
    '--color-content-heavy': 'rgb(1 2 3 / 85%)',
    '--color-delete': '#abcdef',
  };
  const read = (name: string) => palette[name] ?? '';

  it.each([
    [false, antdTheme.defaultAlgorithm],
    [true, antdTheme.darkAlgorithm],
  ])('dark %s: colours come from the variables, with the matching algorithm', (dark, algorithm) => {
    const { token, algorithm: chosen } = paletteTheme(dark, read);
    expect(chosen).toBe(algorithm);
    expect(token).toMatchObject({
      colorPrimary: '#123456',
      colorLink: '#123456',
      colorBgLayout: '#010101',
      colorBgContainer: '#020202',
      colorBgElevated: '#020202',
      colorText: 'rgb(1 2 3 / 85%)',
      colorError: '#abcdef',
      borderRadius: 6,
      borderRadiusLG: 8,
    });
  });

  it('falls back to the palette values of the appearance when a variable is missing', () => {
    expect(paletteTheme(true, () => '').token?.colorPrimary).toBe('#6074ff');
    expect(paletteTheme(false, () => '').token?.colorPrimary).toBe('#2c46f1');
  });
});
