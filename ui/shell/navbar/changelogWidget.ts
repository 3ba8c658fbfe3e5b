import { environment } from '../../client';

type CannyCall = (command: string, options: Record<string, unknown>) => void;

/** The widget's id is a setting; a value of another shape leaves the badge out. */
export const isChangelogAppId = (id: string) => /^[0-9a-f]{24}$/i.test(id);

/**
 * Starts the changelog widget on the badges marked `data-canny-changelog`, loading its script
 * first when it is not there yet; a script element already on the page is reused.
 */
export function startChangelogWidget(appId: string, env = environment): void {
  const init = () =>
    (window as unknown as { Canny?: CannyCall }).Canny?.('initChangelog', {
      appID: appId,
      position: 'right',
      align: 'bottom',
    });
  if ((window as { Canny?: unknown }).Canny) {
    init();
    return;
  }
  let script = document.querySelector<HTMLScriptElement>('script[data-sdk="canny"]');
  if (!script) {
    script = document.createElement('script');
    script.dataset.sdk = 'canny';
    script.async = true;
    script.src = `${env.webAppURL}/canny_changelog_sdk.js`;
    document.body.appendChild(script);
  }
  script.addEventListener('load', init, { once: true });
}
