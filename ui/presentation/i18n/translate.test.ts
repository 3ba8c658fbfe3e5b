import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { resolveEnvironment } from '../../client/environment';
import settings from '../../../config/settings.json';
import { chooseLanguage } from './language';
import { setLanguage, t, tc, tn, translate, isEn } from './translate';
import { useTranslation } from './useTranslation';

vi.mock('./texts', () => ({
  TABLE: {
    zh: {
      common: {
        qx取消: '取消',
        zd只有中文: '只有中文',
        gw官网: '访问 cn.vantu.example 或 cn.vantu.example',
      },
      'settings/account': { qx取消: '放弃', wj文件_other: '{{count}} 个文件' },
      message: { hy欢迎: '欢迎，{{ name }}' },
    },
    en: {
      common: { qx取消: 'Cancel', gw官网: 'Visit cn.vantu.example or cn.vantu.example' },
      'settings/account': {
        qx取消: 'Discard',
        wj文件_zero: 'No files',
        wj文件_one: 'One file',
        wj文件_other: '{{count}} files',
      },
      message: { hy欢迎: 'Welcome, {{ name }}' },
    },
  },
}));

afterEach(() => setLanguage('zh'));

describe('translate', () => {
  it.each([
    // language, namespaces, key, values, expected
    ['en', ['settings/account', 'common'], 'qx取消', undefined, 'Discard'],
    ['en', ['common', 'settings/account'], 'qx取消', undefined, 'Cancel'],
    ['en', 'common', 'zd只有中文', undefined, '只有中文'],
    ['zh', 'settings/account', 'qx取消', undefined, '放弃'],
    ['en', 'message', 'hy欢迎', { name: '<b>Ann</b>' }, 'Welcome, <b>Ann</b>'],
    ['en', 'settings/account', 'wj文件', { count: 0 }, 'No files'],
    ['en', 'settings/account', 'wj文件', { count: 1 }, 'One file'],
    ['en', 'settings/account', 'wj文件', { count: 7 }, '7 files'],
    ['zh', 'settings/account', 'wj文件', { count: 1 }, '1 个文件'],
    ['en', 'common', 'bcz不存在', undefined, '不存在'],
    ['en', 'common', 'settings/account$qx取消', undefined, 'Discard'],
  ] as const)('%s %j %s → %s', (language, namespaces, key, values, expected) => {
    setLanguage(language);
    expect(translate(namespaces, key, values)).toBe(expected);
  });

  it('t looks through every namespace in table order; tc and tn pick one', () => {
    setLanguage('en');
    expect(t('qx取消')).toBe('Cancel');
    expect(tc('qx取消')).toBe('Cancel');
    expect(tn('settings/account', 'qx取消')).toBe('Discard');
    expect(isEn()).toBe(true);
  });

  it('useTranslation re-renders on a language change', () => {
    const { result } = renderHook(() => useTranslation(['settings/account', 'common']));
    expect(result.current.t('qx取消')).toBe('放弃');
    act(() => setLanguage('en'));
    expect(result.current.t('qx取消')).toBe('Discard');
    expect(result.current.isEn).toBe(true);
  });
});

describe('language at start', () => {
  it.each([
    // region, stored language, run-time choice, browser languages, shown, stored afterwards
    ['cn', null, null, ['fr-FR', 'en'], 'zh', 'fr'],
    ['cn', 'en', null, ['de'], 'zh', 'en'],
    ['global', 'xx', null, ['en-GB'], 'en', 'en'],
    ['cn', null, 'en', ['zh-CN'], 'en', 'zh'],
    ['global', null, 'zh', ['en'], 'zh', 'en'],
    ['cn', null, 'fr', ['zh'], 'zh', 'zh'],
  ] as const)(
    'region %s, stored %s, chosen %s, browser %j',
    (region, stored, chosen, browser, shown, kept) => {
      if (stored) localStorage.setItem('language', stored);
      if (chosen) localStorage.setItem('vantu_language', chosen);
      vi.spyOn(navigator, 'languages', 'get').mockReturnValue(browser);
      const env = resolveEnvironment({ ...settings, region });
      expect(chooseLanguage(env)).toBe(shown);
      expect(localStorage.getItem('language')).toBe(kept);
      expect(document.documentElement.lang).toBe(shown === 'en' ? 'en' : 'zh-CN');
    },
  );

  it('global builds point the first cn domain of a text at the global domain', () => {
    chooseLanguage(resolveEnvironment({ ...settings, region: 'global' }));
    expect(tc('gw官网')).toBe('Visit global.vantu.example or cn.vantu.example');
    chooseLanguage(resolveEnvironment({ ...settings, region: 'cn' }));
    expect(tc('gw官网')).toBe('访问 cn.vantu.example 或 cn.vantu.example');
  });
});
