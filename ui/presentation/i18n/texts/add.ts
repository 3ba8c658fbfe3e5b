import type { Texts } from './types';

/** Adding cards (add menu, link, memo, upload, drops) and the edit dialog: [Chinese, English]. */
export const adding: Texts = {
  tj添加: ['添加', 'Add'],
  tjlj添加链接: ['添加链接', 'Add Link'],
  xjsj新建速记: ['新建速记', 'New Memo'],
  sctpwj上传图片文件: ['上传图片 / 文件', 'Upload Image / file'],
  rhbc如何保存: ['如何保存', 'How to save'],
  srURL输入URL: ['输入 URL', 'Enter URL'],
  wyqz网页前缀: ['网页：', 'Webpage: '],
  bcsbqsh保存失败请稍后: ['保存失败，请稍后再试。', 'Failed to save. Please try again later.'],
  xjsjzw新建速记占位: ['新建速记...', 'New memo...'],
  qsrsy3000z请输入少于3000字: [
    '请输入少于 3000 字的内容',
    'Please enter text less than 3000 words',
  ],
  wjcg20MB文件超过20MB: [
    '文件超过 20 MB，无法保存。图片不受此限制。',
    'Files over 20 MB cannot be saved. Images have no size limit.',
  ],
  zzbc正在保存: ['正在保存', 'Saving'],
  ybcj已保存句: ['已保存。', 'Saved.'],
  bcsbj保存失败句: ['保存失败。', 'Failed to save.'],
  fjwjbc放开文件保存: ['松开即可保存到 Vantu', 'Drop to save to Vantu'],
  // The edit dialog.
  qrsc确认删除: ['确认删除', 'Confirm to Delete'],
  bcbgd保存并归档: ['保存并归档', 'Save and Archive'],
  bjxb标记星标: ['星标', 'Star'],
  srms输入描述: ['输入描述', 'Enter description'],
  fmt封面图: ['封面图', 'Cover Image'],
  xzwjj选择文件夹: ['选择文件夹', 'Select Folder'],
  tjbq推荐标签: ['推荐标签', 'Suggested Tags'],
  btbnwk标题不能为空: ['标题不能为空', 'Title cannot be empty'],
  fh返回: ['返回', 'Back'],
  yxtp已选图片: ['已选图片', 'Selected Image'],
  zzsc正在上传: ['正在上传...', 'Uploading...'],
  ycfm移除封面: ['移除封面', 'Remove cover'],
  cwynrzxz从网页内容中选择: ['从网页内容中选择', 'Select from Web Content'],
  hsc或上传: ['或上传', 'or Upload'],
  zwkytp暂无可用图片: ['暂无可用图片', 'No images available'],
  sshcj搜索或创建: ['搜索或创建', 'Search or create'],
  yydd已移动到: ['已移动到 {{ folder }}', 'Moved to {{ folder }}'],
  // The quick-save window of the bookmarklet.
  zzbcdVantu正在保存到Vantu: ['正在保存到 Vantu', 'Saving to Vantu'],
  qxdlVantu请先登录Vantu: [
    '请先登录 Vantu，再保存这个网页。',
    'Please sign in to Vantu first, then save this page again.',
  ],
  dl登录: ['登录', 'Sign in'],
};
