import type { Texts } from './types';

/** Texts shared by every view: [Chinese, English]. */
export const common: Texts = {
  qx取消: ['取消', 'Cancel'],
  qd确定: ['确定', 'OK'],
  wlcwqshzs网络错误请稍后再试: ['网络错误，请稍后再试。', 'Network error. Please try again later.'],
  // dates
  jt今天: ['今天', 'Today'],
  zt昨天: ['昨天', 'Yesterday'],
  gg刚刚: ['刚刚', 'Just now'],
  th天后: ['{{ days }} 天后', 'After {{ days }} days'],
  tq天前: ['{{ days }} 天前', '{{ days }} days ago'],
  // Date formats are texts too, so each language orders day and month its own way.
  yrM月D日: ['M月D日', 'DD/MM'],
  nyYYYY年M月D日: ['YYYY年M月D日', 'DD/MM/YY'],
  nYYYY年: ['YYYY年', 'YYYY'],
};
