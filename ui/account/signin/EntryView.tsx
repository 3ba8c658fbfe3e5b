import { Button, Divider } from 'antd';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { interceptLink } from '../../shell/interceptLink';
import { AccountField } from './AccountField';
import type { AuthView } from './authActor';
import type { AuthProviderWord } from './authTypes';
import { TermsNotice } from './TermsNotice';

function providersOf(region: 'cn' | 'gb'): Array<[AuthProviderWord, string]> {
  return region === 'gb'
    ? [
        ['apple', 'tgApplejx通过Apple继续'],
        ['google', 'tgGooglejx通过Google继续'],
      ]
    : [
        ['apple', 'tgApplejx通过Apple继续'],
        ['wechat', 'wxdl微信登录'],
        ['weibo', 'wbdl微博登录'],
      ];
}

/** The first view: providers, then the e-mail way in, the sign-in/sign-up switch and the terms. */
export function EntryView({ auth }: { auth: AuthView }) {
  const { t } = useTranslation('auth');
  const { context, snapshot, send } = auth;
  const signUp = context.signPageType === 'sign_up';
  const typing = snapshot.matches({ signin: 'inputEmail' });

  const switchPage = () => {
    send({ type: 'change.signPageType', signPageType: signUp ? 'sign_in' : 'sign_up' });
    interceptLink(signUp ? '/signin' : '/signup');
  };

  return (
    <section className="auth-page__view">
      <h1>{t(signUp ? 'zcVantu注册Vantu' : 'dlVantu登录Vantu')}</h1>
      {signUp && <p className="auth-page__hint">{t('cjndVantuzh创建你的Vantu账号')}</p>}
      {providersOf(context.region).map(([provider, label]) => (
        <Button
          key={provider}
          size="large"
          block
          onClick={() => send({ type: 'auth.third', provider })}
        >
          {t(label)}
        </Button>
      ))}
      <Divider plain>{t('h或')}</Divider>
      {typing ? (
        <>
          <AccountField auth={auth} />
          <Button
            type="primary"
            size="large"
            block
            disabled={!auth.can({ type: 'submit.email' })}
            onClick={() => send({ type: 'submit.email' })}
          >
            {t('jx继续')}
          </Button>
        </>
      ) : (
        <Button type="primary" size="large" block onClick={() => send({ type: 'auth.email' })}>
          {t('syyxjx使用邮箱继续')}
        </Button>
      )}
      <p className="auth-page__switch">
        {t(signUp ? 'yyzh已有账号' : 'hmyzh还没有账号')}{' '}
        <Button type="link" className="auth-page__link" onClick={switchPage}>
          {t(signUp ? 'dl登录' : 'zc注册')}
        </Button>
      </p>
      <TermsNotice auth={auth} />
    </section>
  );
}
