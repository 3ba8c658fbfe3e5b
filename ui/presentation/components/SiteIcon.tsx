import { useState } from 'react';
import { Icon } from '../../shell/icons/Icon';

/** A site's 16-pixel icon; the link glyph when it has none or it fails to load. */
export function SiteIcon({ src }: { src: string }) {
  const [failed, setFailed] = useState(false);
  if (!src || failed) return <Icon name="icon_type_link" size={16} className="site-icon" />;
  return (
    <img
      className="site-icon"
      src={src}
      alt=""
      width={16}
      height={16}
      loading="lazy"
      onError={() => setFailed(true)}
    />
  );
}
