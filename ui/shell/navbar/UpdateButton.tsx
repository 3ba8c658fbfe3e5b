import { Tooltip } from 'antd';
import { useEffect, useState } from 'react';
import { environment } from '../../client';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { desktopBridge } from '../desktopBridge';
import { Icon } from '../icons/Icon';

/** One check per page life: later mounts of the bar reuse its answer. */
let check: Promise<boolean> | undefined;

function newerVersionOffered(): Promise<boolean> {
  check ??= desktopBridge.updater.checkUpdate().then(
    (result) => result.shouldUpdate,
    // A failed check leaves the button hidden, without a word.
    () => false,
  );
  return check;
}

/** For tests: forget the page's check. */
export function resetUpdateCheck() {
  check = undefined;
}

/** The update icon in the navigation bar's footer, shown once a newer version is offered. */
export function UpdateButton() {
  const { t } = useTranslation('inbox');
  const [offered, setOffered] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const desktop = environment.target === 'desktop';

  useEffect(() => {
    if (!desktop) return;
    let live = true;
    void newerVersionOffered().then((shown) => live && setOffered(shown));
    return () => {
      live = false;
    };
  }, [desktop]);

  if (!offered) return null;
  const tip = t('ybbgx有新版本点击更新');
  return (
    <>
      <Tooltip title={tip} placement="right">
        <button
          type="button"
          className="nav-bar__settings nav-bar__update"
          aria-label={tip}
          onClick={() => setConfirming(true)}
        >
          <Icon name="icon_windows_update" size={20} />
        </button>
      </Tooltip>
      <ConfirmDialog
        open={confirming}
        title={t('zbgx准备更新')}
        confirmText={t('tcbaz退出并安装')}
        onCancel={() => setConfirming(false)}
        onConfirm={() => {
          // The app quits and comes back as the new version; a failure leaves the button to retry.
          desktopBridge.updater.installUpdate().catch(() => {});
          return true;
        }}
      >
        {t('xbbyzbhaz新版本已准备好安装')}
      </ConfirmDialog>
    </>
  );
}
