import deployment from '../../config/settings.json';

export type Region = 'cn' | 'global';
export type DeploymentSettings = typeof deployment;

/** The addresses and switches one build of the interface runs with. */
export interface Environment {
  region: Region;
  buildMode: string;
  isProd: boolean;
  target: string;
  version: string;
  serviceDomain: string;
  /** The other region's (or this region's) domains, used to rewrite texts for "global". */
  cnDomain: string;
  globalDomain: string;
  serviceOrigin: string;
  webAppURL: string;
  socketOrigin: string;
  imageHost: string;
  resourceHost: string;
  fileHost: string;
  uploadHost: string;
  updateManifestURL: string;
  helpURL: string;
  /** Store pages of the browser extension. */
  extensionStores: DeploymentSettings['extensions'];
  /** Download files and store pages of the apps; an empty address is not published yet. */
  downloads: DeploymentSettings['downloads'];
  supportEmail: string;
  /** Where a Readwise user finds the access token to paste. */
  readwiseTokenPage: string;
  feedbackURL: string;
  changelogURL: string;
  /** The service's social-media pages of this region, by name. */
  socialPages: Readonly<Record<string, string>>;
  analyticsId: string;
  changelogAppId: string;
  captchaAppId: string;
}

/** Input limits published beside the addresses for the views (characters). */
export const folderMaxLength = 30;
export const tagMaxLength = 30;
export const searchMaxLength = 50;

/**
 * Accepts only an http(s) origin from the host's hand-over; anything else is ignored so a bad
 * value cannot point the interface at a non-web scheme.
 */
function runtimeOrigin(value: string | undefined): string | undefined {
  if (!value) return undefined;
  try {
    const url = new URL(value);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.origin : undefined;
  } catch {
    return undefined;
  }
}

type FileHosts = Pick<Environment, 'imageHost' | 'resourceHost' | 'fileHost' | 'uploadHost'>;

const fileHosts = (service: DeploymentSettings['service']): FileHosts => ({
  imageHost: service.imageHost,
  resourceHost: service.resourceHost,
  fileHost: service.fileHost,
  uploadHost: service.uploadHost,
});

/**
 * A service handed over at run time (the embedded or a local one) also stands in for the object
 * storage: it takes uploads at its root and serves files under "/files/…". In the global flavour
 * the image host is the resizing service.
 */
const localFileHosts = (origin: string, region: Region): FileHosts => ({
  imageHost: `${origin}/files/${region === 'global' ? 'resize' : 'image'}`,
  resourceHost: `${origin}/files/resource`,
  fileHost: `${origin}/files/file`,
  uploadHost: origin,
});

/** Derives the environment from the deployment settings and the host's run-time hand-over. */
export function resolveEnvironment(
  settings: DeploymentSettings,
  runtime?: VantuRuntime,
): Environment {
  const region: Region = settings.region === 'global' ? 'global' : 'cn';
  const isProd = settings.buildMode === 'prod';
  const { service } = settings;
  const domain = region === 'global' ? service.globalDomain : service.cnDomain;
  const serviceDomain = isProd ? domain : `test.${domain}`;
  const localOrigin = runtimeOrigin(runtime?.serviceOrigin);
  const serviceOrigin = localOrigin ?? `https://${serviceDomain}`;
  return {
    region,
    buildMode: settings.buildMode,
    isProd,
    target: settings.target,
    version: settings.version,
    serviceDomain,
    cnDomain: service.cnDomain,
    globalDomain: service.globalDomain,
    serviceOrigin,
    webAppURL: `${serviceOrigin}/my`,
    socketOrigin:
      runtimeOrigin(runtime?.socketOrigin) ??
      (region === 'global' ? service.globalSocketHost : service.cnSocketHost),
    ...(localOrigin ? localFileHosts(localOrigin, region) : fileHosts(service)),
    updateManifestURL: settings.update.manifestUrl,
    helpURL: settings.help[region],
    extensionStores: settings.extensions,
    downloads: settings.downloads,
    supportEmail: settings.about.supportEmail,
    readwiseTokenPage: settings.integrations.readwiseTokenPage,
    feedbackURL: settings.about.feedback,
    changelogURL: settings.about.changelog,
    socialPages: settings.about.social[region],
    analyticsId: settings.analytics.measurementId,
    changelogAppId: settings.changelog.appId,
    captchaAppId: settings.captcha.appId,
  };
}

/** The environment of this page, fixed when the page loads. */
export const environment: Environment = resolveEnvironment(
  deployment,
  typeof window === 'undefined' ? undefined : window.__VANTU_RUNTIME__,
);

/**
 * The API base URL. Outside production builds a non-empty local `test_api` replaces it, so it is
 * read on every request rather than once.
 */
export function apiBaseURL(env: Environment = environment): string {
  if (!env.isProd) {
    const override = localStorage.getItem('test_api');
    if (override) return override.replace(/\/$/, '');
  }
  return `${env.serviceOrigin}/c/api`;
}
