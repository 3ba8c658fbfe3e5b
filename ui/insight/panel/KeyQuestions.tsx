import { useState } from 'react';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { SectionHeading } from './SectionHeading';
import type { QuestionAnswer } from './insightRules';

/** The insight's questions, each opening its answer, and the way to ask more. */
export function KeyQuestions({ qas, onAskMore }: { qas: QuestionAnswer[]; onAskMore: () => void }) {
  const { t } = useTranslation('insight');
  const [open, setOpen] = useState<ReadonlySet<number>>(new Set());
  const allOpen = qas.length > 0 && open.size === qas.length;
  const toggle = (index: number) =>
    setOpen((shown) => {
      const next = new Set(shown);
      if (!next.delete(index)) next.add(index);
      return next;
    });

  return (
    <section className="insight-section" aria-labelledby="insight-key-questions">
      <div className="insight-section__top">
        <SectionHeading id="insight-key-questions" textKey="gjwt关键问题" />
        {qas.length > 0 && (
          <button
            type="button"
            className="insight-link"
            onClick={() => setOpen(allOpen ? new Set() : new Set(qas.map((_, index) => index)))}
          >
            {allOpen ? t('sqqb收起全部') : t('zkqb展开全部')}
          </button>
        )}
      </div>
      <ul className="insight-questions">
        {qas.map((qa, index) => (
          <li key={index} className={open.has(index) ? 'is-open' : ''}>
            <button
              type="button"
              className="insight-questions__q"
              aria-expanded={open.has(index)}
              onClick={() => toggle(index)}
            >
              <Icon name="icon_chevron_right" size={16} />
              <span>{qa.q}</span>
            </button>
            <div className="insight-questions__a" aria-hidden={!open.has(index)}>
              <p>{qa.a}</p>
            </div>
          </li>
        ))}
      </ul>
      <button type="button" className="insight-link" onClick={onAskMore}>
        {t('twgdwt提问更多问题')}
      </button>
    </section>
  );
}
