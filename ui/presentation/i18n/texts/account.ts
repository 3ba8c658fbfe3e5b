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
  zc注册: ['注册', 'Sign up'],
  yxzc邮箱注册: ['邮箱注册', 'Sign up'],
  sjzc手机注册: ['手机注册', 'Sign up'],
  qsryxdz请输入邮箱地址: ['请输入邮箱地址', 'Please enter email address'],
  yxdzbzq邮箱地址不正确: ['邮箱地址不正确', 'Incorrect email address'],
  sryxdz输入邮箱地址: ['输入你的邮箱地址', 'Enter your email address'],
  qsrsjh请输入手机号: ['请输入手机号', 'Please enter phone number'],
  sjhbzq手机号不正确: ['手机号不正确', 'Incorrect phone number'],
  srsjh输入手机号: ['输入手机号', 'Enter phone number'],
  yzm验证码: ['验证码', 'Verification Code'],
  sryzm输入验证码: ['请输入验证码', 'Enter the code'],
  sryzmzw输入验证码占位: ['输入验证码', 'Enter code'],
  fsyzm发送验证码: ['发送验证码', 'Send Code'],
  zcfs再次发送: ['再次发送', 'Send again'],
  xyb下一步: ['下一步', 'Next'],
  yhm用户名: ['用户名', 'Username'],
  qsryhm请输入用户名: ['请输入用户名', 'Please enter username'],
  sryhm输入用户名: ['输入用户名', 'Enter username'],
  szmm设置密码: ['设置密码', 'Set Password'],
  qsrmm请输入密码: ['请输入密码', 'Please enter your password'],
  srmm输入密码: ['输入密码', 'Enter Password'],
  zcsrmm再次输入密码: ['再次输入密码', 'Enter your password again'],
  qsrxtmm请输入相同密码: ['请输入相同的密码', 'Please enter the same password'],
  mmbyz密码不一致: ['两次输入的密码不一致。', 'Passwords do NOT match.'],
  yyzh已有账号: ['已有账号？', 'Already have an account?'],
  dl登录: ['登录', 'Log in'],
};

/** Password reset outcomes: [Chinese, English]. */
export const passwordReset: Texts = {
  czcg重置成功: ['重置成功', 'Reset'],
  yzmyw验证码有误: ['验证码有误', 'Incorrect Code'],
  wjmm忘记密码: ['忘记密码？', 'Forgot password?'],
  qsrzcyx请输入注册邮箱: [
    '请输入注册时使用的邮箱或手机号，然后点击发送验证码',
    'Please enter your registered email and click Send Code',
  ],
  zh账号: ['账号', 'Account'],
  qsrsjhhyx请输入手机号或邮箱: ['请输入手机号或邮箱', 'Enter phone number or email address'],
  sjhhyxcw手机号或邮箱错误: ['手机号或邮箱不正确', 'Wrong phone number or email address'],
  sjyx手机邮箱: ['手机号 / 邮箱', 'Phone / Email'],
  sryzm输入验证码: ['请输入验证码', 'Enter code'],
  xmm新密码: ['新密码', 'New Password'],
  jmmjbcz旧密码将被重置: [
    '旧密码将被重置，设置新密码后需要重新登录。',
    'The old password will be reset. You need to log in again after setting a new password.',
  ],
  qsrxmm请输入新密码: ['请输入新密码', 'Enter new password'],
  zcsrmm再次输入密码: ['再次输入密码', 'Enter password again'],
  qrxmm确认新密码: ['请确认新密码', 'Confirm new password'],
  mmbyz密码不一致: ['两次输入的密码不一致。', 'Passwords do NOT match.'],
  czmm重置密码: ['重置密码', 'Reset password'],
  xyb下一步: ['下一步', 'Next'],
  dl登录: ['登录', 'Log in'],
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
