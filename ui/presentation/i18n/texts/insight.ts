import type { Texts } from './types';

/** Smart-folder condition labels: [Chinese, English]. */
export const insight: Texts = {
  h或: ['或', 'Or'],
  q且: ['且', 'And'],
  yxb已星标: ['已星标', 'Starred'],
  wxb未星标: ['未星标', 'Not Starred'],
  ypz已批注: ['已批注', 'Annotated'],
  wpz未批注: ['未批注', 'Not Annotated'],
  wd未读: ['未读', 'Unread'],
  yd已读: ['已读', 'Viewed'],
  qb全部: ['全部', 'All'],
  bq标签: ['标签', 'Tag'],
  wz网址: ['网址', 'Website URL'],
  btms标题描述: ['标题描述', 'Title Description'],
  qwss全文搜索: ['全文搜索', 'Full-Text Search'],
};
