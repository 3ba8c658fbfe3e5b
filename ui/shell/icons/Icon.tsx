import type { CSSProperties } from 'react';
import { useTheme } from '../../presentation/theme/theme';
import { ICONS } from './iconSet';

/** The name of an icon to draw: its "_dark" variant in the dark theme when one exists. */
export function iconFor(name: string, dark: boolean): string | undefined {
  if (dark && ICONS[`${name}_dark`]) return `${name}_dark`;
  return ICONS[name] ? name : undefined;
}

/** Draws an icon of the interface's set by name; an unknown name draws nothing. */
export function Icon({
  name,
  size = 16,
  className,
  style,
}: {
  name: string;
  size?: number;
  className?: string;
  style?: CSSProperties;
}) {
  const drawn = iconFor(name, useTheme() === 'dark');
  if (!drawn) return null;
  return (
    <svg
      className={className}
      style={style}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.6}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {ICONS[drawn]}
    </svg>
  );
}
