import type { Texts } from './types';

/** The duplicate-link page: [Chinese, English]. */
export const dupLinkDetect: Texts = {
  cflj重复链接tab: ['重复链接', 'Duplicated Link'],
  cfbt重复标题: ['重复标题', 'Duplicated Title'],
  zzjccflj正在检测重复链接: ['正在检测重复链接...', 'Detecting duplicate links...'],
  mycfnr没有重复内容: ['没有重复内容', 'No duplicated content'],
  wwxz为我选择: ['为我选择', 'Select for me'],
  rhxz如何选择: ['如何选择？', 'How to select?'],
  jxzjzwpzdkp仅选择较早未批注的卡片: [
    '仅选择较早的未批注卡片',
    'Only select older unannotated cards',
  ],
  jxzjzydkp仅选择较早已读的卡片: ['仅选择较早的已读卡片', 'Only select older read cards'],
  xzsyjzkp选择所有较早卡片: ['选择所有较早的卡片', 'Select all older cards'],
  scxxkp删除这些卡片: ['删除这些卡片', 'Delete These Cards'],
  qdscsyxzkp确定删除所有选中卡片: [
    '确定要删除所有选中的卡片吗？',
    'Are you sure to delete all selected cards?',
  ],
};
