import { Dropdown, type MenuProps } from 'antd';
import { useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { displayName } from '../../model/records';
import { User } from '../../model/viewStores';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { setTheme, useThemePreference, type ThemePreference } from '../../presentation/theme/theme';
import { Icon } from '../icons/Icon';
import { SignOutConfirm } from './SignOutConfirm';
import { UserGuideDialog } from '../../onboarding/UserGuideDialog';

/** Menu entries that open a page. */
const PAGES: Record<string, string> = {
  user: '/settings/account',
  apps: '/settings/apps',
  deleted: '/settings/deleted',
  preferences: '/settings/account',
};

const THEMES: readonly [ThemePreference, string][] = [
  ['system', 'zd自动'],
  ['light', 'qsms浅色模式'],
  ['dark', 'ssms深色模式'],
];

/** The gear in the navigation bar's footer and its hover menu. */
export function SettingsButton() {
  const { t } = useTranslation('settings');
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const user = User((store) => store.userInfo);
  const preference = useThemePreference();
  const [dialog, setDialog] = useState<'signOut' | 'guide' | undefined>();
  // A chosen entry closes the menu at once: a dialog it opens would otherwise sit under it
  // until the pointer moves.
  const [menuOpen, setMenuOpen] = useState(false);

  const items: MenuProps['items'] = [
    { key: 'user', label: displayName(user) },
    { type: 'divider' },
    { key: 'guide', label: t('syzn使用指南') },
    {
      key: 'appearance',
      label: t('wg外观'),
      children: THEMES.map(([theme, label]) => ({
        key: `theme:${theme}`,
        label: t(label),
        icon: <span className="settings-button__mark">{theme === preference ? '✓' : ''}</span>,
      })),
    },
    { key: 'apps', label: t('kzyxz扩展与下载') },
    { key: 'signOut', label: t('tcdl退出登录') },
    { type: 'divider' },
    { key: 'deleted', label: t('zjsc最近删除') },
    { key: 'preferences', label: t('pzsz偏好设置') },
  ];

  const onClick: MenuProps['onClick'] = ({ key }) => {
    setMenuOpen(false);
    if (key === 'guide') setDialog('guide');
    else if (key === 'signOut') setDialog('signOut');
    else if (key.startsWith('theme:')) setTheme(key.slice('theme:'.length) as ThemePreference);
    else if (PAGES[key]) navigate(PAGES[key]);
  };

  return (
    <>
      <Dropdown
        menu={{ items, onClick, selectable: false }}
        open={menuOpen}
        onOpenChange={setMenuOpen}
        trigger={['hover']}
        mouseEnterDelay={0}
        mouseLeaveDelay={0.2}
        placement="topLeft"
        styles={{ root: { width: 220 } }}
      >
        <button type="button" className="nav-bar__settings" aria-label={t('sz设置')}>
          <Icon
            name={pathname.startsWith('/settings/') ? 'icon_setting_selected' : 'icon_setting'}
            size={28}
          />
        </button>
      </Dropdown>
      <SignOutConfirm open={dialog === 'signOut'} onClose={() => setDialog(undefined)} />
      <UserGuideDialog open={dialog === 'guide'} onClose={() => setDialog(undefined)} />
    </>
  );
}
