import { environment, type Environment } from '../../client';

/** A row of the about page: its label key, the address, and what it shows of it. */
export interface AboutRow {
  label: string;
  url: string;
  shown: string;
}

const SOCIAL_LABELS: Record<string, string> = {
  weibo: 'wb微博',
  bilibili: 'Bilibili',
  wechat: 'wxgzh微信公众号',
  blog: 'bk博客',
  x: 'X',
  youtube: 'YouTube',
};

/** An address as the page shows it: without "https://". */
export const shownAddress = (url: string) => url.replace(/^https:\/\//, '');

const row = (label: string, url: string, shown = shownAddress(url)): AboutRow => ({
  label,
  url,
  shown,
});

/**
 * The about page's links after "User Guide": help, the feedback board (region "cn"), the
 * changelog, the support address, then the region's social pages.
 */
export function aboutRows(env: Environment = environment): AboutRow[] {
  return [
    row('bzyzc帮助与支持', env.helpURL),
    ...(env.region === 'cn' ? [row('fkytp反馈与投票', env.feedbackURL)] : []),
    row('gxrz更新日志', env.changelogURL),
    row('yx邮箱', `mailto:${env.supportEmail}`, env.supportEmail),
    ...Object.entries(env.socialPages).map(([name, url]) => row(SOCIAL_LABELS[name] ?? name, url)),
  ];
}
