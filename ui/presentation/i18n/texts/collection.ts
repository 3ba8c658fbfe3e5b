import type { Texts } from './types';

/** The folder tree, its menus and dialogs, the breadcrumb and the pickers: [Chinese, English]. */
export const collection: Texts = {
  wjj文件夹: ['文件夹', 'Folders'],
  xjwjj新建文件夹: ['新建文件夹', 'New Folder'],
  xjzwjj新建子文件夹: ['新建子文件夹', 'New Subfolder'],
  zmm重命名: ['重命名', 'Rename'],
  ghtb更换图标: ['更换图标', 'Change Icon'],
  zxbqydkqb在新标签页打开全部: ['在新标签页打开全部', 'Open All in New Tab'],
  gd归档: ['归档', 'Archive'],
  sc删除: ['删除', 'Delete'],
  gdwjjqr归档文件夹确认: [
    '请确认是否归档 {{ name }}，其下所有卡片和子文件夹也将一并归档。',
    'Please confirm that you would like to archive {{ name }}. All cards and sub-folders under it will be archived as well.',
  ],
  scwjj删除文件夹: ['删除文件夹', 'Delete Folder'],
  scwjjwt删除文件夹问题: [
    '即将删除文件夹 {{ name }}，要如何处理其中的所有卡片？',
    'You are going to delete folder {{ name }}. What would you like to do with all the cards in this folder?',
  ],
  ydsjx移到收件箱: ['移到未分类', 'Move to Inbox'],
  qr确认: ['确认', 'Confirm'],
  wjjczsb文件夹操作失败: ['文件夹操作失败', 'Folder operation failed'],
  zzdk正在打开: ['正在打开...', 'Opening...'],
  mykdkdwz没有可打开的网站: ['没有可打开的网站。', 'There are no websites to open.'],
  gzwjj个子文件夹_one: ['{{ count }} 个子文件夹', '{{ count }} subfolder'],
  gzwjj个子文件夹_other: ['{{ count }} 个子文件夹', '{{ count }} subfolders'],
  xzwjj选择文件夹: ['选择文件夹', 'Select Folder'],
  cjbyr创建并移入: ['创建 <1>{{folder}}</1> 并移入', 'Create <1>{{folder}}</1> and move in'],
  ss搜索: ['搜索', 'Search'],
  tj推荐: ['推荐', 'Recommended'],
  mypptb没有匹配的图标: ['没有匹配的图标', 'No matching icons'],
  cz重置: ['重置', 'Reset'],
  gd更多: ['更多操作', 'More actions'],
  zk展开: ['展开', 'Expand'],
  yd移动: ['移动到文件夹', 'Move to Folder'],
};
