import { Button, Spin } from 'antd';
import { useEffect, useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { codeOf, CreateBookmark, getFolders, isSuccess } from '../../client';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import './quickSave.css';

/** The quick-save window closes itself this long after the card is saved. */
const CLOSE_AFTER_MS = 750;
const SIGNED_OUT = new Set([1000, -1006]);

type Phase = 'saving' | 'saved' | 'failed' | 'signedOut';

const hostOf = (url: string) => {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
};

/** Saves the page the bookmarklet sent, with its folder, tags and star, then closes. */
async function quickSave(params: URLSearchParams): Promise<Phase> {
  const folders = await getFolders(false, 'safe');
  if (SIGNED_OUT.has(codeOf(folders) ?? 0)) return 'signedOut';
  if (!isSuccess(folders)) return 'failed';
  const list = folders.data.data ?? [];
  const wanted = params.get('groupId');
  const folder = list.find((item) => item.groupId === wanted) ?? list[0];
  const url = params.get('url') ?? '';
  const tags = (params.get('tags') ?? '')
    .split(',')
    .map((tag) => tag.trim())
    .filter(Boolean);
  const reply = await CreateBookmark({
    type: 0,
    targetURL: url,
    title: params.get('title') || hostOf(url),
    description: params.get('description') ?? '',
    groupId: folder?.groupId,
    starTarget: params.get('starTarget') === 'true',
    tagsStr: tags,
  });
  return isSuccess(reply) ? 'saved' : 'failed';
}

/** `/tool/collection`: the bookmarklet's small window. */
export default function QuickSavePage() {
  const { t } = useTranslation('card');
  const [params] = useSearchParams();
  const [phase, setPhase] = useState<Phase>('saving');

  useEffect(() => {
    let live = true;
    void quickSave(params).then(
      (next) => live && setPhase(next),
      () => live && setPhase('failed'),
    );
    return () => {
      live = false;
    };
    // One save per window: the address does not change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  useEffect(() => {
    if (phase !== 'saved') return;
    const timer = setTimeout(() => window.close(), CLOSE_AFTER_MS);
    return () => clearTimeout(timer);
  }, [phase]);

  if (phase === 'signedOut') {
    const back = `${window.location.pathname}${window.location.search}`;
    return (
      <main className="quick-save quick-save--notice">
        <p>{t('qxdlVantu请先登录Vantu')}</p>
        <Button type="primary" href={`/signin?redirect_url=${encodeURIComponent(back)}`}>
          {t('dl登录')}
        </Button>
      </main>
    );
  }
  return (
    <main className="quick-save">
      <div className="quick-save__panel" role="status">
        {phase === 'saving' && <Spin />}
        {phase === 'saved' && <Icon name="icon_check" size={24} className="quick-save__check" />}
        <span>
          {phase === 'saving'
            ? t('zzbcdVantu正在保存到Vantu')
            : phase === 'saved'
              ? t('ybc已保存')
              : t('bcsbqsh保存失败请稍后')}
        </span>
      </div>
    </main>
  );
}
