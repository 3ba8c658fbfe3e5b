import type { Texts } from './types';

/** "Appearance and Fonts" settings: [Chinese, English]. */
export const settingsTheme: Texts = {
  wghzt外观和字体: ['外观和字体', 'Appearance and Fonts'],
  wg外观: ['外观', 'Appearance'],
  ydqbjjdjxnryx阅读器背景仅对解析内容有效: [
    '阅读器背景仅对 Vantu 阅读器中解析的内容有效。',
    'Reader background only works for parsed content in Vantu Reader.',
  ],
  zt主题: ['主题', 'Theme'],
  zd自动: ['自动', 'Automatic'],
  qs浅色: ['浅色', 'Light'],
  ss深色: ['深色', 'Dark'],
  ydqbj阅读器背景: ['阅读器背景', 'Reader background'],
  hs灰色: ['灰色', 'Gray'],
  ydqzdyzt阅读器自定义字体: ['阅读器自定义字体', 'Custom Font for Reader'],
  ztdrcghkzydqzxzsy字体导入成功后可在阅读器中选择使用: [
    '字体导入成功后，即可在阅读器中选择使用。导入的字体文件仅缓存在本机浏览器中，不会同步到云端，请妥善保管原文件。',
    'After the font is imported successfully, it can be selected and used in the Reader. The imported font files will only be cached locally in the browser and will not be synchronized in the cloud. Please keep the original files properly.',
  ],
  qxzjyhdztwj请选择解压后的字体文件: [
    '请选择解压后的字体文件，支持的字体格式：.ttf .otf .ttc',
    'Please select the decompressed font file, the supported font format: .ttf .otf .ttc',
  ],
  dr导入: ['导入…', 'Import...'],
  gztyjdrg该字体已经导入过: ['该字体已经导入过。', 'The font has already been imported.'],
  drsbqghwjhzs导入失败请更换文件后再试: [
    '导入失败，请更换文件后再试。',
    'Import failed. Please change file and try again later.',
  ],
  bjxsmc编辑显示名称: ['编辑显示名称', 'Edit Display Name'],
  srztmc输入字体名称: ['输入字体名称', 'Enter font name'],
  yczt移除字体: ['移除字体', 'Remove Font'],
  yc移除: ['移除', 'Remove'],
  qdyczt确定移除字体: [
    '确定要从浏览器缓存中移除字体 {{ name }} 吗？',
    'Are you sure you want to remove font {{ name }} from browser cache?',
  ],
  sbzdztwjbhbyc设备中的字体文件不会被移除: [
    '设备中的字体文件不会被移除，再次使用需要重新导入。',
    'Font files in the device will not be removed, and re-import is required to use them again.',
  ],
  // Font samples are shown as they are in every language.
  mrhsnrqzdhlsc蓦然回首那人却在灯火阑珊处: [
    '蓦然回首，那人却在灯火阑珊处',
    '蓦然回首，那人却在灯火阑珊处',
  ],
  dngnnzgn不要温和地走进那个良夜: [
    'Do not go gentle into that good night',
    'Do not go gentle into that good night',
  ],
};

/** The settings pages' shared blocks: [Chinese, English]. */
export const settingsBlocks: Texts = {
  qr确认: ['确认', 'Confirm'],
  bc保存: ['保存', 'Save'],
  ybc已保存: ['已保存。', 'Saved.'],
};

/** "Vantu AI" settings: [Chinese, English]. */
export const settingsAssistant: Texts = {
  dcyy洞察语言: ['洞察语言', 'Insight Language'],
  hqdcdyyjdxdcsx获取洞察的语言仅对新洞察生效: [
    '获取洞察时使用的语言，仅对新的洞察生效。',
    'The language for getting insight, only works on new insights.',
  ],
  xzdcyy选择洞察语言: ['选择洞察语言', 'Choose the Insight Language'],
  wAIph问AI偏好: ['问 AI 偏好', 'Ask AI Preference'],
  fzhfxsbhxzwb复制或分享时包含选中文本: [
    '复制或分享时包含选中的文本',
    'Include selected text when copy or share',
  ],
  // The OpenAI-compatible service that may write the answers.
  AIfwAI服务: ['AI 服务', 'AI Service'],
  hdlzndkp回答来自你的卡片: [
    '回答引用你卡片中的原文。连接一个兼容 OpenAI 的服务后，由它根据这些原文撰写回答。',
    'Answers quote your own cards. Connect an OpenAI-compatible service to have it write them from those passages.',
  ],
  fwdz服务地址: ['服务地址', 'Service address'],
  mx模型: ['模型', 'Model'],
  my密钥: ['API 密钥', 'API key'],
  yccmybdmth已存储密钥输入以替换: [
    '已存储密钥，输入新密钥以替换',
    'A key is stored; type a new one to replace it',
  ],
  wmy无密钥: ['未设置（服务不需要时可留空）', 'Not set (leave empty if the service needs none)'],
  scmy删除密钥: ['删除已存储的密钥', 'Remove the stored key'],
  zdtoken最大Token数: ['最大 Token 数', 'Max tokens'],
  wd温度: ['温度', 'Temperature'],
  sybdhd使用本地回答: ['改用本地回答', 'Use local answers'],
  qsrhttpdz请输入http地址: [
    '请输入以 http:// 或 https:// 开头的地址',
    'Enter an address starting with http:// or https://',
  ],
  qsrmx请输入模型: ['请输入模型名称', 'Please enter the model'],
  dqsybdhd当前使用本地回答: [
    '当前使用本地回答：不向任何服务发送内容。',
    'Answers are made locally: nothing is sent to any service.',
  ],
};

/** "Plugin & Download" settings: [Chinese, English]. */
export const settingsApps: Texts = {
  llqkz浏览器扩展: ['浏览器扩展', 'Browser Extensions'],
  Safari: ['Safari', 'Safari'],
  ChromesdChrome商店: ['Chrome 商店', 'Chrome Store'],
  ChromekzwjChrome扩展文件: ['Chrome 扩展文件', 'Chrome Extension File'],
  EdgesdEdge商店: ['Edge 商店', 'Edge Store'],
  EdgekzwjEdge扩展文件: ['Edge 扩展文件', 'Edge Extension File'],
  FirefoxsdFirefox商店: ['Firefox 商店', 'Firefox Store'],
  qqbkzymkqkfzms请确保扩展页面开启开发者模式: [
    '请确保扩展页面已开启“开发者模式”',
    'Make sure "Developer Mode" is enabled in the extension page',
  ],
  xzjyhtrEdgekzym下载解压后拖入Edge扩展页面: [
    '下载并解压后，拖入 Edge 扩展页面即可完成安装',
    'After downloading and unzipping, drag into the Edge extension page to complete the installation',
  ],
  jqqd敬请期待: ['敬请期待', 'Coming soon'],
  ydyy移动应用: ['移动应用', 'Mobile Apps'],
  AppStore: ['App Store', 'App Store'],
  iPhoneiPad: ['iPhone、iPad，iOS 13.0+', 'iPhone, iPad, iOS 13.0+'],
  Androidwj安卓文件: ['Android 安装包', 'Android File'],
  Android70: ['Android 7.0+', 'Android 7.0+'],
  zmyy桌面应用: ['桌面应用', 'Desktop Apps'],
  MacyyMac应用: ['Mac 应用', 'Mac App'],
  macOS1015: ['macOS 10.15+', 'macOS 10.15+'],
  MaczsMac助手: ['Mac 助手', 'Mac Helper'],
  ksbchss快速保存和搜索: ['快速保存与搜索扩展', 'Quick save & search extension'],
  Windows: ['Windows', 'Windows'],
  Windows10: ['Windows 10+', 'Windows 10+'],
};

/** "About Vantu" settings: [Chinese, English]. */
export const settingsAbout: Texts = {
  gy关于: ['关于', 'About'],
  bb版本: ['版本', 'Version'],
  syzn使用指南: ['使用指南', 'User Guide'],
  bzyzc帮助与支持: ['帮助与支持', 'Help & Support'],
  fkytp反馈与投票: ['反馈与投票', 'Feedback & Vote'],
  gxrz更新日志: ['更新日志', 'Changelog'],
  yx邮箱: ['邮箱', 'Email'],
  wb微博: ['微博', 'Weibo'],
  Bilibili: ['哔哩哔哩', 'Bilibili'],
  wxgzh微信公众号: ['微信公众号', 'WeChat Official Account'],
  bk博客: ['博客', 'Blog'],
  X: ['X', 'X'],
  YouTube: ['YouTube', 'YouTube'],
  smgzwxgzh扫码关注微信公众号: ['扫码关注微信公众号', 'Scan to follow our WeChat Official Account'],
};

/** The library page: language, where the library lives, backup and restore. */
export const settingsLibrary: Texts = {
  yy语言: ['语言', 'Language'],
  jmyy界面语言: ['界面语言', 'Interface language'],
  gsdq跟随地区: ['跟随地区', 'Follow the region'],
  zw中文: ['中文', '中文'],
  English: ['English', 'English'],
  wz位置: ['位置', 'Location'],
  dx大小: ['大小', 'Size'],
  zyzlksyzkyckwzbfhhf只有资料库所有者可以查看位置备份和恢复: [
    '只有资料库的所有者可以查看它的位置、备份和恢复它。',
    "Only the library's owner can see where it lives, back it up and restore it.",
  ],
  bf备份: ['备份', 'Back Up'],
  bfbhsykphxhwj备份包含所有卡片划线和文件: [
    '备份包含资料库中的全部卡片、划线和文件，保存为一个文件。',
    'A backup holds every card, highlight and stored file of the library, saved as one file.',
  ],
  bfzlk备份资料库: ['将资料库备份到文件', 'Back up the library to a file'],
  zzbf正在备份: ['正在备份…', 'Backing up…'],
  bfybc备份已保存: ['备份已保存', 'Backup saved'],
  bfsbqshzs备份失败请稍后再试: ['备份失败，请稍后再试', 'Backup failed, please try again later.'],
  cbfhf从备份恢复: ['从备份文件恢复资料库', 'Restore the library from a backup'],
  xzbfwj选择备份文件: ['选择备份文件', 'Choose Backup File'],
  hfzlk恢复资料库: ['恢复资料库', 'Restore Library'],
  hf恢复: ['恢复', 'Restore'],
  hfhdqzlkdqbnrjbbfzdnrth恢复后当前资料库的全部内容将被备份中的内容替换: [
    '恢复后，当前资料库的全部内容将被备份中的内容替换。确定要恢复吗？',
    "Restoring replaces everything in the library with the backup's content. Do you want to restore?",
  ],
  zzhf正在恢复: ['正在恢复…', 'Restoring…'],
  hfcg恢复成功: ['资料库已恢复', 'Library restored'],
  hfsbwjbsbzlkdyxbf恢复失败文件不是本资料库的有效备份: [
    '恢复失败：这个文件不是本资料库的有效备份，资料库没有改变。',
    'Restore failed: the file is not a valid backup of this library. Nothing was changed.',
  ],
  fw服务: ['服务', 'Service'],
  xzxsbjdzlk现在显示本机的资料库: [
    '现在显示的是这台电脑上的资料库。也可以连接到另一台 Vantu 服务，使用那里的资料库。',
    'This app shows the library on this computer. You can connect it to another Vantu service and use the library there instead.',
  ],
  fwdz服务地址: ['服务地址', 'Service address'],
  lj连接: ['连接', 'Connect'],
  fwdzgscw服务地址格式错误: [
    '请输入服务地址，例如 https://library.example.com 或 192.168.1.5:4100',
    'Enter the service address, such as https://library.example.com or 192.168.1.5:4100',
  ],
  gdzmyvantufw该地址没有Vantu服务: [
    '这个地址没有应答的 Vantu 服务，请检查地址后再试。',
    'No Vantu service answers at this address. Check it and try again.',
  ],
  yljd已连接到: ['已连接到 {{ origin }}', 'Connected to {{ origin }}'],
  sybjzlk使用本机资料库: ['使用本机资料库', 'Use the Library on This Computer'],
};
