import type { Texts } from './types';

/** Texts of the request clients' error tables: [Chinese, English]. */
export const error: Texts = {
  // status table
  qqgypf请求过于频繁: ['请求过于频繁', 'Too Many Requests'],
  fwqfscwqjcfwqhcs服务器发生错误请检查服务器后重试: [
    '服务器发生错误，请检查服务器后重试。',
    'A server error occurred. Please check the server and try again.',
  ],
  wgcw网关错误: ['网关错误', 'Bad Gateway'],
  fwzbkyqshzs服务暂不可用请稍后再试: [
    '服务暂不可用，服务器可能正在维护或负载过高，请稍后再试。',
    'Service Unavailable. The server is temporarily unable to service your request due to capacity problems or maintenance downtime.',
  ],
  wgcs网关超时: ['网关超时', 'Gateway Time-out'],
  // error and warning tables
  mmcw密码错误: ['密码错误', 'Wrong Password'],
  yzmcw验证码错误: ['验证码错误', 'Incorrect verification code'],
  dlpzwx登录凭证无效: ['登录凭证无效', 'Token is invalid'],
  dlxxygqqcxdl登录信息已过期请重新登录: [
    '登录信息已过期，请重新登录。',
    'Your login information has expired, please log in again.',
  ],
  gwjjmcycz该文件夹名称已存在: ['该文件夹名称已存在。', 'This folder name already exists.'],
  gyxdzbky该邮箱地址不可用: ['该邮箱地址不可用。', 'This email address is not available.'],
  sqdrwjgscw书签导入文件格式错误: ['书签导入文件格式错误', 'Wrong format to import bookmarks'],
  gbqycz该标签已存在: ['该标签已存在。', 'This tag already exists.'],
  jryjfscsydsx今日邮件发送次数已达上限: [
    '今日邮件发送次数已达上限。',
    'You have reached a limit for email sending service today.',
  ],
  yxhmmcw邮箱或密码错误: ['邮箱或密码错误', 'Email or password is incorrect'],
  fxsbnrknbhmgxx分享失败内容可能包含敏感信息: [
    '分享失败，该内容可能包含敏感信息。',
    'Failed to share. This item may contain sensitive information.',
  ],
  sjkcxsb数据库查询失败: ['数据库查询失败', 'Database query failed'],
  nswsqNotion尚未授权: ['Notion 尚未授权', 'Notion has not been authorized'],
  sjkcshsb数据库初始化失败: ['数据库初始化失败', 'Database initialization failed'],
  swljnsjk尚未连接Notion数据库: [
    '尚未连接 Notion 数据库',
    'Notion Database has not been connected',
  ],
  rwljhydkReadwise未连接或已断开: [
    'Readwise 未连接或已断开连接',
    'Readwise has not been connected or has been unconnected',
  ],
  lpwxqcs令牌无效请重试: ['令牌无效，请重试', 'Invalid token, please try again'],
  occqshzsOpenAI出错请稍后再试: ['OpenAI 出错，请稍后再试', 'OpenAI error, please try again later'],
  twnrbd提问内容不当: ['提问内容不当', 'Inappropriate Prompt'],
  nrgdclsb内容过短处理失败: ['内容过短，处理失败', 'Short content. Failed to process'],
  // silent table
  cswx参数无效: ['参数无效', 'Invald Parameter'],
  wzcw未知错误: ['未知错误', 'Unknown Error'],
  wzdppdzh未找到匹配的账户: ['未找到匹配的账户。', 'No matching accounts have been found.'],
  wxddlpz无效的登录凭证: ['无效的登录凭证', 'Invalid Token'],
  gyxyzc该邮箱已注册: ['该邮箱地址已注册。', 'This email address is already registered.'],
  jcbdsb解除绑定失败: ['解除绑定失败', 'Disconnect failed'],
  wxdkhdID无效的客户端ID: ['无效的客户端 ID', 'Invalid Client ID'],
  wxdcdxdz无效的重定向地址: ['无效的重定向地址', 'Invalid Redirect URL'],
  wjjbczhygd文件夹不存在或已归档: [
    '文件夹不存在或已归档。',
    "Folder doesn't exist or has been archived.",
  ],
  pzycg8000zdsx批注已超过8000字的上限: [
    '批注已超过 8000 字的上限。',
    'Annotation (note) has exceeded the 8000 character limit.',
  ],
  dxyzmcw短信验证码错误: ['短信验证码错误。', 'The SMS verification code is wrong.'],
  // tables of the shared client package
  srwxqcs输入无效请重试: ['输入无效，请重试', 'Invalid input, please try again'],
  sjhhyxdzcw手机号或邮箱地址错误: [
    '手机号或邮箱地址错误',
    'Incorrect phone number or email address',
  ],
  dxfssb短信发送失败: ['短信发送失败', 'Message sent failed'],
  yjfssb邮件发送失败: ['邮件发送失败', 'Email sent failed'],
  zhhmmcw账号或密码错误: ['账号或密码错误', 'Incorrect account or password'],
  yzmbzq验证码不正确: ['验证码不正确', 'Incorrect code'],
  yhbcz用户不存在: ['用户不存在', 'User does not exist'],
  xtcw系统错误: ['系统错误', 'System error'],
  wlcw网络错误: ['网络错误', 'Network error'],
  zsxy8gzf至少需要8个字符: ['至少需要 8 个字符', 'Must be at least 8 characters'],
  lcsrdmmbyz两次输入的密码不一致: ['两次输入的密码不一致', 'Passwords not match'],
  // Shown in Chinese whatever the language, as the shared package has always done.
  qnxydbtytk请您先阅读并同意条款: ['请您先阅读并同意条款', '请您先阅读并同意条款'],
  dlpzbcz登录凭证不存在: ['登录凭证不存在', 'Token does not exist'],
};
