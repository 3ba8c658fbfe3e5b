import { useQuery } from '@tanstack/react-query';
import { Button, Modal } from 'antd';
import { useEffect, useState } from 'react';
import { environment, onboardingConfig, type GuideContent, type UserGuides } from '../client';
import { userGuidesQuery } from '../model/serviceQueries';
import { EmptyState } from '../presentation/components/EmptyState';
import { IconButton } from '../presentation/components/IconButton';
import { SkeletonRows } from '../presentation/components/SkeletonRows';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { Icon } from '../shell/icons/Icon';
import './userGuide.css';

type Guide = UserGuides['guide'][number]['data'][number];

const PANEL_WIDTH = 780;
// The catalogue headings' bars take these colours in turn.
const BAR_COLOURS = ['var(--color-theme)', '#E56B44', '#59A189', '#E5B254', '#7869EB'];

/** The panel is the window's height less 274 px, kept between 400 and 750 px. */
export const guidePanelHeight = (windowHeight: number) =>
  Math.min(750, Math.max(400, windowHeight - 274));

const follow = (link: string) => onboardingConfig()?.interceptLink(link);

/** Help articles the service publishes: catalogues of guides, each opening onto its entries. */
export function UserGuideDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t, language } = useTranslation(['inbox', 'card']);
  const guides = useQuery({ ...userGuidesQuery(language), enabled: open });
  const [chosen, setChosen] = useState<Guide | null>(null);
  const [scrolled, setScrolled] = useState(false);
  const [height, setHeight] = useState(() => guidePanelHeight(window.innerHeight));
  useEffect(() => {
    const onResize = () => setHeight(guidePanelHeight(window.innerHeight));
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  const show = (guide: Guide | null) => {
    setChosen(guide);
    setScrolled(false);
  };

  return (
    <Modal
      open={open}
      width={PANEL_WIDTH}
      centered
      footer={null}
      closable={false}
      destroyOnHidden
      afterClose={() => show(null)}
      onCancel={onClose}
      className="user-guide"
      rootClassName="user-guide-root"
      title={t('yhzn用户指南')}
      styles={{ body: { height } }}
    >
      <header className={scrolled ? 'user-guide__header is-scrolled' : 'user-guide__header'}>
        {chosen ? (
          <IconButton
            label={t('fh返回')}
            icon={<Icon name="icon_chevron_left" />}
            onClick={() => show(null)}
          />
        ) : (
          <Button type="link" onClick={() => follow(environment.helpURL)}>
            {t('bzyzc帮助与支持')}
          </Button>
        )}
        <h2>{chosen ? chosen.title : t('yhzn用户指南')}</h2>
        <Button type="text" onClick={onClose}>
          {t('gb关闭')}
        </Button>
      </header>
      <div
        key={chosen?.title ?? 'home'}
        className={chosen ? 'user-guide__page is-entries' : 'user-guide__page'}
        onScroll={(event) => setScrolled(event.currentTarget.scrollTop > 0)}
      >
        {guides.isPending ? (
          <SkeletonRows count={4} variant="tile" label={t('zzjz正在加载')} />
        ) : guides.isError ? (
          <EmptyState
            tone="error"
            text={t('hqsjsb获取数据失败')}
            action={<Button onClick={() => void guides.refetch()}>{t('cs重试')}</Button>}
          />
        ) : chosen ? (
          <GuideEntries entries={chosen.content} />
        ) : (
          <Catalogues guides={guides.data.guide} onChoose={show} />
        )}
      </div>
    </Modal>
  );
}

function Catalogues({
  guides,
  onChoose,
}: {
  guides: UserGuides['guide'];
  onChoose: (guide: Guide) => void;
}) {
  return guides.map((catalogue, index) => (
    <section key={catalogue.catalog} className="user-guide__catalogue">
      <h3>
        <span
          className="user-guide__bar"
          style={{ background: BAR_COLOURS[index % BAR_COLOURS.length] }}
        />
        {catalogue.catalog}
      </h3>
      <ul className="user-guide__cards">
        {catalogue.data.map((guide) => (
          <li key={guide.title}>
            <button type="button" className="user-guide__card" onClick={() => onChoose(guide)}>
              <span>
                <strong>{guide.title}</strong>
                <small>{guide.subTitle}</small>
              </span>
              {guide.image && <img src={guide.image} alt="" />}
            </button>
          </li>
        ))}
      </ul>
    </section>
  ));
}

function GuideEntries({ entries }: { entries: GuideContent[] }) {
  return (
    <ul className="user-guide__entries">
      {entries.map((entry) => (
        <li key={entry.title} className="user-guide__entry">
          {entry.image && <img src={entry.image} alt="" />}
          <strong>{entry.title}</strong>
          <p className={entry.link ? 'is-short' : undefined}>{entry.description}</p>
          {entry.link && (
            <Button type="link" onClick={() => follow(entry.link)}>
              {entry.linkTitle}
            </Button>
          )}
        </li>
      ))}
    </ul>
  );
}
