import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { tc } from '../../presentation/i18n/translate';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { resetWait } from './integrationRules';

/** "Reset Sync": allowed once in 30 days; before that it says how many days are left. */
export function ResetDialog({
  open,
  text,
  resetTime,
  onConfirm,
  onCancel,
}: {
  open: boolean;
  text: string;
  resetTime: number | null | undefined;
  onConfirm: () => Promise<boolean> | boolean;
  onCancel: () => void;
}) {
  const { t } = useTranslation('settings/integrations');
  const wait = resetWait(resetTime, Date.now());
  return (
    <ConfirmDialog
      open={open}
      title={t('czth重置同步')}
      confirmDisabled={!wait.allowed}
      onConfirm={onConfirm}
      onCancel={onCancel}
    >
      <p>{text}</p>
      {!wait.allowed && (
        <p className="sync-reset__wait">
          {t('kczsj可重置时间')}
          {tc('th天后', { days: wait.days })}
        </p>
      )}
    </ConfirmDialog>
  );
}
