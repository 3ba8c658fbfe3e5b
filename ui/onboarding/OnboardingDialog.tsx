import { useQuery } from '@tanstack/react-query';
import { Button, Modal, Segmented } from 'antd';
import {
  useEffect,
  useRef,
  useState,
  type Dispatch,
  type RefObject,
  type SetStateAction,
} from 'react';
import { environment, onboarding, onboardingConfig, type SuggestedArticle } from '../client';
import { queryKeys } from '../model/queryCache';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { usePrefersReducedMotion } from '../presentation/reducedMotion';
import { browserOfAgent } from './browserOfAgent';
import { useOnboardingActor } from './onboardingActor';
import { usePlayableAddress } from './usePlayableAddress';
import './onboarding.css';

const DIALOG_WIDTH = 630;
const ROTATE_MS = 3000;
// The top of the article grid fades once it is scrolled; the bottom until it is scrolled this far.
const BOTTOM_MASK_UNTIL = 66;

const media = (path: string) => `${onboardingConfig()?.baseURL ?? ''}${path}`;

/** The first-run dialog over the workspace: how to save, suggested articles, a feature tour. */
export function OnboardingDialog() {
  const { t } = useTranslation('inbox');
  const { snapshot, send } = useOnboardingActor();
  const step = snapshot.matches('welcome')
    ? 'welcome'
    : snapshot.matches('recommend')
      ? 'recommend'
      : snapshot.matches('explore')
        ? 'explore'
        : null;
  const collected = snapshot.matches({ recommend: 'collected' });
  const title =
    step === 'welcome'
      ? t('rhbc如何保存')
      : step === 'recommend'
        ? t(collected ? 'qbjx全部就绪' : 'ksyd开始阅读')
        : t('sygdgn试用更多功能');
  return (
    <Modal
      open={step !== null}
      title={title}
      width={DIALOG_WIDTH}
      centered
      closable={false}
      maskClosable={false}
      keyboard={false}
      footer={null}
      destroyOnHidden
      className="onboarding"
    >
      {step === 'welcome' && <WelcomeStep onNext={() => send({ type: 'next' })} />}
      {step === 'recommend' && (
        <RecommendStep
          collected={collected}
          saving={snapshot.context.isSaving}
          onCollect={(cardIds) => send({ type: 'collect', cardIds })}
          onSkip={() => send({ type: 'skip' })}
          onMore={() => send({ type: 'moreInfo' })}
        />
      )}
      {step === 'explore' && <ExploreStep onStart={() => send({ type: 'start' })} />}
    </Modal>
  );
}

function openLink(link: string) {
  const config = onboardingConfig();
  if (config?.platform === 'windows') config.interceptLink(link);
  else window.open(link, '_blank', 'noopener');
}

function WelcomeStep({ onNext }: { onNext: () => void }) {
  const { t } = useTranslation('inbox');
  // The desktop app has no browser of its own to add an extension to.
  const browser =
    onboardingConfig()?.platform === 'windows' ? null : browserOfAgent(navigator.userAgent);
  const name = browser && ` ${browser[0]!.toUpperCase()}${browser.slice(1)} `;
  // WebKitGTK plays WebM where it has no MP4 support; other engines take the MP4.
  const webm = document.createElement('video').canPlayType('video/mp4') === '';
  const clip = usePlayableAddress(media(`/videos/onboarding/extension.${webm ? 'webm' : 'mp4'}`));
  return (
    <div className="onboarding__step">
      <p className="onboarding__lead">{t('yjbcwy一键保存网页')}</p>
      <video
        className="onboarding__video"
        src={clip}
        width={566}
        height={343}
        autoPlay
        muted
        loop
        playsInline
      />
      <div className="onboarding__actions">
        {browser ? (
          <>
            <Button onClick={() => openLink(environment.extensionStores[browser])}>
              {t('hqkz获取扩展', { browser: name })}
            </Button>
            <Button type="link" onClick={() => openLink('/download')}>
              {t('gdxz更多下载')}
            </Button>
          </>
        ) : (
          <Button onClick={() => openLink('/download')}>{t('hqkzjgd获取扩展及更多')}</Button>
        )}
        <Button type="primary" onClick={onNext}>
          {t('yazjx已安装继续')}
        </Button>
      </div>
    </div>
  );
}

function RecommendStep({
  collected,
  saving,
  onCollect,
  onSkip,
  onMore,
}: {
  collected: boolean;
  saving: boolean;
  onCollect: (ids: string[]) => void;
  onSkip: () => void;
  onMore: () => void;
}) {
  const { t } = useTranslation('inbox');
  const articles = useQuery({
    queryKey: queryKeys.onboardingArticles,
    queryFn: () => onboarding.getOnboardingArticles(),
    refetchOnWindowFocus: false,
  });
  const list = articles.data ?? [];
  const [scrolled, setScrolled] = useState(0);
  return (
    <div className="onboarding__step">
      {!collected && (
        <Button type="text" className="onboarding__skip" onClick={onSkip}>
          {t('tg跳过')}
        </Button>
      )}
      <p className="onboarding__lead">{t(collected ? 'zbhl准备好了' : 'sjwz随机文章')}</p>
      <div className="onboarding__grid-frame">
        <ul
          className="onboarding__grid"
          aria-label={t('ksyd开始阅读')}
          onScroll={(event) => setScrolled(event.currentTarget.scrollTop)}
        >
          {list.map((article) => (
            <ArticleTile key={article.userSearchEngineID} article={article} />
          ))}
        </ul>
        {scrolled > 0 && <div className="onboarding__mask is-top" />}
        {scrolled < BOTTOM_MASK_UNTIL && <div className="onboarding__mask is-bottom" />}
        {collected && <Celebration />}
      </div>
      <div className="onboarding__actions">
        {collected ? (
          <Button type="primary" onClick={onMore}>
            {t('ljgdgn了解更多功能')}
          </Button>
        ) : (
          <Button
            type="primary"
            loading={saving}
            disabled={list.length === 0}
            onClick={() => onCollect(list.map((article) => article.userSearchEngineID))}
          >
            {t('qbbcdVantu全部保存到Vantu')}
          </Button>
        )}
      </div>
    </div>
  );
}

function ArticleTile({ article }: { article: SuggestedArticle }) {
  const oss = onboardingConfig()?.ossURL ?? '';
  return (
    <li className="onboarding__article">
      {article.cover && <img src={`${oss}/${article.cover}`} alt="" />}
      <div>
        <strong>{article.title}</strong>
        {/* The bundled articles have no web address; their summary stands in. */}
        <span>{article.targetURL || article.description}</span>
      </div>
    </li>
  );
}

/** A short burst of sparks around the tick; nothing moves for users who ask for less motion. */
function Celebration() {
  return (
    <div className="onboarding__celebration" aria-hidden>
      {Array.from({ length: 12 }, (_, i) => (
        <span
          key={i}
          className="onboarding__spark"
          style={{ '--turn': `${i / 12}turn` } as object}
        />
      ))}
      <img src={media('/images/onboarding/collected.png')} alt="" />
    </div>
  );
}

type Topic = 'wechat' | 'mark' | 'insight';

function ExploreStep({ onStart }: { onStart: () => void }) {
  const { t } = useTranslation('inbox');
  const region = onboardingConfig()?.region ?? 'cn';
  const topics: { value: Topic; label: string }[] = [
    ...(region === 'cn' ? [{ value: 'wechat' as const, label: t('wxzfsc微信转发收藏') }] : []),
    { value: 'mark', label: t('bz标注') },
    { value: 'insight', label: t('AIdcywAI洞察与问AI') },
  ];
  const [topic, setTopic] = useState<Topic>(topics[0]!.value);
  const step = useRef<HTMLDivElement>(null);
  useRotation(
    topics.map((entry) => entry.value),
    setTopic,
    step,
  );
  const picture = topic === 'insight' && region === 'gb' ? 'insight_gb' : topic;
  return (
    <div className="onboarding__step" ref={step}>
      <Segmented options={topics} value={topic} onChange={(value) => setTopic(value as Topic)} />
      <img
        className="onboarding__topic"
        src={media(`/images/onboarding/${picture}.png`)}
        alt={topics.find((entry) => entry.value === topic)?.label}
      />
      <div className="onboarding__actions">
        <Button type="primary" onClick={onStart}>
          {t('mshyd马上阅读')}
        </Button>
      </div>
    </div>
  );
}

/**
 * Moves to the next topic every 3 s while the pointer is outside the dialog: the first movement
 * outside starts it, entering stops it, leaving starts it again.
 */
function useRotation(
  values: readonly Topic[],
  setTopic: Dispatch<SetStateAction<Topic>>,
  within: RefObject<HTMLElement | null>,
) {
  const [outside, setOutside] = useState(false);
  useEffect(() => {
    const onMove = (event: MouseEvent) => {
      const dialog = within.current?.closest('.ant-modal-content');
      setOutside(!(dialog && event.target instanceof Node && dialog.contains(event.target)));
    };
    window.addEventListener('mousemove', onMove);
    return () => window.removeEventListener('mousemove', onMove);
  }, [within]);
  const reduceMotion = usePrefersReducedMotion();
  const order = values.join();
  useEffect(() => {
    if (!outside || reduceMotion) return;
    const list = order.split(',') as Topic[];
    const timer = setInterval(() => {
      setTopic((current) => list[(list.indexOf(current) + 1) % list.length]!);
    }, ROTATE_MS);
    return () => clearInterval(timer);
  }, [outside, reduceMotion, order, setTopic]);
}
