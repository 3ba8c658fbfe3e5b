import type { Texts } from './types';

/** Labels of card types, orders and layouts: [Chinese, English]. */
export const card: Texts = {
  qb全部: ['全部', 'All'],
  wz文章: ['文章', 'Article'],
  wy网页: ['网页', 'Website'],
  pd片段: ['片段', 'Snippet'],
  sj速记: ['速记', 'Memo'],
  tp图片: ['图片', 'Image'],
  yp音频: ['音频', 'Audio'],
  sp视频: ['视频', 'Video'],
  wj文件: ['文件', 'File'],
  zjpp最佳匹配: ['最佳匹配', 'Best Match'],
  cjsjzx创建时间最新: ['创建时间：最新', 'Date created: latest'],
  cjsjzz创建时间最早: ['创建时间：最早', 'Date created: oldest'],
  gxsjzx更新时间最新: ['更新时间：最新', 'Date updated: latest'],
  gxsjzz更新时间最早: ['更新时间：最早', 'Date updated: oldest'],
  btsx标题升序: ['标题：A-Z', 'Title: A-Z'],
  btjx标题降序: ['标题：Z-A', 'Title: Z-A'],
  wzsx网址升序: ['网址：A-Z', 'URL: A to Z'],
  wzjx网址降序: ['网址：Z-A', 'URL: Z to A'],
  xxkp详细卡片: ['详细卡片', 'Detailed Card'],
  jjkp简洁卡片: ['简洁卡片', 'Compact Card'],
  xxlb详细列表: ['详细列表', 'Detailed List'],
  jjlb简洁列表: ['简洁列表', 'Compact List'],
  btlb标题列表: ['标题列表', 'Title List'],
  wfl未分类: ['未分类', 'Uncategorized'],
};
