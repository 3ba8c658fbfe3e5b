import type { Texts } from './types';

/** Sign-in form outcomes: [Chinese, English]. */
export const signin: Texts = {
  dlcg登录成功: ['登录成功', 'Login Suceess'],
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
