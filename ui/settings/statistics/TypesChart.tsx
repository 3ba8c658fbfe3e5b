import { Segmented } from 'antd';
import { useState } from 'react';
import { Bar, BarChart, Cell, LabelList, Pie, PieChart, XAxis } from 'recharts';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import type { KindCount } from './statisticsData';

const EMPTY_RING = [{ key: 'none', value: 1 }];

/** The card kinds as a ring: the centre names the total, or the kind under the pointer. */
function KindsPie({
  kinds,
  total,
  hovered,
  onHover,
}: {
  kinds: KindCount[];
  total: number;
  hovered: number | null;
  onHover: (index: number | null) => void;
}) {
  const { t } = useTranslation('settings/statistics');
  const focus = hovered === null ? null : kinds[hovered];
  return (
    <div className="statistics-pie">
      <PieChart width={240} height={200}>
        {total === 0 ? (
          <Pie
            data={EMPTY_RING}
            dataKey="value"
            innerRadius={40}
            outerRadius={70}
            isAnimationActive={false}
            stroke="none"
          >
            <Cell fill="var(--color-content-block1)" />
          </Pie>
        ) : (
          <Pie
            data={kinds}
            dataKey="value"
            nameKey="key"
            innerRadius={40}
            outerRadius={70}
            stroke="var(--color-aura2)"
            isAnimationActive={false}
            onMouseEnter={(_, index) => onHover(index)}
            onMouseLeave={() => onHover(null)}
          >
            {kinds.map((kind, index) => (
              <Cell
                key={kind.key}
                fill={kind.colour}
                opacity={hovered === null || hovered === index ? 1 : 0.35}
              />
            ))}
          </Pie>
        )}
      </PieChart>
      <div className="statistics-pie__centre" aria-live="polite">
        <span className="statistics-number">{focus ? focus.value : total}</span>
        <span className="statistics-pie__label">{focus ? t(focus.title) : t('kp卡片')}</span>
      </div>
    </div>
  );
}

/** One bar per kind with its count above it, growing upwards. */
function KindsBar({ kinds }: { kinds: KindCount[] }) {
  const { t } = useTranslation('settings/statistics');
  const data = kinds.map((kind) => ({ ...kind, name: t(kind.title) }));
  return (
    <BarChart
      width={560}
      height={220}
      data={data}
      margin={{ top: 24, right: 8, left: 8, bottom: 0 }}
    >
      <XAxis
        dataKey="name"
        tickLine={false}
        axisLine={{ stroke: 'var(--color-content-light-20)' }}
        tick={{ fill: 'var(--color-content-normal)', fontSize: 12 }}
        interval={0}
      />
      <Bar dataKey="value" animationDuration={800} radius={[4, 4, 0, 0]} maxBarSize={32}>
        {kinds.map((kind) => (
          <Cell key={kind.key} fill={kind.colour} />
        ))}
        <LabelList dataKey="value" position="top" fill="var(--color-content-heavy)" fontSize={12} />
      </Bar>
    </BarChart>
  );
}

/** "Types": the card kinds as a pie (with its legend) or as bars. */
export function TypesChart({ kinds, total }: { kinds: KindCount[]; total: number }) {
  const { t } = useTranslation('settings/statistics');
  const [shape, setShape] = useState<'pie' | 'bar'>('pie');
  const [hovered, setHovered] = useState<number | null>(null);
  return (
    <div className="statistics-types" role="figure" aria-label={t('kplxtb卡片类型图表')}>
      <Segmented
        value={shape}
        onChange={(value) => setShape(value as 'pie' | 'bar')}
        options={[
          { value: 'pie', label: t('bt饼图') },
          { value: 'bar', label: t('zzt柱状图') },
        ]}
      />
      {shape === 'pie' ? (
        <div className="statistics-types__pie">
          <KindsPie kinds={kinds} total={total} hovered={hovered} onHover={setHovered} />
          <ul className="statistics-legend">
            {kinds.map((kind, index) => (
              <li
                key={kind.key}
                className={
                  hovered === index
                    ? 'statistics-legend__item is-active'
                    : 'statistics-legend__item'
                }
                onMouseEnter={() => setHovered(index)}
                onMouseLeave={() => setHovered(null)}
              >
                <span className="statistics-legend__dot" style={{ background: kind.colour }} />
                <span>{t(kind.title)}</span>
                <span className="statistics-legend__value">{kind.value}</span>
              </li>
            ))}
          </ul>
        </div>
      ) : (
        <KindsBar kinds={kinds} />
      )}
    </div>
  );
}
