import { Button } from 'antd';
import { useEffect, useState } from 'react';
import { replacePage, storeToken } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { desktopBridge } from '../../shell/desktopBridge';

/**
 * While the app can run its own library: the owner's way back in after signing out, without a
 * password (the host hands over a fresh session of the owner), or back from another service.
 */
export function LocalLibraryEntry() {
  const { t } = useTranslation('auth');
  const [available, setAvailable] = useState(false);
  const [opening, setOpening] = useState(false);

  useEffect(() => {
    let live = true;
    void desktopBridge.session.hasLocalLibrary().then((has) => live && setAvailable(has));
    return () => {
      live = false;
    };
  }, []);

  if (!available) return null;
  const open = () => {
    setOpening(true);
    desktopBridge.session.openLocalLibrary().then(
      (token) => {
        // Null: the host starts the interface again on its own library.
        if (token === null) return;
        storeToken(token, true);
        replacePage('/');
      },
      () => setOpening(false),
    );
  };
  return (
    <div className="local-library-entry">
      <Button size="large" block loading={opening} onClick={open}>
        {t('dkbjzlk打开本机资料库')}
      </Button>
    </div>
  );
}
