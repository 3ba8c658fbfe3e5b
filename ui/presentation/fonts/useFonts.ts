import { useEffect, useState } from 'react';
import { listFonts, registerFont, subscribeFonts, type FontRecord } from './fontStore';

/**
 * The stored fonts, reloaded after every add, rename and remove. With `shouldLoadFonts` each
 * listed font is registered with the document so views can show text in it.
 */
export function useFonts({ shouldLoadFonts = false }: { shouldLoadFonts?: boolean } = {}) {
  const [fonts, setFonts] = useState<FontRecord[]>([]);
  useEffect(() => {
    let live = true;
    const load = async () => {
      const list = await listFonts();
      if (!live) return;
      setFonts(list);
      // A font the engine rejects stays listed; it just is not shown in its own face.
      if (shouldLoadFonts) await Promise.allSettled(list.map(registerFont));
    };
    // Without IndexedDB the list stays empty rather than breaking the view.
    const reload = () => void load().catch(() => live && setFonts([]));
    reload();
    const stop = subscribeFonts(reload);
    return () => {
      live = false;
      stop();
    };
  }, [shouldLoadFonts]);
  return fonts;
}
