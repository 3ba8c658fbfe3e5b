import { getFileUrl } from '../../client';
import { IconCoverType, type IconRecord } from '../../model/records';
import { Icon } from '../../shell/icons/Icon';

/**
 * A folder's icon: an emoji, an image (drawn in the text colour when adaptive), or the default
 * glyph. A previewed icon is drawn instead of the folder's own.
 */
export function FolderIcon({
  icon,
  preview,
  size = 16,
  fallback = 'icon_folder',
}: {
  icon: IconRecord;
  preview?: IconRecord;
  size?: number;
  fallback?: string;
}) {
  const { coverType, coverContent, coverAdaptive } = preview ?? icon;
  if (coverType === IconCoverType.Emoji && coverContent) {
    return (
      <span
        className="folder-icon folder-icon--emoji"
        style={{ fontSize: size }}
        aria-hidden="true"
      >
        {coverContent}
      </span>
    );
  }
  if (coverType !== undefined && coverType > 0 && coverContent) {
    const url = getFileUrl({ key: coverContent });
    if (coverAdaptive) {
      // The image as a mask filled with the text colour, so it follows the theme.
      return (
        <span
          className="folder-icon folder-icon--mask"
          aria-hidden="true"
          style={{
            width: size,
            height: size,
            backgroundColor: 'currentColor',
            mask: `url("${url}") center / contain no-repeat`,
            WebkitMask: `url("${url}") center / contain no-repeat`,
          }}
        />
      );
    }
    return <img className="folder-icon" src={url} width={size} height={size} alt="" />;
  }
  return <Icon name={fallback} size={size} />;
}
