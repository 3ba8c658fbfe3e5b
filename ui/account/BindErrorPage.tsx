import { Button } from 'antd';
import { useNavigate } from 'react-router-dom';
import { useTranslation } from '../presentation/i18n/useTranslation';
import { WindowTitleBar } from '../shell/layout/WindowTitleBar';
import './BindErrorPage.css';

/** Shown when the service refuses to bind a provider account that belongs to another user. */
export default function BindErrorPage() {
  const { t } = useTranslation('bind_error');
  const navigate = useNavigate();
  return (
    <div className="bind-error-page">
      <WindowTitleBar />
      <main>
        <h1>{t('ljsb连接失败')}</h1>
        <p>{t('bqgzhyglVantuzh抱歉该账号已关联Vantu账号')}</p>
        <p>{t('qxjcgl请先解除关联')}</p>
        <Button type="primary" onClick={() => navigate('/settings/account')}>
          {t('fh返回')}
        </Button>
      </main>
    </div>
  );
}
