import type { Texts } from './types';

/** Sign-in form outcomes: [Chinese, English]. */
export const signin: Texts = {
  dlcg登录成功: ['登录成功', 'Login Suceess'],
  hyhl欢迎回来: ['欢迎回来！', 'Welcome back!'],
  qsryx请输入邮箱: ['请输入邮箱', 'Please enter email'],
  yx邮箱: ['邮箱', 'Email'],
  qsrmm请输入密码: ['请输入密码', 'Please enter password'],
  srmm输入密码: ['输入密码', 'Enter Password'],
  wjmm忘记密码: ['忘记密码？', 'Forgot password?'],
  jzw记住我: ['记住我', 'Remember me'],
  rgnzsylqkz如果您在使用浏览器扩展: [
    '如果你也在使用浏览器扩展，请不要关闭此选项',
    'If you are also using browser extension, please do not disable this option',
  ],
  dl登录: ['登录', 'Log in'],
  hbshy还不是会员: ['还不是会员？', 'Not a member?'],
  zc注册: ['注册', 'Sign up'],
  qtdlfs其他登录方式: ['其他登录方式', 'Log in with'],
  wyydbty我已阅读并同意: ['我已阅读并同意', 'I have read and agreed to the'],
  tkytj条款与条件: ['条款与条件', 'Terms & Conditions'],
  qydbtyyhtk请阅读并同意用户条款: [
    '请阅读并同意《用户条款》',
    'Please read and agree to the "User Terms"',
  ],
  wx无效: ['无效的 ', 'Invalide '],
  jh句号: ['。', '.'],
  sqyy授权应用: [
    '{{ name }} 请求访问你的 Vantu 资料库',
    '{{ name }} asks to use your Vantu library',
  ],
};

/** The hand-over page after an authorisation: [Chinese, English]. */
export const authSuccess: Texts = {
  sqcgzztz授权成功正在跳转: ['授权成功！正在跳转到 Vantu…', 'Authorized! Redirecting to Vantu...'],
  qyxllqtc请允许浏览器弹窗: ['请允许浏览器弹出窗口', "Please allow the browser's popup"],
  mfy没反应: ['没有反应？', 'No response?'],
  djcs点击重试: ['点击重试', 'Click to try again'],
  syqtzhdl使用其他账号登录: ['使用其他账号登录', 'Sign in with another account'],
};

/** Sign-up form outcomes and field messages: [Chinese, English]. */
export const signup: Texts = {
  zccg注册成功: ['注册成功', 'Registered successfully'],
  gyxybzc该邮箱已被注册: ['该邮箱已被注册', 'This email has been registered'],
  gsjhyzc该手机号已注册: ['该手机号已注册', 'The phone number has been registered'],
  yzmyw验证码有误: ['验证码有误', 'Incorrect Code'],
  hqyzmsb获取验证码失败: ['获取验证码失败', 'Failed to get verification code'],
};

/** Password reset outcomes: [Chinese, English]. */
export const passwordReset: Texts = {
  czcg重置成功: ['重置成功', 'Reset'],
  yzmyw验证码有误: ['验证码有误', 'Incorrect Code'],
};

/** Account settings outcomes and field messages: [Chinese, English]. */
export const settingsAccount: Texts = {
  xgcg修改成功: ['修改成功', 'Successfully changed'],
  szcg设置成功: ['设置成功', 'Sep up successfully.'],
  wjmmnmmbzq忘记密码您的密码不正确: [
    '忘记密码？您的密码不正确。',
    'Forget password? Your password is incorrect.',
  ],
  zxzhsb注销账号失败: ['注销账号失败', 'Failed to delete account'],
  yxdzbzq邮箱地址不正确: ['邮箱地址不正确', 'The email address is incorrect'],
  sjhmbzq手机号码不正确: ['手机号码不正确', 'Incorrect phone number'],
};

/** Integration outcomes: [Chinese, English]. */
export const settingsIntegrations: Texts = {
  hqnsqdzsb获取Notion授权地址失败: ['获取 Notion 授权地址失败', 'Failed to get Notion OAuth URL'],
};

/** Reader custom actions: [Chinese, English]. */
export const message: Texts = {
  ugscwURL格式错误: ['URL 格式错误', 'Malformed URL'],
  usgscwURLScheme格式错误: ['URL Scheme 格式错误', 'Malformed URL Scheme'],
  zdydzpxsb自定义动作排序失败: ['自定义动作排序失败', 'Failed to sort custom actions'],
};
