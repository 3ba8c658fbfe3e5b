import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { viewerSize } from './layoutRules';
import { ReaderUI } from './readerState';

/** The zoomed image over the whole window; any click closes it. */
export function ImageViewer() {
  const src = ReaderUI((state) => state.zoomImageUrl);
  const [natural, setNatural] = useState<{ width: number; height: number } | null>(null);
  const [view, setView] = useState({ width: window.innerWidth, height: window.innerHeight });

  useEffect(() => {
    setNatural(null);
    const resize = () => setView({ width: window.innerWidth, height: window.innerHeight });
    window.addEventListener('resize', resize);
    return () => window.removeEventListener('resize', resize);
  }, [src]);

  if (!src) return null;
  const size = natural ? viewerSize(natural, view) : undefined;
  return createPortal(
    <div
      className="reader-image-viewer"
      role="dialog"
      aria-modal="true"
      onClick={() => ReaderUI.setState({ zoomImageUrl: null })}
    >
      <img
        src={src}
        alt=""
        style={size ? { width: size.width, height: size.height } : { visibility: 'hidden' }}
        onLoad={(event) =>
          setNatural({
            width: event.currentTarget.naturalWidth,
            height: event.currentTarget.naturalHeight,
          })
        }
      />
    </div>,
    document.body,
  );
}
