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

/** Export texts: [Chinese, English]. */
export const settingsImportExport: Texts = {
  mtzddc3cqmtzs每天最多导出3次请明天再试: [
    '抱歉，每天最多只能导出 3 次，请明天再试。',
    'Sorry, you can only export up to 3 times per day. Please try again tomorrow.',
  ],
};
