import { Button, Spin } from 'antd';
import { useState } from 'react';
import { getFileUrl } from '../../client';
import { hostOf } from '../../model/cardRules';
import type { Card } from '../../model/records';
import { EmptyState } from '../../presentation/components/EmptyState';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { TypeIcon } from '../../workspace/cardList/BookmarkCard';
import { loadMorePreview, SmartFolderDialogStore as Dialog } from './smartFolderDialog';
import { TYPE_FILTERS } from '../../model/options';
import { CONDITION_GROUPS } from './smartFolderForm';

const NAMESPACES = ['insight', 'card'] as const;

/** The label of a condition choice such as "showMark-1". */
export function useConditionLabel() {
  const { t } = useTranslation(NAMESPACES);
  return (choice: string) => {
    for (const group of CONDITION_GROUPS) {
      const option = group.options.find((o) => choice === `${group.field}-${o.value}`);
      if (option) return t(option.label, { days: option.days });
    }
    return t('qb全部');
  };
}

function PreviewRow({ card }: { card: Card }) {
  const [coverFailed, setCoverFailed] = useState(false);
  return (
    <li className="smart-preview__row">
      {card.cover && !coverFailed ? (
        <img
          className="smart-preview__cover"
          src={getFileUrl({ key: card.cover, type: 'bookmarkCover' })}
          alt=""
          loading="lazy"
          onError={() => setCoverFailed(true)}
        />
      ) : (
        <span className="smart-preview__cover smart-preview__cover--glyph">
          <Icon name="icon_type_link" size={20} />
        </span>
      )}
      <span className="smart-preview__text">
        <span className="smart-preview__title">{card.title}</span>
        <span className="smart-preview__description">
          {card.description || hostOf(card.targetURL ?? '')}
        </span>
      </span>
      <TypeIcon card={card} />
    </li>
  );
}

/** The summary of the chosen conditions and the matching cards, paged as they scroll in. */
export function PreviewPage({ onBack }: { onBack: () => void }) {
  const { t } = useTranslation(NAMESPACES);
  const conditionLabel = useConditionLabel();
  const values = Dialog((state) => state.values);
  const total = Dialog((state) => state.previewTotalCounts ?? 0);
  const cards = Dialog((state) => state.previewBookmarks);
  const loadingMore = Dialog((state) => state.loadingMore);
  const types = values.filters.length === 0 ? [-1] : values.filters;
  const typeLabels = types.map((value) =>
    t(TYPE_FILTERS.find((choice) => choice.value === value)?.label ?? 'qb全部'),
  );
  const conditions = values.condition.filter((choice) => choice !== '0');
  const keywords = values.keywords.map((row) => row.keyword.trim()).filter(Boolean);
  const combine = values.filterCondition === 1 ? t('qbtj全部条件') : t('rytj任意条件');
  return (
    <div className="smart-preview">
      <div className="smart-preview__header">
        <IconButton label={t('fh返回')} icon={<Icon name="icon_chevron_left" />} onClick={onBack} />
        <h2 className="smart-preview__heading">{t('ylgpp预览个匹配', { count: total })}</h2>
      </div>
      <dl className="smart-preview__summary">
        <dt>{t('lx类型')}</dt>
        <dd>{typeLabels.join('，')}</dd>
        <dt>{t('tj条件')}</dt>
        <dd>{conditions.length > 0 ? conditions.map(conditionLabel).join('，') : t('qb全部')}</dd>
        <dt>{t('gjc关键词')}</dt>
        <dd>{keywords.length > 0 ? `${combine}: ${keywords.join('、')}` : combine}</dd>
      </dl>
      {cards.length === 0 ? (
        <EmptyState text={t('mypp没有匹配')} />
      ) : (
        <ul
          className="smart-preview__list"
          aria-label={t('ylgpp预览个匹配', { count: total })}
          onScroll={(event) => {
            const list = event.currentTarget;
            // Within two rows of the end: the next page.
            if (list.scrollTop + list.clientHeight >= list.scrollHeight - 104) {
              void loadMorePreview();
            }
          }}
        >
          {cards.map((card) => (
            <PreviewRow key={card.userSearchEngineID} card={card} />
          ))}
          {loadingMore && (
            <li className="smart-preview__more">
              <Spin size="small" />
            </li>
          )}
        </ul>
      )}
      <div className="smart-dialog__footer">
        <Button onClick={onBack}>{t('fh返回')}</Button>
      </div>
    </div>
  );
}
