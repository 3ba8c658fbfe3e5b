import type { Texts } from './types';

/** The header's search box, its panel, the tag finder and the search page: [Chinese, English]. */
export const search: Texts = {
  ckqbjg查看全部结果: ['查看全部结果', 'See all results'],
  xglb相关列表: ['相关列表', 'Related List'],
  xgss相关搜索: ['相关搜索', 'Related Search'],
  hxss划线搜索: ['划线搜索', 'Annotation Search'],
  cgdzss从归档中搜索: ['从归档中搜索', 'Search from Archives'],
  zjss最近搜索: ['最近搜索', 'Recent Searches'],
  zjlb最近列表: ['最近列表', 'Recent Lists'],
  zjfw最近访问: ['最近访问', 'Recently Visited'],
  qk清空: ['清空', 'Clear'],
  zjsy最近使用: ['最近使用', 'Recently Used'],
  qbbq全部标签: ['全部标签', 'All Tags'],
  jsbq检索标签: ['检索标签 {{ tag }}', 'Retrieve tag {{ tag }}'],
  gbqjs个标签检索_one: ['检索 {{ count }} 个标签', '{{ count }} tag retrieved'],
  gbqjs个标签检索_other: ['检索 {{ count }} 个标签', '{{ count }} tags retrieved'],
  sctab收藏标签页: ['收藏', 'Save'],
  hxtab划线标签页: ['划线', 'Annotation'],
  gdtab归档标签页: ['已归档', 'Archived'],
  ssjg搜索结果: ['搜索结果', 'Search results'],
};
