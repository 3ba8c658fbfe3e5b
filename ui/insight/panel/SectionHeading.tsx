import { environment } from '../../client';
import { TABLE } from '../../presentation/i18n/texts';

/**
 * A section's heading: in the China region the Chinese name, then the English one in a
 * gradient; elsewhere the English name alone, whatever the interface language.
 */
export function SectionHeading({ id, textKey }: { id: string; textKey: string }) {
  const zh = TABLE.zh.insight?.[textKey] ?? textKey;
  const en = TABLE.en.insight?.[textKey] ?? textKey;
  return (
    <h3 id={id} className="insight-section__heading">
      {environment.region === 'global' ? (
        <span className="insight-section__english">{en}</span>
      ) : (
        <>
          {zh} / <span className="insight-section__english">{en}</span>
        </>
      )}
    </h3>
  );
}
