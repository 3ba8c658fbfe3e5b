import { Button, Input, Spin, Tabs } from 'antd';
import { useEffect, useState } from 'react';
import { getIconClasses, isSuccess, searchIcons } from '../../client';
import { IconCoverType, type IconRecord } from '../../model/records';
import { EmptyState } from '../../presentation/components/EmptyState';
import { isEn } from '../../presentation/i18n/translate';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { FolderIcon } from './FolderIcon';

/** An icon of the service's icon library. */
interface LibraryIcon {
  id: string | number;
  type: number;
  content: string;
  adaptive: boolean;
}

interface IconClass {
  id: string | number;
  titleEn: string;
  titleCn: string;
  contents: LibraryIcon[];
}

const asRecord = (icon: LibraryIcon): IconRecord => ({
  coverType: (icon.type === IconCoverType.Emoji
    ? IconCoverType.Emoji
    : icon.type) as IconRecord['coverType'],
  coverContent: icon.content,
  coverAdaptive: icon.adaptive,
});

function IconGrid({
  icons,
  onPick,
}: {
  icons: LibraryIcon[];
  onPick: (icon: LibraryIcon) => void;
}) {
  return (
    <div className="icon-picker__grid" role="listbox">
      {icons.map((icon) => (
        <button
          key={`${icon.id}-${icon.content}`}
          type="button"
          role="option"
          aria-selected={false}
          aria-label={icon.content}
          className="icon-picker__icon"
          onClick={() => onPick(icon)}
        >
          <FolderIcon icon={asRecord(icon)} size={24} />
        </button>
      ))}
    </div>
  );
}

/**
 * The icon picker of folders and smart folders: recommended icons for a name, the library's
 * classes as tabs, and a search. Choosing previews; Confirm or Reset commits.
 */
export function IconPicker({
  recommendKeywords,
  resetable,
  onInit,
  onChange,
  onOk,
}: {
  recommendKeywords?: string;
  resetable?: boolean;
  onInit?: () => void;
  onChange: (cancelled: boolean, icon?: IconRecord) => void;
  onOk: () => void;
}) {
  const { t, tc } = useTranslation('collection');
  const [loading, setLoading] = useState(true);
  const [recommended, setRecommended] = useState<LibraryIcon[]>([]);
  const [classes, setClasses] = useState<IconClass[]>([]);
  const [tab, setTab] = useState<string>('');
  const [text, setText] = useState('');
  const [found, setFound] = useState<LibraryIcon[] | null>(null);
  const [searching, setSearching] = useState(false);

  useEffect(() => {
    let live = true;
    void (async () => {
      let first = '';
      if (recommendKeywords) {
        const reply = await searchIcons({ keyword: recommendKeywords, split: false });
        const icons = isSuccess(reply) ? ((reply.data.data ?? []) as LibraryIcon[]) : [];
        if (live) setRecommended(icons);
        if (icons.length > 0) first = 'recommended';
      }
      const reply = await getIconClasses({ detail: true });
      const list = isSuccess(reply) ? ((reply.data.data ?? []) as IconClass[]) : [];
      if (!live) return;
      setClasses(list);
      setTab(first || String(list[0]?.id ?? ''));
      setLoading(false);
      onInit?.();
    })();
    return () => {
      live = false;
    };
    // Loaded once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const search = async (value: string) => {
    setText(value);
    const keyword = value.trim();
    if (keyword === '') {
      setFound(null);
      return;
    }
    setSearching(true);
    const reply = await searchIcons({ keyword, split: true });
    // A newer search cancels this one; only a real answer replaces the results.
    if (isSuccess(reply)) setFound((reply.data.data ?? []) as LibraryIcon[]);
    setSearching(false);
  };

  const pick = (icon: LibraryIcon) => onChange(false, asRecord(icon));
  if (loading) {
    return (
      <div className="icon-picker icon-picker--loading">
        <Spin size="small" />
      </div>
    );
  }
  const tabs = [
    ...(recommended.length > 0
      ? [
          {
            key: 'recommended',
            label: t('tj推荐'),
            children: <IconGrid icons={recommended} onPick={pick} />,
          },
        ]
      : []),
    ...classes.map((item) => ({
      key: String(item.id),
      label: isEn() ? item.titleEn : item.titleCn,
      children: <IconGrid icons={item.contents ?? []} onPick={pick} />,
    })),
  ];
  return (
    <div className="icon-picker" role="dialog" aria-label={t('ghtb更换图标')}>
      <Input
        autoFocus
        allowClear
        placeholder={t('ss搜索')}
        value={text}
        onChange={(event) => void search(event.target.value)}
      />
      <div className="icon-picker__body">
        {found !== null ? (
          searching ? (
            <Spin size="small" />
          ) : found.length === 0 ? (
            <EmptyState text={t('mypptb没有匹配的图标')} />
          ) : (
            <IconGrid icons={found} onPick={pick} />
          )
        ) : (
          <Tabs size="small" activeKey={tab} onChange={setTab} items={tabs} />
        )}
      </div>
      <div className="icon-picker__footer">
        {resetable && (
          <Button
            onClick={() => {
              // Reset returns to the default glyph, whatever was previewed.
              onChange(false);
              onOk();
            }}
          >
            {t('cz重置')}
          </Button>
        )}
        <span className="icon-picker__spacer" />
        <Button onClick={() => onChange(true)}>{tc('qx取消')}</Button>
        <Button type="primary" onClick={onOk}>
          {t('qr确认')}
        </Button>
      </div>
    </div>
  );
}
