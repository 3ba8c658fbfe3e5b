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
  // profile
  wdzh我的账户: ['我的账户', 'My Account'],
  zhxxjzsb账户信息加载失败: ['账户信息加载失败', 'The account could not be loaded'],
  cs重试: ['重试', 'Retry'],
  yhm用户名: ['用户名', 'Username'],
  mm密码: ['密码', 'Password'],
  bj编辑: ['编辑', 'Edit'],
  wsz未设置: ['未设置', 'Not set'],
  cz重置: ['重置', 'Reset'],
  sz设置: ['设置', 'Set'],
  qr确认: ['确认', 'Confirm'],
  qxbdyx请先绑定邮箱: ['请先绑定邮箱', 'Please connect an email first'],
  bdyxhsjhhkszmm绑定邮箱或手机号后可设置密码: [
    '绑定邮箱或手机号后，即可设置密码并用密码登录。',
    'After entering your email or phone number, you can set a password and log in.',
  ],
  // bindings
  glzh关联账号: ['关联账号', 'Connect Accounts'],
  glqtzhxckyyqdl关联其他账号下次可用其登录: [
    '关联其他账号后，下次可以使用它们登录',
    'Connect to other accounts, and you can log in with them next time',
  ],
  yx邮箱: ['邮箱', 'Email'],
  sj手机: ['手机', 'Phone'],
  wx微信: ['微信', 'WeChat'],
  wb微博: ['微博', 'Weibo'],
  Google: ['Google', 'Google'],
  AppleID: ['Apple ID', 'Apple ID'],
  jb解绑: ['解绑', 'Disconnect'],
  gh更换: ['更换', 'Change'],
  bd绑定: ['绑定', 'Connect'],
  tj添加: ['添加', 'Add'],
  tcdl退出登录: ['退出登录', 'Logout'],
  zxzh注销账号: ['注销账号', 'Delete Account'],
  // user name
  bjyhm编辑用户名: ['编辑用户名', 'Edit user name'],
  // password
  xgmm修改密码: ['修改密码', 'Change Password'],
  dqmm当前密码: ['当前密码', 'Current password'],
  qsrdqmm请输入当前密码: ['请输入当前密码', 'Please enter current password'],
  srdqmm输入当前密码: ['输入当前密码', 'Enter current password'],
  xmm新密码: ['新密码', 'New password'],
  qsrxmm请输入新密码: ['请输入新密码', 'Please enter new password'],
  srxmm输入新密码: ['输入新密码', 'Enter new password'],
  qrxmm确认新密码: ['确认新密码', 'Confirm new password'],
  qzcsrxmm请再次输入新密码: ['请再次输入新密码', 'Please enter new password again'],
  lcmmbyz两次密码不一致: ['两次输入的密码不一致', 'The passwords are not the same'],
  zcsrxmm再次输入新密码: ['再次输入新密码', 'Enter new password again'],
  // e-mail and mobile
  xyxdz新邮箱地址: ['新邮箱地址', 'New Email Address'],
  xyb下一步: ['下一步', 'Next'],
  wc完成: ['完成', 'Done'],
  dqyx当前邮箱: ['当前邮箱', 'Current Email'],
  qsrdqyxdz请输入当前邮箱地址: ['请输入当前邮箱地址', 'Please enter current email address'],
  srdqyxdz输入当前邮箱地址: ['输入当前邮箱地址', 'Enter current email address'],
  qsrxyxdz请输入新邮箱地址: ['请输入新邮箱地址', 'Please enter new email address'],
  srxyxdz输入新邮箱地址: ['输入新邮箱地址', 'Enter new email address'],
  yxgsbzq邮箱格式不正确: ['邮箱格式不正确', 'Incorrect email address'],
  yxdzyby邮箱地址已被使用: ['邮箱地址已被使用', 'Email address already used'],
  ghsjh更换手机号: ['更换手机号', 'Change phone number'],
  xsjh新手机号: ['新手机号', 'New phone number'],
  ysjh原手机号: ['原手机号', 'Original phone number'],
  qsrdqsjh请输入当前手机号: ['请输入当前手机号', 'Please enter current phone number'],
  srdqsjh输入当前手机号: ['输入当前手机号', 'Enter current phone number'],
  qsrxsjh请输入新手机号: ['请输入新手机号', 'Please enter new phone number'],
  srxsjh输入新手机号: ['输入新手机号', 'Enter new phone number'],
  sjhwx手机号无效: ['手机号无效', 'Invalid phone number'],
  sjhyjcz手机号已经存在: ['手机号已经存在', 'Phone number already exists'],
  yzm验证码: ['验证码', 'Verification Code'],
  qcksdyzm请查看收到的验证码: ['请查看收到的验证码', 'Please check the code sent to your mailbox'],
  qsryzm请输入验证码: ['请输入验证码', 'Please enter code'],
  qsrwyzm请输入位验证码: [
    '请输入 {{ length }} 位验证码',
    'Please enter {{ length }}-digit verification code',
  ],
  sryzm输入验证码: ['输入验证码', 'Enter code'],
  fsyzm发送验证码: ['发送验证码', 'Send Code'],
  cxfs重新发送: ['重新发送', 'Resend'],
  mhcs秒后重试: ['{{ seconds }} 秒后重试', 'Retry in {{ seconds }}s'],
  yzmcw验证码错误: ['验证码错误', 'Incorrect code'],
  // deletion
  qdyzxgzhm确定要注销该账号吗: [
    '确定要注销该账号吗？该账号下的所有数据将被永久删除，且无法恢复。',
    'Are you sure you want to delete this account? All data in this account will be permanently deleted and cannot be recovered.',
  ],
  qsryxyhmyqr请输入以下用户名以确认: [
    '请输入以下用户名以确认：',
    'Please enter the following username to confirm:',
  ],
  qrsc确认删除: ['确认删除', 'Confirm to Delete'],
  // unbinding
  jbqr解绑确认: ['解绑确认', 'Unbinding Confirmation'],
  jbhjwfsydl解绑后将无法使用登录: [
    '解绑后，你将无法使用{{ thirdPartlyAuth }}登录 Vantu。',
    'You will be unable to log in to Vantu with {{ thirdPartlyAuth }} after unbinding it.',
  ],
  jbsb解绑失败: ['解绑失败', 'Disconnect failed'],
  qxbdxzhzjb请先绑定新账号再解绑: [
    '请先绑定一个新账号，再解绑此账号。',
    'Please connect a new account before disconnect this account.',
  ],
  qxbdqtzh请先绑定其他账号: [
    '请先绑定其他账号。你也可以在设置中注销此账号。',
    'Please connect another account first. You can also delete this account in settings.',
  ],
  fz复制: ['复制', 'Copy'],
  yfz已复制: ['已复制', 'Copied'],
};

/** Integration outcomes: [Chinese, English]. */
export const settingsIntegrations: Texts = {
  hqnsqdzsb获取Notion授权地址失败: ['获取 Notion 授权地址失败', 'Failed to get Notion OAuth URL'],
  jc集成: ['集成', 'Integrations'],
  jnscdqtyy将你的收藏同步到其他应用: [
    '将你的 Vantu 收藏同步到其他应用，用于备份或进一步处理。',
    'Sync your Vantu collections to other apps for backup or further actions.',
  ],
  ljgd了解更多: ['了解更多', 'Know More'],
  ljNotion连接Notion: ['连接 Notion', 'Connect Notion'],
  ljReadwise连接Readwise: ['连接 Readwise', 'Connect Readwise'],
  lj连接: ['连接', 'Connect'],
  dklj断开连接: ['断开连接', 'Disconnect'],
  // the Notion guide
  dyb第一步: ['第一步：在 Notion 中准备数据库', 'Step One: Prepare databases in Notion'],
  cjxymhlgzsjk创建新页面和两个子数据库: [
    '新建一个页面和两个子数据库，分别用于同步你的收藏和标注。',
    'Create a new page and two sub-databases for syncing your Collections and Annotations.',
  ],
  deb第二步: ['第二步：开始授权', 'Step Two: Start to authorize'],
  djxfanxznjdym点击下方按钮选择你建的页面: [
    '点击下方按钮，选择你创建的页面进行授权。你也可以选择其他想要同步的页面。',
    'Click the button below, and choose the page you created to authorize. You can also select other pages you want to sync.',
  ],
  wzbhlqsq我准备好了去授权: ['我准备好了，去授权', "I'm ready, go authorize"],
  // rows
  tbscdNotion同步收藏到Notion: ['同步收藏到 Notion', 'Sync collections to Notion'],
  tbsybzdNotion同步所有标注到Notion: ['同步所有标注到 Notion', 'Sync all annotations to Notion'],
  tbsybzdReadwise同步所有标注到Readwise: [
    '同步所有标注到 Readwise',
    'Sync all annotations to Readwise',
  ],
  wlj未连接: ['未连接', 'Not connected'],
  wtb未同步: ['未同步', 'Not synced'],
  tbz同步中: ['同步中...', 'Syncing...'],
  tbwc同步完成: ['同步完成', 'Synchronization completed'],
  xx选项: ['选项', 'Options'],
  czth重置同步: ['重置同步', 'Reset Sync'],
  tb同步: ['同步', 'Sync'],
  // options
  xzytbdscj选择要同步的收藏夹: ['选择要同步的收藏夹', 'Select folders to sync'],
  qb全部: ['全部', 'All'],
  bx标星: ['标星', 'Starred'],
  wfl未分类: ['未分类', 'Uncategorized'],
  yxzgscj已选择个收藏夹: ['已选择 {{count}} 个收藏夹', '{{count}} folders selected'],
  qxz请选择: ['请选择', 'Please select'],
  jyzxzzydsj建议只选择重要的数据: [
    '建议只选择重要的数据进行同步，选择的数据越多，同步需要的时间越长。你也可以稍后更改。',
    'It is recommended to choose only significant data to sync because the more data you select, the more time the synchronization needs. You can also change it later.',
  ],
  xzytbdsjk选择要同步的数据库: ['选择要同步的数据库', 'Choose the Database to sync'],
  yscscj已同步收藏: ['已同步收藏', 'Collections Synced'],
  ytbbz已同步标注: ['已同步标注', 'Annotations Synced'],
  zbdsjk找不到数据库: [
    '找不到你的数据库？这可能是 Notion API 的延迟造成的，请稍候或稍后再次同步。',
    'Can not find your database here? The Notion API delay may cause it. Please wait or sync again later.',
  ],
  tbkxyyxsj同步可能需要一些时间: [
    '同步可能需要一些时间。如有疑问，请联系 Vantu 支持。',
    'The sync may take some time. Check Vantu Support if you have any questions.',
  ],
  qr确认: ['确认', 'Confirm'],
  ljsbqshzs连接失败请稍后再试: [
    '连接失败，请稍后再试。',
    'Failed to connect, please try again later.',
  ],
  xzscj选择收藏夹: ['选择收藏夹', 'Select Folder'],
  bhnyhcjdscj包含你以后创建的收藏夹: [
    '包含你以后创建的收藏夹',
    'Include any folders you create later',
  ],
  tylb通用列表: ['通用列表', 'General List'],
  scj收藏夹: ['收藏夹', 'Folder'],
  fh返回: ['返回', 'Back'],
  // reset and disconnect
  nxycxxzkdsjk您需要重新选择空数据库: [
    '您将需要重新选择一个空 Database 以开始新的同步，之前已同步的 Database 将会被保留。重置同步后 30 天内无法再次重置同步，你确认要重置同步吗？',
    'You will need to choose an empty database to start a new sync; the databases synced before are kept. A sync cannot be reset again within 30 days. Do you want to reset the sync?',
  ],
  czbfgnyReadwise重置会覆盖Readwise: [
    '这将覆盖你已同步到 Readwise 的内容并重新开始同步，且 30 天内无法再次重置，确定要重置吗？',
    'It will overwrite what you have synced to Readwise and start the sync again, and you cannot reset sync again within 30 days, are you sure to reset?',
  ],
  kczsj可重置时间: ['可重置同步时间：', 'Reset synchronization available:'],
  dk断开: ['断开 {{name}}', 'Disconnect {{name}}'],
  dkhtbjtz断开后同步将停止: [
    '断开后同步将停止，下次连接时将重新同步所有内容。确定要断开吗？',
    'Syncing will stop after disconnecting and restart syncing all contents the next time you connect. Are you sure you want to disconnect?',
  ],
  dkcg断开成功: ['已断开连接', 'Successfully disconnected'],
  dksbqshzs断开失败请稍后再试: [
    '断开失败，请稍后再试。',
    'Failed to disconnect, please try again later.',
  ],
  czcg重置成功: ['重置成功', 'Successfully reset'],
  czsbqshzs重置失败请稍后再试: [
    '重置失败，请稍后再试。',
    'Failed to reset, please try again later.',
  ],
  // Readwise
  xzsjk选择数据库: ['选择数据库', 'Choose a database'],
  srReadwiseAPItoken输入ReadwiseAPItoken: [
    '输入你的 Readwise API token',
    'Enter your Readwise API token',
  ],
  hqReadwiseAPItoken获取ReadwiseAPItoken: ['获取 Readwise API token', 'Get Readwise API token'],
  ljcg连接成功: ['连接成功', 'Successfully connected'],
};

/** Reader custom actions: [Chinese, English]. */
export const message: Texts = {
  ugscwURL格式错误: ['URL 格式错误', 'Malformed URL'],
  usgscwURLScheme格式错误: ['URL Scheme 格式错误', 'Malformed URL Scheme'],
  zdydzpxsb自定义动作排序失败: ['自定义动作排序失败', 'Failed to sort custom actions'],
};
